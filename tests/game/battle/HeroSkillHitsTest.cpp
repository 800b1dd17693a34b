// The hero's skill area hits (their radius, their target budget, the attack buff on them) and
// the attack buff and small numbers of its melee hits.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/DamageText.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

class HeroSkillHitsTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    StartWithoutMonsters(5);
    Hero().transform().SetPosition({0.0f, 0.0f, 0.0f});
    Hero().transform().SetRotation(tv::Quaternion::identity());  // facing +z
    plainDamage = PlainMeleeDamage();
  }
  // Runs `hits` with every strike drawing no critical or piercing hit: each strike draws its two
  // rolls, then its number's lift and drift. Making monsters draws too, so only hits run here.
  template <class Hits>
  void Plainly(Hits hits) {
    tv::ScriptedRandom plain;
    for (int strike = 0; strike < 10; ++strike)
      for (float draw : {1.0f, 1.0f, 0.5f, 0.0f}) plain.PushFloat(draw);
    tv::Random::SetSource(&plain);
    hits();
    tv::Random::SetSource(&seeded);
  }
  tv::GameObject* Tough(tv::Vector3 at) {
    tv::GameObject* m = Monster(1, 1, at);
    Health(m).InitHp(1e9);
    return m;
  }
  static double Taken(tv::GameObject* m) { return 1e9 - Health(m).GetCurrentHp(); }
  // A lone monster far from everything, struck once by an unbuffed melee hit.
  double PlainMeleeDamage() {
    tv::GameObject* lone = Tough({40.0f, 0.0f, 40.0f});
    Hero().target = lone->handle();
    Plainly([] { Hero().OnAttack(); });
    const double taken = Taken(lone);
    Hero().target.Reset();
    tv::Destroy(lone);
    Step();
    return taken;
  }
  // Plays a skill whose data the test sets: an area of `radius` striking `targets` kinds of budget.
  void PlaySkill(float damage, float radius, SKILLTARGETTYPE targets) {
    Hero().PlayingSkill = 0;
    Hero().SkSkillData.InitData(damage, 1, targets, 10.0f, radius);
  }
  // The damage number last shown over `m`.
  DamageText* NumberOver(tv::GameObject* m) {
    DamageText* found = nullptr;
    for (tv::GameObject* child : canvas->children())
      if (auto* number = child->GetComponent<DamageText>(); number && number->Createpoint.Get() == m) found = number;
    return found;
  }

  double plainDamage = 0.0;
};

