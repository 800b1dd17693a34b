// A new player's first quests in the battle scene, played by the runner's player at the fixed
// step: the hero hunts by itself, the player follows the tutorial pointers (the growth menu and
// its first upgrade, then the equipment screen and the first weapon's upgrade), presses the boss
// button and claims each done quest. The stored quest index and the rewards follow the chain.
#include <gtest/gtest.h>

#include <map>

#include "app/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

using PDM = PlayDataManager;

struct Paid {
  double gold, stones;
  int gems;
  bool operator==(const Paid&) const = default;
};

TEST(QuestChainScenario, AFreshPlayerCompletesTheFirstQuestsOfTheChain) {
  tv::Prefs().DeleteAll();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  tv::Random::Seed(20);
  RegisterGameScenes();
  tv::Runtime runtime;
  tv::SceneManager::LoadScene(kGameSceneName);
  runtime.Step(tv::Runtime::kDefaultStep);
  ASSERT_TRUE(PDM::current);
  PDM::current->BaseSetting();  // what the first sign-in gives a new account: its first weapon
  tolvarin::Player player(20);

  std::map<int, Paid> claims;  // done index -> what its claim paid
  for (int frame = 2; frame <= 64 * 90; ++frame) {
    runtime.Step(tv::Runtime::kDefaultStep);
    // A claim happens inside the player's press, so what changes across it is the reward alone.
    // The next quest may be done within the same press, when its goal is already met (the
    // first boss beaten before the boss quest starts).
    const int index = PDM::GetQuestId();
    const Paid before{PDM::GetGold(), PDM::GetRevamp(), PDM::GetGem()};
    player.Tick(frame / 64.0);
    if (index % 2 != 0 && PDM::GetQuestId() > index)
      claims[index] = {PDM::GetGold() - before.gold, PDM::GetRevamp() - before.stones, PDM::GetGem() - before.gems};
  }

  EXPECT_GE(PDM::GetQuestId(), 8) << "past the equipment quest";
  const std::map<int, Paid> expected = {{1, {100, 0, 0}}, {3, {100, 0, 0}}, {5, {200, 1000, 0}}, {7, {1000, 0, 0}}};
  const std::map<int, Paid> firstClaims(claims.begin(), claims.upper_bound(7));
  EXPECT_EQ(firstClaims, expected);
  EXPECT_GE(PDM::GoldStateLevel(0), 2) << "the pointer led to the first upgrade";
  EXPECT_GE(PDM::GetMaxStageLevel(), 1) << "the boss was beaten";
  EXPECT_EQ(PDM::GetEquipItemLevel(0, 1), 2) << "the pointers led to the first weapon's upgrade";
  EXPECT_EQ(PDM::GetRevamp(), 900.0) << "paid for with the stones of quest 5";
  EXPECT_FALSE(PDM::IsBanCheck());
}

}  // namespace
