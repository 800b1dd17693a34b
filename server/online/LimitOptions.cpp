/*
 * Turns an option name and its text value into one range-checked field of ServerLimits. A single
 * table pairs each name with a setter, which Count or Seconds builds around a pointer to the
 * member it writes. Setting an option and printing the usage both walk that table, so a new row is
 * accepted and listed at once. A row's wording and its setter state the range separately and must
 * change together.
 */
#include "server/online/LimitOptions.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/text/NumberText.h"

namespace tv::server {
namespace {

// The views don't own their text: rows must use string literals or other text that outlives the
// table.
struct Option {
  std::string_view name;
  std::string_view takes;  // for the error and the usage text
  // False when the value is out of range.
  std::function<bool(std::string_view value, ServerLimits& limits)> set;
};

// A whole number from `least` to `most`.
template <typename T>
std::function<bool(std::string_view, ServerLimits&)> Count(T ServerLimits::*member, int least, int most) {
  return [member, least, most](std::string_view value, ServerLimits& limits) {
    const std::optional<int> n = text::ParseInt(value);
    // Tested before the write, so a refused value leaves the limit alone: with 1024 as `least`,
    // "1023" fails and "1024" passes.
    if (!n || *n < least || *n > most) return false;
    limits.*member = static_cast<T>(*n);
    return true;
  };
}

// From 0.05 s (a ping every poll or so) to an hour; with `offToo`, 0 too, which lifts the limit.
std::function<bool(std::string_view, ServerLimits&)> Seconds(double ServerLimits::*member, bool offToo = false) {
  return [member, offToo](std::string_view value, ServerLimits& limits) {
    const std::optional<double> s = text::ParseDouble(value);
    // Phrased as what is accepted, then negated, so NaN, which fails every comparison, is refused
    // too.
    if (!s || !((*s >= 0.05 && *s <= 3600.0) || (offToo && *s == 0.0))) return false;
    limits.*member = *s;
    return true;
  };
}

// Whole numbers from 1 to a million: a limit of 0 would refuse everything.
template <typename T>
std::function<bool(std::string_view, ServerLimits&)> Count(T ServerLimits::*member) {
  return Count(member, 1, 1000000);
}

const std::vector<Option>& Options() {
  // Built on the first call and shared by later ones.
  static const std::vector<Option> options = {
      {"--ping-every", "seconds from 0.05 to 3600", Seconds(&ServerLimits::pingEvery)},
      {"--first-frame-seconds", "seconds from 0.05 to 3600", Seconds(&ServerLimits::firstFrameSeconds)},
      {"--silence-seconds", "0 (no limit) or seconds from 0.05 to 3600", Seconds(&ServerLimits::silenceSeconds, true)},
      {"--max-queued-frames", "a whole number from 1 to 1000000", Count(&ServerLimits::maxQueuedFrames)},
      {"--max-queued-bytes", "a whole number from 1024 to 1073741824",
       Count(&ServerLimits::maxQueuedBytes, 1024, 1 << 30)},
      {"--frames-per-poll", "a whole number from 1 to 1000000", Count(&ServerLimits::framesPerPoll)},
      {"--frames-per-poll-in-all", "a whole number from 1 to 1000000", Count(&ServerLimits::framesPerPollInAll)},
      {"--max-connections", "a whole number from 1 to 1000000", Count(&ServerLimits::maxConnections)},
      {"--max-connections-per-address", "a whole number from 1 to 1000000",
       Count(&ServerLimits::maxConnectionsPerAddress)},
  };
  return options;
}

}  // namespace

LimitOption SetLimitOption(std::string_view name, std::string_view value, ServerLimits& limits, std::string& error) {
  for (const Option& option : Options()) {
    if (option.name != name) continue;
    if (option.set(value, limits)) return LimitOption::Set;
    // For example, "0" for --ping-every gives "--ping-every takes seconds from 0.05 to 3600, not
    // '0'".
    error = std::string(name) + " takes " + std::string(option.takes) + ", not '" + std::string(value) + "'";
    return LimitOption::BadValue;
  }
  // No row has this name; `error` and `limits` are untouched.
  return LimitOption::Unknown;
}

std::string LimitOptionsUsage() {
  std::string usage;
  for (const Option& option : Options()) usage += "  " + std::string(option.name) + " N\n";
  return usage;
}

}  // namespace tv::server
