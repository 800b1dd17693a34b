// The battle scene played at the fixed step with a seeded random source, the runner's player
// pressing what a person would: a fresh profile climbs its first stages through the boss
// button and the clear sequence, and a hero too weak for its stage dies and comes back one
// level lower after the die window's reload.
#include <gtest/gtest.h>

#include <memory>

#include "app/Player.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/battle/HealthObject.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/Playermovement.h"
#include "game/battle/StageEventUI.h"
#include "game/battle/StageUIInfo.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

class StagePlayScenario : public ::testing::Test {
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

  // One frame and the player's glance after it, as the runner plays.
  void Frame() {
    runtime->Step(tv::Runtime::kDefaultStep);
    simulated += tv::Runtime::kDefaultStep;
    player.Tick(simulated);
  }
  // Frames until `done` holds or `seconds` have passed; whether it held.
  template <class Done>
  bool PlayUntil(double seconds, Done done) {
    const double end = simulated + seconds;
    while (simulated < end) {
      Frame();
      if (done()) return true;
    }
    return false;
  }
  static bool BossOnStage() {
    if (!ObjectSpawner::current) return false;
    for (const auto& entry : ObjectSpawner::current->SpawnObjectList)
      if (entry)
        if (auto* health = entry->GetComponent<HealthObject>(); health && health->BossEnable == HealthObject::kBoss)
          return true;
    return false;
  }

  tv::SeededRandom random{20261226};
  std::unique_ptr<tv::Runtime> runtime;
  tolvarin::Player player{5};
  double simulated = 0.0;
};

TEST_F(StagePlayScenario, FreshHeroClearsItsStagesThroughTheBossButton) {
  tv::SceneManager::LoadScene(kGameSceneName);
  // A fresh store starts at stage 0; each clear raises the stored level by one.
  for (int stage = 0; stage < 2; ++stage) {
    SCOPED_TRACE(stage);
    ASSERT_TRUE(PlayUntil(120.0, [&] { return StageUIInfo::current && ObjectSpawner::current &&
                                              PlayDataManager::GetStageLevel() == stage &&
                                              StageUIInfo::current->MonsterKillCount >= 10; }));
    EXPECT_EQ(ObjectSpawner::current->GetStageMode(), STAGETYPE::NORMAL);
    EXPECT_TRUE(StageUIInfo::current->BossButton->activeSelf());
    // The player presses the shown boss button within a couple of seconds.
    ASSERT_TRUE(PlayUntil(3.0, BossOnStage));
    EXPECT_TRUE(StageUIInfo::current->TimerPlayer);
    bool slowed = false;
    ASSERT_TRUE(PlayUntil(60.0, [&] {
      slowed = slowed || tv::Time::timeScale() < 0.05f;
      return PlayDataManager::GetStageLevel() == stage + 1;
    }));
    EXPECT_TRUE(slowed) << "the clear plays in slow motion";
    EXPECT_FALSE(StageUIInfo::current->TimerPlayer);
    EXPECT_EQ(ObjectSpawner::current->GetCurrentStage(), stage + 1) << "the next stage starts at the new level";
    EXPECT_EQ(StageUIInfo::current->MonsterKillCount, 0);
  }
  EXPECT_EQ(SecurityPrefs::GetInt("StageLelvel", -1), 2);
  EXPECT_GE(PlayDataManager::GetMaxStageLevel(), 2);
  EXPECT_GT(PlayDataManager::GetGold(), 0.0);
  EXPECT_GE(PlayDataManager::GetAchievements(2), 20) << "every kill counted";
  EXPECT_GE(PlayDataManager::GetDayMonsterKill(), 20);
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

TEST_F(StagePlayScenario, AHeroTooWeakForItsStageDiesAndTheReloadStartsOneLevelLower) {
  PlayDataManager::SetStageLevel(60);
  tv::SceneManager::LoadScene(kGameSceneName);
  ASSERT_TRUE(PlayUntil(120.0, [] { return StageEventUI::current && StageEventUI::current->GetDieWindowActive(); }));
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 59);
  EXPECT_TRUE(Playermovement::current->IsStopped());
  EXPECT_LE(Playermovement::current->GetCurrentHp(), 0.0);
  const StageEventUI* window = StageEventUI::current.Get();
  // The die window reloads the scene 11 s after it opened; the new stage is at the lowered level.
  ASSERT_TRUE(PlayUntil(12.0, [&] { return StageEventUI::current && StageEventUI::current.Get() != window; }));
  Frame();
  Frame();
  ASSERT_TRUE(ObjectSpawner::current);
  EXPECT_EQ(ObjectSpawner::current->GetCurrentStage(), 59);
  EXPECT_EQ(SecurityPrefs::GetInt("StageLelvel", -1), 59);
  EXPECT_FALSE(StageEventUI::current->GetDieWindowActive());
  EXPECT_FALSE(Playermovement::current->IsStopped());
  EXPECT_GT(Playermovement::current->GetCurrentHp(), 0.0);
}

}  // namespace
