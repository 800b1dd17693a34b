// The player's growth habit in the real game scene: it reads prices from what is shown, buys
// the cheapest upgrade it can pay for through presses, stops when the gold is short, claims due
// achievements, and closes the windows it opened.
#include <gtest/gtest.h>

#include <random>

#include "app/GrowthHabit.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/battle/ObjectSpawner.h"
#include "game/scenes/GameScenes.h"
#include "game/state/BigNumberText.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

TEST(GrowthHabitReading, AmountsReadBackFromBigNumberText) {
  for (const double amount : {0.0, 7.0, 9999.0, 12345.0, 2401.0 * 1e6, 9.87654e29, 1.5e31, 4.2e40}) {
    const auto read = tolvarin::GrowthHabit::ReadAmount(BigNumberText(amount));
    ASSERT_TRUE(read) << amount;
    EXPECT_NEAR(*read, amount, amount * 1e-3) << amount;  // four significant digits kept
  }
  for (const char* text : {"MAX", "", "Lv.3", "12a3", "1234A"}) EXPECT_FALSE(tolvarin::GrowthHabit::ReadAmount(text)) << text;
}

class GrowthHabitTest : public ::testing::Test {
 protected:
  GrowthHabitTest() {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    RegisterGameScenes();
  }
  ~GrowthHabitTest() override { tv::Device::ClearSystemLanguageOverride(); }

  void Play(double seconds) {
    const int frames = static_cast<int>(seconds * 64.0);
    for (int i = 0; i < frames; ++i) {
      runtime.Step();
      habit.Tick(tv::Time::unscaledTimeAsDouble());
    }
  }

  // The battle scene with its stage emptied on the first frame: no kill brings gold or
  // achievement counts, so only the habit's own purchases and claims change them.
  void OpenQuietGameScene() {
    tv::SceneManager::LoadScene(kGameSceneName);
    runtime.Step();
    runtime.Step();
    ASSERT_TRUE(ObjectSpawner::current);
    ObjectSpawner::current->ClearMap();
  }

  tv::Runtime runtime;
  std::mt19937_64 random{7};
  tolvarin::GrowthHabit habit{random};
};

TEST_F(GrowthHabitTest, SpendsTheGoldOnTheCheapestUpgradesAndClosesTheWindow) {
  // Rows 0, 1, 2 and 7 cost L x L; row 3 and 4 cost 4 x L x L; rows 5 and 6 are locked.
  SecurityPrefs::SetDouble("Gold", 30.0);
  SecurityPrefs::SetInt("AchievementsCn0", 2);
  OpenQuietGameScene();
  Play(60.0);
  int levelsBought = 0;
  for (int t = 0; t < 8; ++t) levelsBought += PlayDataManager::GoldStateLevel(t) - 1;
  // Level 2 of rows 0, 1, 2 and 7 at 1 gold each, then level 3 of those rows and level 2 of rows
  // 3 and 4 at 4 each: 28 of the 30; every next level costs at least 9.
  EXPECT_EQ(levelsBought, 10);
  EXPECT_EQ(PlayDataManager::GetGold(), 2.0);
  EXPECT_EQ(PlayDataManager::GoldStateLevel(5), 1);
  tv::GameObject* canvas = nullptr;
  for (auto* c : tv::AllComponents())
    if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) canvas = &c->gameObject();
  ASSERT_TRUE(canvas);
  EXPECT_FALSE(canvas->Find("Window0")->activeSelf());
  // The reward window is not unlocked for a new player: no claim was made.
  EXPECT_EQ(PlayDataManager::GetAchievCU(0), 0);
}

TEST_F(GrowthHabitTest, ClaimsDueAchievementsOnceTheRewardWindowIsUnlocked) {
  SecurityPrefs::SetInt("QuestId", 20);  // far enough for the reward window's menu entry
  SecurityPrefs::SetInt("AchievementsCn0", 2);
  SecurityPrefs::SetInt("AchievementsCn2", 499);
  OpenQuietGameScene();
  Play(60.0);
  EXPECT_EQ(PlayDataManager::GetAchievCU(0), 2);
  EXPECT_EQ(PlayDataManager::GetAchievCU(2), 0);
  EXPECT_EQ(PlayDataManager::GetGem(), 50);
}

}  // namespace
