#pragma once
// Command-line options of the headless runner.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvarin {

// The longest run: a hundred years of simulated time, far past any session.
inline constexpr double kMaxRunSeconds = 100.0 * 365 * 24 * 3600;

struct RunnerOptions {
  double seconds = 120.0;           // simulated seconds to run
  std::optional<double> speed = 8;  // simulated seconds per real second; empty = as fast as possible
  std::filesystem::path profile;    // everything the runner stores
  std::filesystem::path settings;   // settings file (empty: TOLVARIN_SETTINGS or none)
  std::uint64_t seed = 1;
  std::string language;             // language code overriding the device's
  bool quiet = false;               // no status lines
  bool idle = false;                // the player leaves the game untouched
  double progressEvery = 0.0;       // simulated seconds between progress lines; 0 = none
  // Real seconds between the pings of game servers run alone (tolvarin-server --ping-every);
  // unused when the servers run inside the runner, where they keep its game time.
  double serversPingEvery = 5.0;
};

struct ParseResult {
  std::optional<RunnerOptions> options;  // empty when the program should exit
  int exitCode = 0;
  std::string message;  // help text or the error, for the caller to print
};

ParseResult ParseRunnerOptions(const std::vector<std::string>& args);
// $XDG_DATA_HOME/tolvarin, else ~/.local/share/tolvarin, else ./tolvarin-profile.
std::filesystem::path DefaultProfileFolder();

}  // namespace tolvarin
