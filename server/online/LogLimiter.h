#pragma once
// Keeps a flood of alike log lines from filling the log: of each kind of line, the first few
// are written as they come, and after that at most one a second, which says how many lines of
// that kind were held back since the last one written. A hostile client can make a line per
// frame; with this, it makes a few lines a second however fast it sends.
//
// Kinds are short fixed names ("malformed frame", "queue full"): one entry is kept per kind,
// so a kind must never be built from what a client sent.
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/Log.h"

namespace tv::server {

class LogLimiter {
 public:
  static constexpr int kFirstFew = 5;
  static constexpr double kEverySeconds = 1.0;

  explicit LogLimiter(int firstFew = kFirstFew, double everySeconds = kEverySeconds)
      : firstFew_(firstFew), everySeconds_(everySeconds) {}

  // The line to write now for a line of `kind` at time `now` (seconds, any clock that only
  // moves forward), with the count of lines held back appended; empty when it is held back.
  // Safe from any thread.
  std::optional<std::string> Pass(std::string_view kind, std::string_view line, double now);
  // Pass, then writes what passed at `level`.
  void Write(LogLevel level, std::string_view kind, std::string_view line, double now);
  // The same on the steady clock, for threads that have no server time (the socket threads).
  void Write(LogLevel level, std::string_view kind, std::string_view line);

 private:
  struct Kind {
    int written = 0;
    double lastWritten = 0.0;
    std::uint64_t heldBack = 0;
  };

  const int firstFew_;
  const double everySeconds_;
  std::mutex mutex_;
  std::map<std::string, Kind, std::less<>> kinds_;
};

}  // namespace tv::server
