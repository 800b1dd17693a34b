/*
 * Passes argument lists straight to ParseRunnerOptions and checks the two shapes of its result:
 * filled-in options, or no options with an exit code and a message. A request for help takes the
 * second shape too, so the exit code, 0 for help and nonzero for a bad option, tells them apart.
 * Nothing is started or read from disk by the tests themselves.
 */
#include <gtest/gtest.h>

#include "app/RunnerOptions.h"

using tolvarin::ParseRunnerOptions;

TEST(RunnerOptions, AcceptsEveryDocumentedOption) {
  const auto r = ParseRunnerOptions({"--seconds", "30", "--speed", "max", "--profile", "/tmp/p", "--settings",
                                     "/tmp/s.json", "--seed", "9", "--language", "ja", "--idle", "--progress-every", "0.5"});
  ASSERT_TRUE(r.options);
  EXPECT_DOUBLE_EQ(r.options->seconds, 30.0);
  // "max" is held as an empty optional rather than a very large number, so code that reads speed
  // must test it first.
  EXPECT_FALSE(r.options->speed.has_value());
  EXPECT_EQ(r.options->profile, "/tmp/p");
  EXPECT_EQ(r.options->settings, "/tmp/s.json");
  EXPECT_EQ(r.options->seed, 9u);
  EXPECT_EQ(r.options->language, "ja");
  EXPECT_TRUE(r.options->idle);
  EXPECT_DOUBLE_EQ(r.options->progressEvery, 0.5);
}

TEST(RunnerOptions, DefaultsAndHelp) {
  const auto defaults = ParseRunnerOptions({});
  ASSERT_TRUE(defaults.options);
  EXPECT_GT(defaults.options->seconds, 0.0);
  // Without --speed the optional does hold a value: leaving the option out is not the same as
  // asking for "max".
  ASSERT_TRUE(defaults.options->speed);
  EXPECT_FALSE(defaults.options->profile.empty());
  EXPECT_FALSE(defaults.options->idle) << "the player plays unless told to keep off";
  const auto help = ParseRunnerOptions({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.message.find("--speed"), std::string::npos);
}

TEST(RunnerOptions, BadOptionsFailWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--seconds", "-5"}, {"--seconds", "abc"}, {"--speed", "0"},      {"--speed", "fast"},
      {"--speed", "-1"},   {"--unknown"},        {"--seed", "x"},
      {"--progress-every", "-1"}, {"--progress-every", "soon"},
  };
  for (const auto& args : bad) {
    const auto r = ParseRunnerOptions(args);
    EXPECT_FALSE(r.options) << args[0];
    EXPECT_NE(r.exitCode, 0) << args[0];
    EXPECT_NE(r.message.find("tolvarin:"), std::string::npos) << r.message;
  }
}

// The range of --seconds reads as a person would write it, whatever was given.
TEST(RunnerOptions, SecondsOutOfRangeSaysTheRangeShortly) {
  // 1e400 is beyond the range of a double, and nan compares false with both ends of a range, so a
  // plain "too low or too high" test would let it through.
  for (const char* given : {"-5", "0", "1e400", "nan", "abc"}) {
    const auto r = ParseRunnerOptions({"--seconds", given});
    EXPECT_FALSE(r.options) << given;
    EXPECT_NE(r.message.find("above 0 and at most 3153600000"), std::string::npos) << r.message;
    EXPECT_LT(r.message.size(), 160u) << r.message;
  }
}
