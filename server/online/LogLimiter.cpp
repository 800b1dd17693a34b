/*
 * Decides per kind whether a log line is written now or merely counted, with one mutex guarding
 * the counts.
 */
#include "server/online/LogLimiter.h"

#include <chrono>

namespace tv::server {

std::optional<std::string> LogLimiter::Pass(std::string_view kind, std::string_view line, double now) {
  std::lock_guard lock(mutex_);
  auto found = kinds_.find(kind);
  if (found == kinds_.end()) found = kinds_.emplace(std::string(kind), Kind{}).first;
  Kind& k = found->second;
  if (k.written >= firstFew_ && now - k.lastWritten < everySeconds_) {
    ++k.heldBack;
    return std::nullopt;
  }
  std::string out(line);
  if (k.heldBack > 0) out += " (" + std::to_string(k.heldBack) + " more like it held back)";
  ++k.written;
  k.lastWritten = now;
  k.heldBack = 0;
  return out;
}

void LogLimiter::Write(LogLevel level, std::string_view kind, std::string_view line, double now) {
  // Pass has released the mutex by now, so a slow log does not block other callers of Pass.
  if (const std::optional<std::string> out = Pass(kind, line, now)) Log::Write(level, *out);
}

void LogLimiter::Write(LogLevel level, std::string_view kind, std::string_view line) {
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  Write(level, kind, line, now);
}

}  // namespace tv::server
