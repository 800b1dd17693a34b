// What the stage shows and does as a fight changes: the boss fight's banner, refilled hero and
// timer, the camera on the hero's pelvis, the soul tower's own boss, and the hero's hit points
// held within a refreshed maximum.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

// Each test begins on stage 3 with the hero frozen, so what changes afterwards comes from the
// test's own kills, clicks, damage and writes to the hit points. The tests drive the HUD as play
// would, then read the director, the HUD, the camera and the hero's health to see that they agree.
class StageEventsTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    Start(3);
    FreezeHero();
  }
};

TEST_F(StageEventsTest, TheBossFightOpensWithItsBannerAndAHeroAtFullHitPoints) {
  for (int kill = 1; kill <= 10; ++kill) Hud().AddKill();
  ASSERT_TRUE(Shown(Hud().BossButton));
  // One hit point is far from full, so equality with the maximum after the click proves a refill.
  // The last check rules out a maximum of 1, which would pass without one.
  HeroHealth().Hp = 1.0;
  ASSERT_FALSE(Shown(StageEventUI::current->BossStageWindow));
  tv::Input::Click(*Hud().BossButton->GetComponent<tv::Button>());
  EXPECT_TRUE(Shown(StageEventUI::current->BossStageWindow));
  EXPECT_EQ(HeroHealth().GetCurrentHp(), HeroHealth().GetMaxHp());
  EXPECT_GT(HeroHealth().GetMaxHp(), 1.0);
}

TEST_F(StageEventsTest, TheBossTimerGoesAwayWhenTheBossFalls) {
  for (int kill = 1; kill <= 10; ++kill) Hud().AddKill();
  tv::Input::Click(*Hud().BossButton->GetComponent<tv::Button>());
  ASSERT_TRUE(Shown(Hud().BossTimerObj));
  ASSERT_EQ(Director().SpawnObjectList.size(), 1u);
  // More damage than the boss can have, so a single blow fells it.
  Health(Director().SpawnObjectList[0].Get()).OnDamage(1e300);
  Step();
  EXPECT_FALSE(Shown(Hud().BossTimerObj));
}

TEST_F(StageEventsTest, TheCameraFollowsTheHerosPelvis) {
  const tv::GameObject* followed = CamFollow::current->Pelvistarget.Get();
  ASSERT_NE(followed, nullptr);
  EXPECT_EQ(followed->name, "RigPelvis");
  EXPECT_EQ(followed->parent(), Hero().CurrentSkin.Get());
}

TEST_F(StageEventsTest, TheSoulTowerFightsItsOwnBossAtTheStep) {
  ASSERT_EQ(Director().SpawnStagelist, std::vector<int>{3});
  Hud().BossDungenSpawn(STAGETYPE::SOUL, 5);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::SOUL);
  // Step 5 gives 102 here and step 4 gives 101 in StageFlowTest. The list held 3 before, so the
  // boss type has to replace it, not join it.
  EXPECT_EQ(Director().SpawnStagelist, std::vector<int>{102}) << "types 100..102 by step";
}

TEST_F(StageEventsTest, ARefreshOfTheMaximumKeepsTheHitPointsWithinIt) {
  const double max = HeroHealth().GetMaxHp();
  HeroHealth().Hp = max * 3.0;
  Hero().HpFullRefresh(false);
  EXPECT_EQ(HeroHealth().GetMaxHp(), max);
  EXPECT_EQ(HeroHealth().GetCurrentHp(), max);
  // Half the maximum must survive the same call: this refresh cuts an excess down but does not
  // heal.
  HeroHealth().Hp = max / 2.0;
  Hero().HpFullRefresh(false);
  EXPECT_EQ(HeroHealth().GetCurrentHp(), max / 2.0) << "kept when below";
}

}  // namespace
