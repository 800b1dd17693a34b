// A player further on (the shop and the mission pass unlocked, gems saved up, the day's first
// tier of kills reached, the attack-speed buff run out): the runner's player buys a box with its
// gems, claims the mission pass's free day tier and watches the buff ad, all through the screen.
#include <gtest/gtest.h>

#include "app/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "tests/scenarios/SignedInDevice.h"

namespace {

constexpr int kGameFrame = 201;
constexpr double kPlaySeconds = 150.0;

TEST(ShopHabitScenario, ThePlayerBuysABoxClaimsATierAndWatchesTheBuffAd) {
  tv::Prefs().DeleteAll();
  scenario::SignedInDevice();
  // Quest 44 unlocks the menu up to the mission pass.
  SecurityPrefs::SetInt("QuestId", 44);
  SecurityPrefs::SetInt("Gem", 600);
  SecurityPrefs::SetInt("DayKill", 500);
  SecurityPrefs::SetInt("Buffs0", 0);
  PlayDataManager::FirstAllDataSet();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  tv::Random::Seed(5);
  RegisterGameScenes();
  tv::Runtime runtime;
  tv::SceneManager::LoadScene(kBootSceneName);
  for (int i = 0; i <= kGameFrame; ++i) runtime.Step();
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);

  tolvarin::Player player(5);
  const int frames = static_cast<int>(kPlaySeconds * 64.0);
  for (int i = 0; i < frames; ++i) {
    runtime.Step();
    player.Tick(runtime.unscaledTime());
  }
  EXPECT_GT(PlayDataManager::GetAllSpendGem(), 0) << "a box was bought";
  EXPECT_GT(PlayDataManager::GetAchievements(6) + PlayDataManager::GetAchievements(10) + PlayDataManager::GetAchievements(12), 0);
  EXPECT_GE(PlayDataManager::GetBattlePass(0, 1), 1) << "the free day tier was claimed";
  EXPECT_GT(PlayDataManager::GetBuff(0), 0) << "the buff ad was watched";
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

}  // namespace
