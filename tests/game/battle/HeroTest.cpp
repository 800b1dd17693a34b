// The hero: target search, attack speed, the melee splash, skills and their release, the
// attack buff, and the model's root motion.
#include <gtest/gtest.h>

#include "game/battle/PlayerAnimEvent.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

class HeroTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    Start(5);
    Director().ClearMap();  // no spawns: each test places its own monsters
    Step();
  }
  // Only the hero's own per-frame work and its model run; the hero stands at the origin.
  void Place(tv::GameObject* monster, tv::Vector3 at) { monster->transform().SetPosition(at); }
};

TEST_F(HeroTest, TargetIsTheNearestMonsterStrictlyWithinSixUnits) {
  struct Case {
    std::vector<float> distances;
    int expected;  // index of the target, -1 for none
  } cases[] = {{{5.9f, 3.0f}, 1}, {{6.0f}, -1}, {{5.99f}, 0}, {{4.0f, 4.0f}, 0}};
  for (const Case& c : cases) {
    std::vector<tv::GameObject*> made;
    for (float d : c.distances) made.push_back(Monster(1, 1, {0.0f, 0.0f, d}));
    Hero().transform().SetPosition(tv::Vector3::zero());
    Hero().FindEnemy();
    tv::GameObject* expected = c.expected < 0 ? nullptr : made[static_cast<size_t>(c.expected)];
    EXPECT_EQ(Hero().target.Get(), expected) << c.distances.size() << " " << c.distances[0];
    for (auto* m : made) tv::Destroy(m);
    Director().ClearMap();
  }
}

TEST_F(HeroTest, AttackSpeedAddsATenthOfTheStatToTheBuffedOrBaseSpeed) {
  SecurityPrefs::SetInt("RelicsLevel16", 25);  // 2.5 besides the starting kit's half
  const double stat = data->GetTotalState(POWERTYPE::ATKSPEED_HERO);
  ASSERT_NEAR(stat, 3.0, 0.02);
  tv::GameObject* monster = Monster(1, 1, {0.0f, 0.0f, 0.5f});
  Health(monster).InitHp(1e12);
  PlayDataManager::SetBuff(0, 0);
  Hero().AtkSpeecBuff();
  RunSeconds(0.25);
  ASSERT_TRUE(Hero().animator->GetBool("Atk"));
  EXPECT_FLOAT_EQ(Hero().animator->speed, 1.2f + static_cast<float>(0.1 * stat));
  EXPECT_NEAR(Hero().animator->speed, 1.5f, 0.005f);
  PlayDataManager::SetBuff(0, 100);
  RunSeconds(2.0);  // the buff is re-read every 2 s
  EXPECT_FLOAT_EQ(Hero().animator->speed, 2.0f + static_cast<float>(0.1 * stat));
  EXPECT_NEAR(Hero().animator->speed, 2.3f, 0.005f);
}

TEST_F(HeroTest, MeleeHitStrikesTheTargetAndUpToTwoOthersWithinOneUnitOfIt) {
  tv::GameObject* before1 = Monster(1, 1, {5.0f, 0.0f, 0.5f});
  tv::GameObject* target = Monster(1, 1, {0.0f, 0.0f, 0.5f});
  tv::GameObject* atOne = Monster(1, 1, {1.0f, 0.0f, 0.5f});
  tv::GameObject* beyond = Monster(1, 1, {-1.01f, 0.0f, 0.5f});
  tv::GameObject* third = Monster(1, 1, {0.0f, 0.0f, 1.2f});
  for (auto* m : {before1, target, atOne, beyond, third}) Health(m).InitHp(1e6);
  // Each strike draws its critical and piercing rolls, then its number's lift and drift. Every
  // roll draws 1: no critical or piercing hit, so each hit is the plain damage.
  tv::ScriptedRandom plain;
  for (int strike = 0; strike < 25; ++strike)
    for (float draw : {1.0f, 1.0f, 0.5f, 0.0f}) plain.PushFloat(draw);
  tv::Random::SetSource(&plain);
  Hero().target = target->handle();
  Hero().OnAttack();
  const auto taken = [](tv::GameObject* m) { return 1e6 - Health(m).GetCurrentHp(); };
  EXPECT_EQ(taken(before1), 0.0);
  EXPECT_GT(taken(target), 0.0);
  EXPECT_NEAR(taken(atOne), taken(target) * 0.3, 1e-6) << "exactly 1.0 away is in reach";
  EXPECT_EQ(taken(beyond), 0.0);
  EXPECT_GT(taken(third), 0.0);

  // Three others within reach that come first in the scene leave the target out.
  Director().ClearMap();
  std::vector<tv::GameObject*> others;
  for (float x : {0.3f, 0.6f, 0.9f}) others.push_back(Monster(1, 1, {x, 0.0f, 3.0f}));
  tv::GameObject* late = Monster(1, 1, {0.0f, 0.0f, 3.0f});
  for (auto* m : others) Health(m).InitHp(1e6);
  Health(late).InitHp(1e6);
  Hero().target = late->handle();
  Hero().OnAttack();
  for (auto* m : others) EXPECT_GT(taken(m), 0.0);
  EXPECT_EQ(taken(late), 0.0);
  tv::Random::SetSource(&seeded);
}

