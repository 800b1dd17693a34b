// The arena opponent's skill actions and per-frame work: skill objects aimed at the hero's
// side, area hits within their budget, the attack buff's ten seconds, the capped heal, the
// five-second release of a frozen opponent and its attack animation speed.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/SkillManager.h"
#include "game/battle/SkillObject.h"
#include "tests/game/battle/ArenaOpponentWorld.h"

namespace {

// Calls the opponent's skill and hit events by hand and measures the hit points they take or give
// back. The fixture empties the stage and switches the director off, Opponent() supplies a fighter
// with a fixed roll, PlaySkill() loads the skill that the events read, and Taken() reads the loss.
// Tests that call an event directly need PlaySkill() first, because front hits and heals do
// nothing while PlayingSkill is -1. Standing this far out keeps area hits around the opponent off
// the hero.
constexpr tv::Vector3 kAway{20.0f, 0.0f, 0.0f};  // far from the hero at the origin

class ArenaOpponentActionsTest : public ArenaOpponentWorld {
 protected:
  void SetUp() override {
    ArenaOpponentWorld::SetUp();
    // The stage has to exist before its map can be cleared and its director disabled; the step at
    // the end runs one frame in that state before the test body starts.
    Start(1);
    FreezeHero();
    Director().ClearMap();
    Director().SetEnabled(false);
    Step();
  }
  // An opponent that never fires a skill by itself and whose every roll is its plain damage of 10.
  PlayerNetWork& Opponent(float totalSpeed = 1.0f) {
    PVPINFO info;
    info.myHp = 1000.0;
    info.TotalDamage = 10.0;
    info.nCri = info.sCri = info.pCri = 0.0;
    info.TotalSpeed = totalSpeed;
    // The skill turn waits at an empty slot, so no automatic cast replaces the PlayingSkill and
    // skill data that a test sets by hand.
    info.skid = {PlayerNetWork::kEmptySlot, PlayerNetWork::kEmptySlot, PlayerNetWork::kEmptySlot,
                 PlayerNetWork::kEmptySlot};
    info.sklv = {1, 1, 1, 1};
    PlayerNetWork& opponent = MakeOpponent(info);
    opponent.transform().SetPosition(kAway);
    opponent.transform().SetRotation(tv::Quaternion::identity());  // facing +z
    return opponent;
  }
  static void PlaySkill(PlayerNetWork& opponent, float damage, float radius, SKILLTARGETTYPE targets) {
    opponent.PlayingSkill = 0;
    opponent.SkSkillData.InitData(damage, 1, targets, 10.0f, radius);
  }
  // Measured against the maximum, so an untouched fighter reads 0 and a heal lowers the figure
  // again.
  static double Taken(tv::GameObject* fighter) {
    const HealthObject& h = Health(fighter);
    return h.GetMaxHp() - h.GetCurrentHp();
  }
};

TEST_F(ArenaOpponentActionsTest, ItsSkillObjectStrikesTheHerosSideAndNeverItself) {
  RegisterSkillObjectTemplates();
  auto* manager = tv::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
  manager->SkillPrefabs = SkillObjectTemplatePaths();
  PlayerNetWork& opponent = Opponent();
  tv::GameObject* ally = Dummy(kAway + tv::Vector3{0.0f, 0.0f, 0.5f});
  // The monster shares the ally's exact position, so only its side can explain why it is spared.
  tv::GameObject* monster = Monster(1, 1, kAway + tv::Vector3{0.0f, 0.0f, 0.5f});
  Health(monster).InitHp(1000.0);
  PlaySkill(opponent, 2.0f, 3.0f, SKILLTARGETTYPE::MULTI);
  opponent.OnSkillObject(0);
  Step(2);
  // This check is needed beside the next one, because fmod(0, 20) is 0 too and would pass without
  // a single hit. The number of pulses is left open: 20, 40 or 60 all pass.
  EXPECT_GT(Taken(ally), 0.0);
  EXPECT_DOUBLE_EQ(std::fmod(Taken(ally), 20.0), 0.0) << "pulses of its roll 10 x the skill's 2";
  EXPECT_EQ(Taken(&opponent.gameObject()), 0.0) << "never the caster";
  EXPECT_EQ(Taken(monster), 0.0) << "never its own side";
}

TEST_F(ArenaOpponentActionsTest, AreaHitsStrikeWithinTheRadiusUpToTheBudgetAtTheSkillsDamage) {
  PlayerNetWork& opponent = Opponent();
  PlaySkill(opponent, 2.0f, 1.5f, SKILLTARGETTYPE::MULTI);
  tv::GameObject* beyond = Dummy(kAway + tv::Vector3{1.51f, 0.0f, 0.0f});
  std::vector<tv::GameObject*> inReach;
  // The radius is 1.5, so -1.5 lies exactly on the edge and counts, while 1.51 does not. The dummy
  // at 1.0 is nearer than the one at -1.5 but was made last, and the budget is used up before its
  // turn.
  for (float dx : {0.0f, 0.5f, -1.5f, 1.0f}) inReach.push_back(Dummy(kAway + tv::Vector3{dx, 0.0f, 0.0f}));
  opponent.OnMeDistAttack();
  EXPECT_EQ(Taken(beyond), 0.0);
  for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(Taken(inReach[i]), 20.0) << i;
  EXPECT_EQ(Taken(inReach[3]), 0.0) << "a budget of three";
  EXPECT_EQ(Taken(&HeroHealth().gameObject()), 0.0) << "the hero stands far away";

  // The front hit centres two units ahead; without a skill playing nothing strikes.
  tv::GameObject* ahead = Dummy(kAway + tv::Vector3{0.0f, 0.0f, 3.4f});
  // The centre is at z = 2, so the dummy at 3.4 is 1.4 away and inside the radius of 1.5. The
  // earlier dummies are at least 2 away from that centre and use up none of the budget.
  opponent.OnFrontDistAttack();
  EXPECT_DOUBLE_EQ(Taken(ahead), 20.0);
  opponent.PlayingSkill = -1;
  opponent.OnFrontDistAttack();
  EXPECT_DOUBLE_EQ(Taken(ahead), 20.0);
}

TEST_F(ArenaOpponentActionsTest, TheAttackBuffLastsTenSecondsFromTheLatestEventAndMultipliesHits) {
  PlayerNetWork& opponent = Opponent();
  PlaySkill(opponent, 3.0f, 1.0f, SKILLTARGETTYPE::SINGLE);
  opponent.PlayParticleEffect(6);
  EXPECT_EQ(opponent.BuffAtk, 3.0);
  tv::GameObject* struck = Dummy(kAway);
  opponent.OnMeDistAttack();
  // Buff 3 times roll 10 times the skill's own damage 3 gives 90: the same figure counts once as
  // the buff and once as the hit's multiplier.
  EXPECT_DOUBLE_EQ(Taken(struck), 3.0 * 10.0 * 3.0);

  RunSeconds(8.0);
  PlaySkill(opponent, 4.0f, 1.0f, SKILLTARGETTYPE::SINGLE);
  opponent.PlayParticleEffect(12);
  EXPECT_EQ(opponent.BuffAtk, 4.0);
  // This is 17.9 seconds after the first event and 9.9 after the second. A timer left over from
  // the first would have ended the buff 2 seconds into this run.
  RunSeconds(9.9);
  EXPECT_EQ(opponent.BuffAtk, 4.0) << "the first buff's timer does not cut the second short";
  RunSeconds(0.2);
  EXPECT_EQ(opponent.BuffAtk, 1.0);
}

TEST_F(ArenaOpponentActionsTest, AHealRestoresAShareOfTheMaximumAndStopsThere) {
  PlayerNetWork& opponent = Opponent();
  HealthObject& health = Health(&opponent.gameObject());
  ASSERT_EQ(health.GetMaxHp(), 1000.0);
  health.Hp = 500.0;
  PlaySkill(opponent, 0.3f, 1.0f, SKILLTARGETTYPE::SELF);
  opponent.OnHealMe();
  // 500 plus 0.3 of 1000 gives 800; the tolerance is there because 0.3f is not exactly 0.3. The
  // second heal would reach 1100 and is cut to 1000.
  EXPECT_NEAR(health.GetCurrentHp(), 800.0, 1e-3);
  opponent.OnHealMe();
  EXPECT_EQ(health.GetCurrentHp(), 1000.0);
  health.Hp = 500.0;
  opponent.PlayingSkill = -1;
  opponent.OnHealMe();
  EXPECT_EQ(health.GetCurrentHp(), 500.0) << "no heal without a skill";
}

TEST_F(ArenaOpponentActionsTest, AFrozenOpponentIsReleasedAfterFiveSeconds) {
  PlayerNetWork& opponent = Opponent();
  opponent.StopAI = true;
  RunSeconds(4.9);
  EXPECT_TRUE(opponent.StopAI);
  RunSeconds(0.15);
  EXPECT_FALSE(opponent.StopAI);
  // The runs add up to 5.05 seconds, so a timer that starts over at the release has had only about
  // 0.05 seconds to grow.
  EXPECT_LT(opponent.stopaiTimer, 0.1f);
}

TEST_F(ArenaOpponentActionsTest, ItAttacksAtItsSnapshotsSpeedAndRunsAtNormalSpeed) {
  PlayerNetWork& opponent = Opponent(2.5f);
  // Three units is out of striking reach, so the opponent has to run first. The huge hit points
  // keep the target alive through its attacks.
  tv::GameObject* aimed = Dummy(kAway + tv::Vector3{0.0f, 0.0f, 3.0f}, 1e12);
  RunSeconds(0.3);
  ASSERT_EQ(opponent.target.Get(), aimed);
  EXPECT_TRUE(opponent.animator->GetBool("Run"));
  EXPECT_EQ(opponent.animator->speed, 1.0f);
  aimed->transform().SetPosition(kAway + tv::Vector3{0.0f, 0.0f, 0.5f});
  RunSeconds(0.1);
  ASSERT_TRUE(opponent.animator->GetBool("Atk"));
  EXPECT_EQ(opponent.animator->speed, 2.5f);
  opponent.StopAI = true;
  Step();
  EXPECT_EQ(opponent.animator->speed, 1.0f) << "a playing skill runs at normal speed";
}

}  // namespace
