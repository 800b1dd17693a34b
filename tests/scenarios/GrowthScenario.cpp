// A player's first minutes: from the boot scene to the battle scene, the hero hunts the first
// stages by itself, the runner's player spends the gold it earns on gold upgrades in the growth
// window, and the combat power rises in the stored stats and on the top bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "platform/text/NumberText.h"
#include "tests/scenarios/SignedInDevice.h"

namespace {

constexpr int kGameFrame = 201;  // the battle scene is up after the boot and the overlay load
constexpr double kPlaySeconds = 300.0;

int GoldLevelsBought() {
  int levels = 0;
  for (int t = 0; t < 8; ++t) levels += PlayDataManager::GoldStateLevel(t) - 1;
  return levels;
}

double ShownPower() { return tv::text::ParseDouble(PowerManager::current->TopUIPower->text).value_or(-1.0); }

TEST(GrowthScenario, GoldEarnedOnStagesBuysUpgradesAndCombatPowerRises) {
  tv::Prefs().DeleteAll();
  scenario::SignedInDevice();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  tv::Random::Seed(3);
  RegisterGameScenes();
  tv::Runtime runtime;
  tv::SceneManager::LoadScene(kBootSceneName);
  for (int i = 0; i <= kGameFrame; ++i) runtime.Step();
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  ASSERT_TRUE(PowerManager::current && TopUI::current);
  const double startPower = ShownPower();
  EXPECT_GT(startPower, 0.0);
  EXPECT_EQ(GoldLevelsBought(), 0);

  tolvarin::Player player(3);
  int highestSeen = 0;
  bool goldWasSpent = false;
  double lastGold = 0.0;
  const int frames = static_cast<int>(kPlaySeconds * 64.0);
  for (int i = 0; i < frames; ++i) {
    runtime.Step();
    player.Tick(runtime.unscaledTime());
    const double gold = PlayDataManager::GetGold();
    if (gold < lastGold) goldWasSpent = true;
    lastGold = gold;
    highestSeen = std::max(highestSeen, GoldLevelsBought());
  }
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  EXPECT_GE(PlayDataManager::GetMaxStageLevel(), 2);  // stages were cleared, gold was earned
  EXPECT_TRUE(goldWasSpent);
  const int bought = GoldLevelsBought();
  EXPECT_GE(bought, 10);
  EXPECT_EQ(bought, highestSeen);  // levels only ever go up
  EXPECT_EQ(PlayDataManager::GetAchievements(3), bought);  // each level counted once
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
  // The top bar shows what the stored stats give, and it has risen.
  EXPECT_EQ(ShownPower(), PowerManager::current->CalcPower());
  EXPECT_GT(ShownPower(), startPower);
  // A quest's reward is paid without a redraw of the top bar: its next refresh (the hero's next
  // kill, which on a higher stage may take a walk and half a minute) shows it.
  for (int i = 0; i < 60 * 64 && TopUI::current->GoldText->text != PlayDataManager::current->GetGoldText(); ++i)
    runtime.Step();
  EXPECT_EQ(TopUI::current->GoldText->text, PlayDataManager::current->GetGoldText());
}

}  // namespace