TEST_F(HeroSkillHitsTest, AnAreaHitStrikesWithinItsRadiusUpToTheBudgetAtTheSkillsDamage) {
  ASSERT_GT(plainDamage, 0.0);
  PlaySkill(2.0f, 3.0f, SKILLTARGETTYPE::MULTI5);
  std::vector<tv::GameObject*> inReach;
  tv::GameObject* outside = Tough({0.0f, 0.0f, 3.01f});
  for (int i = 0; i < 7; ++i) inReach.push_back(Tough({0.0f, 0.0f, 0.4f * static_cast<float>(i + 1) - 0.2f}));
  tv::GameObject* atEdge = inReach.back();
  atEdge->transform().SetPosition({-3.0f, 0.0f, 0.0f});
  Plainly([] { Hero().OnMeDistAttack(); });
  EXPECT_EQ(Taken(outside), 0.0) << "just beyond the radius";
  for (size_t i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(Taken(inReach[i]), 2.0 * plainDamage) << i;
  EXPECT_EQ(Taken(inReach[5]), 0.0) << "the budget of five is spent";
  EXPECT_EQ(Taken(atEdge), 0.0);
  ASSERT_NE(NumberOver(inReach[0]), nullptr);
  EXPECT_FLOAT_EQ(NumberOver(inReach[0])->txt->fontSize, NumberOver(inReach[1])->txt->fontSize);

  // With room in the budget a monster exactly at the radius is struck.
  Director().ClearMap();
  PlaySkill(2.0f, 3.0f, SKILLTARGETTYPE::MULTI);
  tv::GameObject* edge = Tough({-3.0f, 0.0f, 0.0f});
  Plainly([] { Hero().OnMeDistAttack(); });
  EXPECT_DOUBLE_EQ(Taken(edge), 2.0 * plainDamage);
}

TEST_F(HeroSkillHitsTest, TheBudgetFollowsTheSkillsTargetKind) {
  struct Case {
    SKILLTARGETTYPE kind;
    int struck;
  };
  for (const Case c : {Case{SKILLTARGETTYPE::SINGLE, 1}, Case{SKILLTARGETTYPE::MULTI, 3},
                       Case{SKILLTARGETTYPE::MULTI5, 5}, Case{SKILLTARGETTYPE::SELF, 1}, Case{SKILLTARGETTYPE::ALL, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Director().ClearMap();
    PlaySkill(1.0f, 5.0f, c.kind);
    std::vector<tv::GameObject*> seven;
    for (int i = 0; i < 7; ++i) seven.push_back(Tough({0.5f * static_cast<float>(i), 0.0f, 0.0f}));
    Plainly([] { Hero().OnMeDistAttack(); });
    int struck = 0;
    for (auto* m : seven) struck += Taken(m) > 0.0 ? 1 : 0;
    EXPECT_EQ(struck, c.struck);
  }
}

TEST_F(HeroSkillHitsTest, TheFrontHitCentresTwoUnitsAheadAndNothingStrikesWithoutASkill) {
  PlaySkill(1.0f, 1.0f, SKILLTARGETTYPE::MULTI);
  tv::GameObject* ahead = Tough({0.0f, 0.0f, 2.9f});
  tv::GameObject* behind = Tough({0.0f, 0.0f, -0.9f});
  Plainly([] { Hero().OnFrontDistAttack(); });
  EXPECT_DOUBLE_EQ(Taken(ahead), plainDamage);
  EXPECT_EQ(Taken(behind), 0.0);
  Plainly([] { Hero().OnMeDistAttack(); });
  EXPECT_DOUBLE_EQ(Taken(behind), plainDamage);

  Hero().PlayingSkill = -1;
  Plainly([] { Hero().OnMeDistAttack(); });
  Plainly([] { Hero().OnFrontDistAttack(); });
  EXPECT_DOUBLE_EQ(Taken(ahead), plainDamage);
  EXPECT_DOUBLE_EQ(Taken(behind), plainDamage);
}

TEST_F(HeroSkillHitsTest, TheAttackBuffMultipliesAreaHitsAndMeleeHitsAndSplashNumbersAreSmall) {
  PlaySkill(3.0f, 2.0f, SKILLTARGETTYPE::MULTI);
  Hero().PlayParticleEffect(6);
  ASSERT_EQ(Hero().BuffAtk, 3.0);
  PlaySkill(2.0f, 2.0f, SKILLTARGETTYPE::MULTI);
  tv::GameObject* near = Tough({0.0f, 0.0f, 1.0f});
  Plainly([] { Hero().OnMeDistAttack(); });
  EXPECT_DOUBLE_EQ(Taken(near), 3.0 * 2.0 * plainDamage);

  Director().ClearMap();
  tv::GameObject* target = Tough({20.0f, 0.0f, 0.0f});
  tv::GameObject* beside = Tough({20.5f, 0.0f, 0.0f});
  Hero().target = target->handle();
  Plainly([] { Hero().OnAttack(); });
  EXPECT_DOUBLE_EQ(Taken(target), 3.0 * plainDamage);
  EXPECT_DOUBLE_EQ(Taken(beside), 3.0 * 0.3 * plainDamage);
  DamageText* full = NumberOver(target);
  DamageText* small = NumberOver(beside);
  ASSERT_TRUE(full && small);
  EXPECT_FLOAT_EQ(small->txt->fontSize, full->txt->fontSize * 0.6f) << "a splash shows a small number";
}

}  // namespace
