// A new player's first quests in the battle scene, played by the runner's player at the fixed
// step: the hero hunts by itself, the player follows the tutorial pointers (the growth menu and
// its first upgrade), presses the boss button and claims each done quest. The stored quest index
// and the rewards follow the chain, up to the equipment quest, whose screen is not there yet.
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
  tolvarin::Player player(20);

  std::map<int, Paid> claims;  // done index -> what its claim paid
  std::map<int, double> reachedAt;
  for (int frame = 1; frame <= 64 * 90; ++frame) {
    runtime.Step(tv::Runtime::kDefaultStep);
    // A claim happens inside the player's press, so what changes across it is the reward alone.
    const int index = PDM::GetQuestId();
    const Paid before{PDM::GetGold(), PDM::GetRevamp(), PDM::GetGem()};
    player.Tick(frame / 64.0);
    const int after = PDM::GetQuestId();
    if (index % 2 != 0 && after == index + 1)
      claims[index] = {PDM::GetGold() - before.gold, PDM::GetRevamp() - before.stones, PDM::GetGem() - before.gems};
    if (!reachedAt.count(after)) reachedAt[after] = frame / 64.0;
  }

  EXPECT_EQ(PDM::GetQuestId(), 6) << "the equipment quest waits for its screen";
  const std::map<int, Paid> expected = {{1, {100, 0, 0}}, {3, {100, 0, 0}}, {5, {200, 1000, 0}}};
  EXPECT_EQ(claims, expected);
  for (int index = 0; index <= 6; ++index) EXPECT_TRUE(reachedAt.count(index)) << "index " << index << " was skipped";
  EXPECT_GE(PDM::GoldStateLevel(0), 2) << "the pointer led to the first upgrade";
  EXPECT_GE(PDM::GetMaxStageLevel(), 1) << "the boss was beaten";
  EXPECT_EQ(PDM::GetRevamp(), 1000.0);
  EXPECT_FALSE(PDM::IsBanCheck());
}

}  // namespace