TEST_F(HeroTest, SkillFreezesTheHuntUntilItsEndOrFiveSeconds) {
  ASSERT_TRUE(Hero().SkillClick(0));
  EXPECT_TRUE(Hero().StopAI);
  EXPECT_EQ(Hero().PlayingSkill, 0);
  const SkillUsingData playing = Hero().SkSkillData;
  EXPECT_FALSE(Hero().SkillClick(3)) << "another skill plays";
  EXPECT_EQ(Hero().PlayingSkill, 0);
  EXPECT_EQ(Hero().SkSkillData.Damage, playing.Damage);
  EXPECT_EQ(Hero().GetSkillCoolTime(), playing.CoolTime);

  // An animation that never ends the skill: the hero hunts again 5 s after it started.
  Hero().animator->SetEnabled(false);
  RunSeconds(4.9);
  EXPECT_TRUE(Hero().StopAI);
  RunSeconds(0.2);
  EXPECT_FALSE(Hero().StopAI);
  EXPECT_EQ(Hero().PlayingSkill, 0) << "the release leaves the skill's data in place";
  Hero().SkillEnd();
  EXPECT_EQ(Hero().PlayingSkill, -1);
  EXPECT_EQ(Hero().GetSkillCoolTime(), 20.0f);
}

TEST_F(HeroTest, ARefusedSkillStartLeavesThePlayingSkillAsItWas) {
  EXPECT_FALSE(Hero().SkillClick(25)) << "a skill without damage figures";
  EXPECT_EQ(Hero().PlayingSkill, -1);
  EXPECT_FALSE(Hero().StopAI);

  // After a release whose skill never ended, a refused start keeps that skill's data.
  ASSERT_TRUE(Hero().SkillClick(2));
  Hero().animator->SetEnabled(false);
  RunSeconds(5.1);
  ASSERT_FALSE(Hero().StopAI);
  const SkillUsingData before = Hero().SkSkillData;
  EXPECT_FALSE(Hero().SkillClick(25));
  EXPECT_EQ(Hero().PlayingSkill, 2);
  EXPECT_EQ(Hero().SkSkillData.Damage, before.Damage);
  EXPECT_EQ(Hero().SkSkillData.Distance, before.Distance);
}

TEST_F(HeroTest, AStoppedHeroIsNotRevivedByASkillsEndEvent) {
  ASSERT_TRUE(Hero().SkillClick(0));
  Hero().stopPlayer();
  Hero().SkillEnd();
  EXPECT_TRUE(Hero().StopAI);
  EXPECT_TRUE(Hero().IsStopped());
  EXPECT_FALSE(Hero().enabled());
  EXPECT_EQ(Hero().PlayingSkill, -1);
}

