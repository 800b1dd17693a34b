/*
 * Turns the command line into a RunnerOptions, or into an exit code and a text to print. Defaults
 * are filled in first, the options library then overwrites what was given, and the values held as
 * text are settled last. A result without options means the run should not start: code 0 comes
 * with the help text, code 2 with an error message.
 */
#include "app/RunnerOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

#include "platform/text/NumberText.h"

namespace tolvarin {

// An empty variable is treated like an unset one. With only HOME=/home/me set, the result is
// /home/me/.local/share/tolvarin; the folder is named here, not created.
std::filesystem::path DefaultProfileFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "tolvarin";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "tolvarin";
  return std::filesystem::current_path() / "tolvarin-profile";
}

ParseResult ParseRunnerOptions(const std::vector<std::string>& args) {
  RunnerOptions options;
  // Set before the options are registered, because the help for --profile quotes this path.
  options.profile = DefaultProfileFolder();
  // Kept as text because "max" is not a number; the default goes through the same parsing below as
  // a typed value.
  std::string speedText = "8";
  std::string profileText, settingsText;

  CLI::App app{"Tolvarin headless runner: plays the game by itself at a fixed step of 1/64 s."};
  app.name("tolvarin");
  // The options library's own range check prints its bounds in full (a 309-digit largest double).
  app.add_option("--seconds", options.seconds, "Simulated seconds to run (default 120)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            const auto seconds = tv::text::ParseDouble(text);
            // An empty string tells the library that the value is accepted; any other string
            // becomes the error. A NaN fails both comparisons and is refused.
            if (seconds && *seconds > 0.0 && *seconds <= kMaxRunSeconds) return {};
            return "takes a number of seconds above 0 and at most " + tv::text::FormatDouble(kMaxRunSeconds) +
                   ", not '" + text + "'";
          },
          "SECONDS"));
  app.add_option("--speed", speedText,
                 "Simulated seconds per real second: 1 is real time, 'max' as fast as possible (default 8)");
  app.add_option("--profile", profileText, "Folder for everything the game stores (default " +
                                               options.profile.string() + ")");
  app.add_option("--settings", settingsText, "Settings file (JSON); also TOLVARIN_SETTINGS");
  app.add_option("--seed", options.seed, "Seed of the random source (default 1)");
  app.add_option("--language", options.language, "Language code overriding the device's (en, ja, ko, ...)");
  app.add_flag("--quiet", options.quiet, "No status lines and no closing summary");
  app.add_option("--progress-every", options.progressEvery,
                 "Also print a machine-readable 'progress' line of stored values at the start and every SECONDS "
                 "simulated seconds (default: none)")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            const auto seconds = tv::text::ParseDouble(text);
            // Zero is allowed here, unlike for --seconds: the runner prints progress lines only
            // for an interval above 0.
            if (seconds && *seconds >= 0.0 && *seconds <= kMaxRunSeconds) return {};
            return "takes a number of seconds of 0 or more, not '" + text + "'";
          },
          "SECONDS"));
  app.add_flag("--idle", options.idle, "The player touches nothing: the game plays by itself");
  app.add_option("--servers-ping-every", options.serversPingEvery,
                 "With servers.embedded false: the real seconds between the servers' pings (tolvarin-server "
                 "--ping-every, default 5); the runner keeps to a speed at which they hold the connections")
      ->check(CLI::Validator(
          [](const std::string& text) -> std::string {
            const auto seconds = tv::text::ParseDouble(text);
            if (seconds && *seconds >= 0.05 && *seconds <= 3600.0) return {};
            return "takes seconds from 0.05 to 3600, not '" + text + "'";
          },
          "SECONDS"));

  // The library takes a vector of arguments last first, so "--seed 7" is passed as "7", "--seed".
  // The program's name must not be among them.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Asking for help also arrives as an exception, of a type derived from ParseError, so its
    // handler has to stand first or --help would end with code 2.
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, app.help()};
  } catch (const CLI::ParseError& e) {
    return {std::nullopt, 2, std::string("tolvarin: ") + e.what() + "\nRun with --help for the options."};
  }

  if (speedText == "max") {
    // An empty speed means no pacing: the runner then never sleeps between frames.
    options.speed.reset();
  } else {
    const auto speed = tv::text::ParseDouble(speedText);
    // Written as a negated comparison so that a NaN is refused too; the upper bound also shuts out
    // infinity.
    if (!speed || !(*speed > 0.0) || *speed > 1e6)
      return {std::nullopt, 2, "tolvarin: --speed takes a positive number or 'max', not '" + speedText + "'"};
    options.speed = *speed;
  }
  // An omitted or empty text leaves the default in place.
  if (!profileText.empty()) options.profile = profileText;
  if (!settingsText.empty()) options.settings = settingsText;
  return {options, 0, {}};
}

}  // namespace tolvarin
