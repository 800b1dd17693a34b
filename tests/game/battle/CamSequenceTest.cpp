// The camera's sequences on a real normal stage: the boss intro when the boss comes, and the
// stage clear's slow motion that opens the result and starts the next stage one level up.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "BattleWorld.h"

namespace {

class CamSequenceTest : public BattleWorld {
 protected:
  // Stage `level` with its boss called and its intro over; the boss is returned.
  tv::GameObject* BossFight(int level) {
    Start(level);
    FreezeHero();
    for (int kill = 1; kill <= 10; ++kill) Hud().AddKill();
    tv::Input::Click(*Hud().BossButton->GetComponent<tv::Button>());
    EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.3f) << "the boss intro";
    RunSeconds(3.5);
    EXPECT_FLOAT_EQ(tv::Time::timeScale(), 1.0f);
    EXPECT_FLOAT_EQ(CamFollow::current->distance, 9.0f);
    tv::GameObject* boss = Director().SpawnObjectList.empty() ? nullptr : Director().SpawnObjectList[0].Get();
    EXPECT_NE(boss, nullptr);
    return boss;
  }
};

// During the intro the boss is the camera's follow point, whose height glides toward the
// hero's pelvis; the boss still fights standing on the ground, at the full reach of every hit.
TEST_F(CamSequenceTest, TheBossStandsOnTheGroundAfterTheIntro) {
  tv::GameObject* boss = BossFight(3);
  ASSERT_NE(boss, nullptr);
  ASSERT_NE(CamFollow::current->Pelvistarget.Get(), nullptr) << "the glide has a height to pull toward";
  EXPECT_EQ(boss->transform().position().y, 0.0f);
  RunSeconds(2.0);
  EXPECT_EQ(boss->transform().position().y, 0.0f);
}

TEST_F(CamSequenceTest, TheClearTakesAboutThreePointThreeSecondsThenTheNextStageStartsOneLevelUp) {
  tv::GameObject* boss = BossFight(3);
  ASSERT_NE(boss, nullptr);
  Health(boss).OnDamage(Health(boss).Hp);
  EXPECT_FALSE(Hud().TimerPlayer) << "the boss clock stops at once";
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.02f);
  RunSeconds(1.95);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.02f) << "two seconds of freeze";
  RunSeconds(0.1);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 1.0f);
  RunSeconds(0.8);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 0.1f);
  RunSeconds(0.4);
  EXPECT_EQ(ResultSlots(), 0u);
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 3);
  RunSeconds(0.15);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 1.0f);
  EXPECT_EQ(ResultSlots(), 2u) << "the boss clear's result lists gold and clover";
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 4);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  EXPECT_EQ(Director().GetCurrentStage(), 4) << "the next stage starts at the raised level";
}

TEST_F(CamSequenceTest, AClearWhoseStageWasReplacedMeanwhileEndsItsSlowMotionOnly) {
  tv::GameObject* boss = BossFight(3);
  ASSERT_NE(boss, nullptr);
  Health(boss).OnDamage(Health(boss).Hp);
  Director().StageStart(STAGETYPE::FLOW, 1);
  RunSeconds(4.0);
  EXPECT_FLOAT_EQ(tv::Time::timeScale(), 1.0f);
  EXPECT_EQ(ResultSlots(), 0u);
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 3);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::FLOW);
}

}  // namespace
