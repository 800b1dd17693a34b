// The runner, run twice on one profile with a served web clock two hours apart: the second
// run refills energy and pays the offline minutes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/state/PlayDataManager.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"
#include "server/clock/ClockServer.h"

namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFirstPlay = 1798675200;  // 2027-01-01 00:00:00 UTC

class RunnerClockScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("tolvarin-runner-clock-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    ASSERT_TRUE(clock_.Start());
    settingsFile_ = root_ / "settings.json";
    std::ofstream(settingsFile_) << "{\"clock_url\": \"" << clock_.url()
                                 << "\", \"http\": {\"allow_loopback_plain\": true}}\n";
    tv::Settings settings = tv::Settings::Load(settingsFile_);
    tv::SetCurrentSettings(settings);
  }
  void TearDown() override {
    tv::Prefs().CloseWithoutSave();
    tv::Prefs().DeleteAll();
    fs::remove_all(root_);
  }

  // Plays 8 simulated seconds at 4x real time: long enough for boot, sign-in and the battle
  // scene's first clock reading, paced so that the loopback reply arrives in time.
  int Play() {
    // The settings file names the clock; no environment override may stand in for it.
    const std::string command = "env -u TOLVARIN_CLOCK_URL " + std::string(TOLVARIN_RUNNER) + " --seconds 8 --speed 4 --quiet --profile '" +
                                (root_ / "profile").string() + "' --settings '" + settingsFile_.string() +
                                "' > '" + (root_ / "run.log").string() + "' 2>&1";
    return std::system(command.c_str());
  }
  // Opens the profile's store in this process, runs `body`, saves and lets go of the file.
  template <class Body>
  void WithStore(Body body) {
    ASSERT_TRUE(tv::Prefs().Open(root_ / "profile" / "prefs.sqlite3"));
    body();
    ASSERT_TRUE(tv::Prefs().Save());
    tv::Prefs().CloseWithoutSave();
    tv::Prefs().DeleteAll();
  }

  fs::path root_, settingsFile_;
  tv::server::ClockServer clock_;
};

TEST_F(RunnerClockScenario, SecondRunTwoHoursLaterRefillsEnergyAndPaysOfflineMinutes) {
  clock_.SetFixedTime(kFirstPlay);
  ASSERT_EQ(Play(), 0);
  double goldAfterFirst = 0;
  WithStore([&] {
    EXPECT_NE(PlayDataManager::GetOldLoginTime(), "null") << "the first run read the clock";
    EXPECT_EQ(PlayDataManager::GetEnergy(), 20);
    EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 0);
    // The player spends energy before closing the game.
    EXPECT_TRUE(PlayDataManager::SetEnergy(-15));  // adds: 20 - 15 = 5
    goldAfterFirst = PlayDataManager::GetGold();
  });

  clock_.SetFixedTime(kFirstPlay + 2 * 3600);
  ASSERT_EQ(Play(), 0);
  WithStore([&] {
    EXPECT_EQ(PlayDataManager::GetEnergy(), 15);        // 7,200 s bring 10 points
    EXPECT_EQ(PlayDataManager::GetEnergySeond(), 0);    // the rest of the last point is dropped
    EXPECT_EQ(PlayDataManager::GetTimeRewardSeond(), 0);  // the 120 minutes were paid out
    EXPECT_GT(PlayDataManager::GetGold(), goldAfterFirst);
    EXPECT_EQ(PlayDataManager::IsBanCheck(), false);
  });
  EXPECT_GE(clock_.requests(), 2);
}

}  // namespace
