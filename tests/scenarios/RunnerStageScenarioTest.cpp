// The runner on a fresh profile for half an hour of play at full speed, twice with one seed:
// the player's boss presses lift the stored stage above 1 with gold earned, and both runs
// leave the very same store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"

namespace {

namespace fs = std::filesystem;

class RunnerStageScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tolvarin-runner-stage-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // The web clock points at a closed loopback port, so no outside reply can make the runs differ.
    settings_ = root_ / "settings.json";
    std::ofstream(settings_) << "{\"clock_url\": \"https://127.0.0.1:9/\"}\n";
  }
  void TearDown() override {
    tv::Prefs().CloseWithoutSave();
    tv::Prefs().DeleteAll();
    fs::remove_all(root_);
  }

  int Play(const std::string& profile, const std::string& extra = {}) {
    const std::string command = "env -u TOLVARIN_CLOCK_URL " + std::string(TOLVARIN_RUNNER) + extra +
                                " --seconds 1800 --speed max --seed 3 --quiet --profile '" + (root_ / profile).string() +
                                "' --settings '" + settings_.string() + "' > '" + (root_ / (profile + ".log")).string() +
                                "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Bytes(const std::string& profile) const {
    std::ifstream in(root_ / profile / "prefs.sqlite3", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  fs::path root_, settings_;
};

TEST_F(RunnerStageScenario, HalfAnHourRaisesTheStageAndTwoRunsWithOneSeedStoreTheSame) {
  ASSERT_EQ(Play("a"), 0);
  ASSERT_EQ(Play("b"), 0);
  const std::string first = Bytes("a");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == Bytes("b")) << "the two stores differ";

  ASSERT_TRUE(tv::Prefs().Open(root_ / "a" / "prefs.sqlite3"));
  EXPECT_GT(SecurityPrefs::GetInt("StageLelvel", 0), 1);
  EXPECT_GT(SecurityPrefs::GetDouble("Gold", 0.0), 0.0);
}

TEST_F(RunnerStageScenario, AnIdlePlayerNeverPressesTheBossButton) {
  ASSERT_EQ(Play("idle", " --idle"), 0);
  ASSERT_TRUE(tv::Prefs().Open(root_ / "idle" / "prefs.sqlite3"));
  EXPECT_EQ(SecurityPrefs::GetInt("StageLelvel", 0), 0) << "the stage only rises by the boss button";
  EXPECT_GT(SecurityPrefs::GetDouble("Gold", 0.0), 0.0) << "the hero still hunts by itself";
}

}  // namespace
