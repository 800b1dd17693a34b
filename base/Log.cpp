/*
 * Passes each record to the live captures first and then, if its level reaches the minimum, to the
 * sink or standard error. One mutex guards the shared state and the records inside every
 * LogCapture, so writing, reading and registering may happen on different threads.
 */
#include "base/Log.h"

#include <cstdio>
#include <mutex>

namespace tv {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel minimum = LogLevel::Info;
  // Tells an empty sink, which silences the log, from none ever set, which leaves standard error
  // in use.
  bool sinkSet = false;
  std::function<void(const LogRecord&)> sink;
  std::vector<std::vector<LogRecord>*> captures;
};

LogState& State() {
  // Built on first use, so code running during static initialisation can log as well.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

namespace Log {

void Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  LogRecord record{level, std::string(text)};
  // Captures see every level so tests can check debug lines too.
  for (auto* capture : s.captures) capture->push_back(record);
  if (level < s.minimum) return;
  if (s.sinkSet) {
    // The sink runs with the lock held and the mutex is not recursive, so a sink must not call
    // back into the log.
    if (s.sink) s.sink(record);
    return;
  }
  if (!s.captures.empty()) return;  // a capturing test keeps its output quiet
  std::fprintf(stderr, "[%s] %s\n", LevelName(level), record.text.c_str());
}

void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}

void SetSink(std::function<void(const LogRecord&)> sink) {
  std::lock_guard lock(State().mutex);
  State().sinkSet = true;
  State().sink = std::move(sink);
}

}  // namespace Log

LogCapture::LogCapture() {
  std::lock_guard lock(State().mutex);
  State().captures.push_back(&records_);
}

LogCapture::~LogCapture() {
  std::lock_guard lock(State().mutex);
  std::erase(State().captures, &records_);
}

std::vector<LogRecord> LogCapture::Records() const {
  std::lock_guard lock(State().mutex);
  return records_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts records, not occurrences: a text holding the fragment twice adds one, and an empty
// fragment matches every record.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(State().mutex);
  int n = 0;
  for (const auto& r : records_)
    if (r.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(State().mutex);
  records_.clear();
}

}  // namespace tv
