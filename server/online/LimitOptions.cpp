/*
 * Turns an option's name and text into a checked write to one ServerLimits field. One table ties
 * each name to its range text and to a setter bound to its field. Both the lookup and the usage
 * text walk that table, so a new entry shows up in both. A value is stored only after it passes
 * its range check.
 */
#include "server/online/LimitOptions.h"

#include <functional>
#include <optional>
#include <vector>

#include "platform/text/NumberText.h"

namespace tv::server {
namespace {

struct Option {
  std::string_view name;
  std::string_view takes;  // for the error and the usage text
  // False when the value is out of range.
  std::function<bool(std::string_view value, ServerLimits& limits)> set;
};

// Whole numbers from 1 to a million: a limit of 0 would refuse everything.
template <typename T>
std::function<bool(std::string_view, ServerLimits&)> Count(T ServerLimits::*member) {
  return [member](std::string_view value, ServerLimits& limits) {
    const std::optional<int> n = text::ParseInt(value);
    if (!n || *n < 1 || *n > 1000000) return false;
    limits.*member = static_cast<T>(*n);
    return true;
  };
}

std::function<bool(std::string_view, ServerLimits&)> Seconds(double ServerLimits::*member) {
  return [member](std::string_view value, ServerLimits& limits) {
    const std::optional<double> s = text::ParseDouble(value);
    // Written as !(>=) so that NaN, which fails every ordered comparison, is refused; "*s < 0.05"
    // would let it through.
    if (!s || !(*s >= 0.05) || *s > 3600.0) return false;
    limits.*member = *s;
    return true;
  };
}

const std::vector<Option>& Options() {
  // The bounds in these texts repeat the ones checked in Count and Seconds, so they must change
  // together.
  static const std::vector<Option> options = {
      {"--ping-every", "seconds from 0.05 to 3600", Seconds(&ServerLimits::pingEvery)},
      {"--first-frame-seconds", "seconds from 0.05 to 3600", Seconds(&ServerLimits::firstFrameSeconds)},
      {"--max-queued-frames", "a whole number from 1 to 1000000", Count(&ServerLimits::maxQueuedFrames)},
      {"--frames-per-poll", "a whole number from 1 to 1000000", Count(&ServerLimits::framesPerPoll)},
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
    // For example: "--frames-per-poll takes a whole number from 1 to 1000000, not '0'".
    error = std::string(name) + " takes " + std::string(option.takes) + ", not '" + std::string(value) + "'";
    return LimitOption::BadValue;
  }
  return LimitOption::Unknown;
}

std::string LimitOptionsUsage() {
  std::string usage;
  for (const Option& option : Options()) usage += "  " + std::string(option.name) + " N\n";
  return usage;
}

}  // namespace tv::server
