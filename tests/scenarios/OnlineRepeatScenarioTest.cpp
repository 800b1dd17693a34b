// The runner at full speed with its embedded game servers, run twice from a fresh profile with
// the same seed: both runs leave the same player store and the same server database.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "server/clock/ClockServer.h"
#include "tests/support/ProfileCompare.h"

namespace {

namespace fs = std::filesystem;

// Pins a local clock server to one fixed time, writes one settings file that names it and turns
// the embedded servers on, then launches the runner as a child process once per profile name. The
// runs share clock, settings and seed and differ in profile folder and log, so a difference
// between the folders comes from the runs themselves.
constexpr std::int64_t kPlayTime = 1798675200;  // 2027-01-01 00:00:00 UTC

class OnlineRepeatScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tolvarin-online-repeat-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(clock_.Start());
    clock_.SetFixedTime(kPlayTime);
    settingsFile_ = root_ / "settings.json";
    // The clock is started before its URL is written, and the temporary stream closes at the end
    // of the statement, so the file is complete before a runner reads it.
    std::ofstream(settingsFile_) << "{\"clock_url\": \"" << clock_.url()
                                 << "\", \"http\": {\"allow_loopback_plain\": true}, \"servers\": {\"embedded\": true}}\n";
  }
  void TearDown() override { fs::remove_all(root_); }

  int Play(const std::string& profile) {
    // Unsetting both variables leaves the choice of clock and servers to the settings file. The
    // log goes beside the profile folder, not into it, so it stays out of the comparison.
    const std::string command = "env -u TOLVARIN_CLOCK_URL -u TOLVARIN_SERVERS_EMBEDDED " + std::string(TOLVARIN_RUNNER) +
                                " --seconds 90 --speed max --seed 7 --quiet --profile '" + (root_ / profile).string() +
                                "' --settings '" + settingsFile_.string() + "' > '" + (root_ / (profile + ".log")).string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }

  fs::path root_, settingsFile_;
  tv::server::ClockServer clock_;
};

TEST_F(OnlineRepeatScenario, SameSeedSameStoreAndSameServerDatabase) {
  ASSERT_EQ(Play("first"), 0);
  ASSERT_EQ(Play("second"), 0);
  // A database missing on both sides counts as no difference, so without this check two runs that
  // stored nothing would pass.
  ASSERT_TRUE(fs::exists(root_ / "first" / "servers.sqlite3"));
  EXPECT_EQ(tv::test::ProfileDifference(root_ / "first", root_ / "second"), "");
}

}  // namespace
