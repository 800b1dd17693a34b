#pragma once
// The engine log. Every layer writes here; nothing secret (e-mail, key material, stored values)
// is ever passed to it. Tests capture it with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
  LogLevel level;
  std::string text;
};

namespace Log {
void Debug(std::string_view text);
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);
// Records below this level are dropped (default Info; the runner may lower it).
void SetMinimumLevel(LogLevel level);
// Where records go besides any capture: standard error by default; pass nullptr to silence.
void SetSink(std::function<void(const LogRecord&)> sink);
}  // namespace Log

// While alive, collects every record written on any thread (and still forwards to the sink).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> Records() const;
  // True when some record's text contains `fragment`.
  bool Contains(std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  std::vector<LogRecord> records_;  // guarded by the log's own lock
};

}  // namespace tv