TEST_F(HeroTest, EachBuffEventReplacesTheRunningBuffForTenSeconds) {
  Hero().PlayingSkill = 7;
  Hero().SkSkillData.Damage = 1.5f;
  Hero().PlayParticleEffect(6);
  EXPECT_DOUBLE_EQ(Hero().BuffAtk, 1.5);
  RunSeconds(8.0);
  Hero().SkSkillData.Damage = 2.5f;
  Hero().PlayParticleEffect(12);
  RunSeconds(9.9);  // 17.9 s after the first event, 9.9 s after the second
  EXPECT_DOUBLE_EQ(Hero().BuffAtk, 2.5);
  RunSeconds(0.2);
  EXPECT_DOUBLE_EQ(Hero().BuffAtk, 1.0);

  // A buff below 1 is replaced the same way: the older timer never cuts the newer buff short.
  Hero().SkSkillData.Damage = 0.5f;
  Hero().PlayParticleEffect(6);
  RunSeconds(5.0);
  Hero().SkSkillData.Damage = 3.0f;
  Hero().PlayParticleEffect(6);
  RunSeconds(6.0);
  EXPECT_DOUBLE_EQ(Hero().BuffAtk, 3.0);
}

TEST_F(HeroTest, HealRestoresAShareOfTheMaximumNeverAboveIt) {
  HeroHealth().InitHp(1000.0);
  HeroHealth().OnDamage(500.0);
  Hero().PlayingSkill = 4;
  Hero().SkSkillData.Damage = 0.12f;
  Hero().OnHealMe();
  EXPECT_NEAR(HeroHealth().GetCurrentHp(), 620.0, 1e-3);
  for (int i = 0; i < 5; ++i) Hero().OnHealMe();
  EXPECT_EQ(HeroHealth().GetCurrentHp(), 1000.0);
}

TEST_F(HeroTest, ModelOffsetMovesTheHeroByFourTenthsAlongItsOwnAxes) {
  Hero().animator->SetEnabled(false);
  Hero().transform().SetPosition(tv::Vector3::zero());
  Hero().transform().SetRotation(tv::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  Hero().CurrentSkin->transform().localPosition = {1.0f, 0.0f, 0.0f};
  Hero().SetEnabled(false);
  Step();
  const tv::Vector3 moved = Hero().transform().position();
  EXPECT_NEAR(moved.x, 0.0f, 1e-5f);
  EXPECT_NEAR(moved.z, -0.4f, 1e-5f);
  EXPECT_EQ(Hero().CurrentSkin->transform().localPosition, tv::Vector3::zero());
}

}  // namespace

namespace {

TEST_F(HeroTest, TargetKilledByTheHeroSendsItBackToSearchingAndTheNextTickFindsTheNext) {
  tv::GameObject* first = Monster(1, 1, {0.0f, 0.0f, 0.5f});
  tv::GameObject* second = Monster(1, 1, {0.0f, 0.0f, 3.0f});
  Health(first).InitHp(0.001);
  Health(second).InitHp(1e12);
  Hero().target = first->handle();
  Hero().OnAttack();
  EXPECT_FALSE(Hero().target);
  EXPECT_TRUE(Hero().AutoHunt);
  EXPECT_FALSE(Hero().animator->GetBool("Atk"));
  Hero().AutoAtkTimer = 0.0f;
  RunSeconds(0.125);
  EXPECT_EQ(Hero().target.Get(), second);
}

TEST_F(HeroTest, ATargetDestroyedElsewhereLeavesTheChaseRunningUntilTheNextSearch) {
  tv::GameObject* chased = Monster(1, 1, {0.0f, 0.0f, 5.0f});
  Health(chased).InitHp(1e12);
  Hero().AutoAtkTimer = 0.09f;
  Step(2);
  ASSERT_EQ(Hero().target.Get(), chased);
  Step();
  ASSERT_TRUE(Hero().animator->GetBool("Run"));
  const tv::Vector3 destination = Hero().m_Nav->destination();
  tv::Destroy(chased);
  Step();
  EXPECT_FALSE(Hero().target);
  EXPECT_TRUE(Hero().animator->GetBool("Run"));
  EXPECT_EQ(Hero().m_Nav->destination(), destination);
}

}  // namespace
