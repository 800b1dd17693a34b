// The battle scene played at the fixed step with a seeded random source and the runner's
// player: a fresh profile, with the energy a new player starts with, opens the dungeon menu from
// the HUD and enters the first field dungeon; its tenth kill opens the result, the reward is
// stored, the player closes the result, and the normal stage resumes at the saved level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageUIInfo.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

class FieldDungeonScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    tv::Random::SetSource(&random);
    RegisterGameScenes();
    runtime = std::make_unique<tv::Runtime>();
  }
  void TearDown() override {
    runtime.reset();
    tv::Random::SetSource(nullptr);
    tv::Device::ClearSystemLanguageOverride();
    tv::Prefs().DeleteAll();
  }
  void Frame() {
    runtime->Step(tv::Runtime::kDefaultStep);
    simulated += tv::Runtime::kDefaultStep;
    player.Tick(simulated);
  }
  template <class Done>
  bool PlayUntil(double seconds, Done done) {
    const double end = simulated + seconds;
    while (simulated < end) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  static STAGETYPE Mode() { return ObjectSpawner::current ? ObjectSpawner::current->GetStageMode() : STAGETYPE::NORMAL; }
  static bool ResultShown() {
    return ResultWindow::current && ResultWindow::current->WindowObject &&
           ResultWindow::current->WindowObject->activeInHierarchy();
  }

  tv::SeededRandom random{20261226};
  std::unique_ptr<tv::Runtime> runtime;
  tolvarin::Player player{11};
  double simulated = 0.0;
};

TEST_F(FieldDungeonScenario, FreshPlayerEntersTheFirstFieldDungeonAndComesBackToItsStage) {
  tv::SceneManager::LoadScene(kGameSceneName);
  ASSERT_TRUE(PlayUntil(2.0, [] { return PlayDataManager::current != nullptr; }));
  const int energy = PlayDataManager::GetEnergy();
  ASSERT_GE(energy, 3);

  ASSERT_TRUE(PlayUntil(240.0, [] { return Mode() == STAGETYPE::FLOW; })) << "the player enters a field dungeon";
  EXPECT_EQ(ObjectSpawner::current->GetCurrentStage(), 0) << "the next dungeon to clear is the first";
  EXPECT_EQ(PlayDataManager::GetEnergy(), energy - 3);
  EXPECT_TRUE(StageUIInfo::current->TimerPlayer);
  const int savedStage = PlayDataManager::GetStageLevel();
  const double redGems = PlayDataManager::GetRedGem();

  ASSERT_TRUE(PlayUntil(180.0, [] { return Mode() != STAGETYPE::FLOW; })) << "ten kills clear the dungeon";
  EXPECT_EQ(Mode(), STAGETYPE::NORMAL);
  EXPECT_TRUE(ResultShown());
  EXPECT_EQ(PlayDataManager::GetStageFlow(), 1);
  // The player spends gold on upgrades meanwhile; red gems it has no use for yet.
  EXPECT_DOUBLE_EQ(PlayDataManager::GetRedGem() - redGems, 100.0);
  std::vector<std::string> listed;
  for (tv::GameObject* slot : ResultWindow::current->ResultSlotItem->children())
    listed.push_back(slot->GetComponent<ClearRewardSlot>()->PriceText->text);
  EXPECT_EQ(listed, (std::vector<std::string>{"x1000", "x1000", "x100"}));
  EXPECT_EQ(PlayDataManager::GetStageLevel(), savedStage);
  EXPECT_EQ(ObjectSpawner::current->GetCurrentStage(), savedStage) << "the normal stage resumes at the saved level";
  EXPECT_FALSE(StageUIInfo::current->TimerPlayer);

  ASSERT_TRUE(PlayUntil(6.0, [] { return !ResultShown(); })) << "the result closes (by the player or its bar)";
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

}  // namespace
