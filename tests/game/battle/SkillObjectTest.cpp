// Skill objects on a real stage: where they are cast, their pulses and the budget of each,
// their lifetime, and the side they strike.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Templates.h"
#include "game/battle/SkillManager.h"
#include "game/battle/SkillObject.h"
#include "BattleWorld.h"

namespace {

class SkillObjectTest : public BattleWorld {
 protected:
  // A stage whose director spawns nothing, with the skill manager and five monsters in a row
  // ahead of the hero, each too strong to die.
  void SetUp() override {
    BattleWorld::SetUp();
    RegisterSkillObjectTemplates();
    Build(0);
    Director().SetEnabled(false);
    FreezeHero();
    manager = tv::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
    manager->SkillPrefabs = SkillObjectTemplatePaths();
    for (int i = 0; i < 5; ++i) {
      tv::GameObject* m = Monster(0, 1, {static_cast<float>(i) * 0.3f - 0.6f, 0.0f, 1.5f});
      Health(m).InitHp(1e12);
      monsters.push_back(m);
    }
    Step();
  }

  std::vector<double> HitPoints() const {
    std::vector<double> out;
    for (tv::GameObject* m : monsters) out.push_back(Health(m).Hp);
    return out;
  }
  SkillObject* LastSkillObject() const {
    const auto objects = tv::FindObjectsOfType<SkillObject>();
    return objects.empty() ? nullptr : objects.back();
  }

  SkillManager* manager = nullptr;
  std::vector<tv::GameObject*> monsters;
};

TEST_F(SkillObjectTest, IsCastHalfAUnitAheadAndPulsesFifteenTimesOnTheFirstThreeInReach) {
  tv::GameObject& hero = Hero().gameObject();
  manager->CreateSkill(0, 2.0, 3.0f, 3, &hero);
  SkillObject* skill = LastSkillObject();
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->transform().position(), hero.transform().position() + hero.transform().forward() * 0.5f);
  EXPECT_FLOAT_EQ(skill->AtkDelay, 0.7f);
  EXPECT_DOUBLE_EQ(skill->SkillDamage, 2.0);
  const tv::Handle<tv::GameObject> object = skill->gameObject().handle();

  int pulses = 0;
  std::vector<double> before = HitPoints();
  for (int frame = 0; frame < 11 * 64; ++frame) {
    Step();
    const std::vector<double> now = HitPoints();
    if (now[0] < before[0]) {
      ++pulses;
      EXPECT_LT(now[1], before[1]);
      EXPECT_LT(now[2], before[2]);
    }
    EXPECT_EQ(now[3], before[3]) << "the budget of 3 is spent on the first three";
    EXPECT_EQ(now[4], before[4]);
    before = now;
    if (frame == 10 * 64 - 2) EXPECT_TRUE(object);
  }
  EXPECT_EQ(pulses, 15);
  EXPECT_FALSE(object) << "removed 10 seconds after it was armed";
}

TEST_F(SkillObjectTest, OnlyFightersWithinReachOfItsHitPointAreStruck) {
  tv::GameObject& hero = Hero().gameObject();
  // Template 2 measures its reach 1.5 units ahead of itself and waits half a second.
  manager->CreateSkill(2, 1.0, 0.5f, 5, &hero);
  const std::vector<double> before = HitPoints();
  RunSeconds(0.4);
  EXPECT_EQ(HitPoints(), before);
  RunSeconds(0.2);
  const std::vector<double> after = HitPoints();
  int struck = 0;
  for (size_t i = 0; i < after.size(); ++i) struck += after[i] < before[i] ? 1 : 0;
  EXPECT_GE(struck, 1);
  EXPECT_LT(struck, 5) << "the farther monsters stand outside half a unit";
}

TEST_F(SkillObjectTest, AnObjectOfTheOtherSideStrikesTheHeroWithItsCastersRoll) {
  tv::GameObject* opponent = monsters[0];
  SkillStrike strike;
  strike.targetTag = "Player";
  strike.roll = [](DMAGE_TEXT_TYPE& kind) {
    kind = DMAGE_TEXT_TYPE::NORMAL;
    return 10.0;
  };
  HeroHealth().InitHp(1000.0);
  opponent->transform().SetPosition(Hero().transform().position());
  manager->CreateSkill(0, 3.0, 3.0f, 5, opponent, strike);
  const std::vector<double> monstersBefore = HitPoints();
  Step(2);
  EXPECT_DOUBLE_EQ(HeroHealth().Hp, 1000.0 - 30.0);
  EXPECT_EQ(HitPoints(), monstersBefore) << "never its own side";
}

// The objects a fighter leaves behind stop striking once it has died or gone: a dead opponent's
// skills must not go on hurting the hero on the stage that follows the duel.
TEST_F(SkillObjectTest, ACasterThatDiedOrWentStrikesNothingMore) {
  SkillStrike strike;
  strike.targetTag = "Player";
  strike.roll = [](DMAGE_TEXT_TYPE& kind) {
    kind = DMAGE_TEXT_TYPE::NORMAL;
    return 10.0;
  };
  enum class End { Died, Gone };
  for (End end : {End::Died, End::Gone}) {
    SCOPED_TRACE(end == End::Died ? "died" : "gone");
    tv::GameObject* caster = monsters[end == End::Died ? 0 : 1];
    caster->transform().SetPosition(Hero().transform().position());
    HeroHealth().InitHp(1000.0);
    manager->CreateSkill(0, 3.0, 3.0f, 5, caster, strike);
    Step(2);
    ASSERT_DOUBLE_EQ(HeroHealth().Hp, 1000.0 - 30.0) << "its first pulse, while the caster fights";
    if (end == End::Died)
      Health(caster).OnDamage(Health(caster).Hp);
    else
      tv::Destroy(caster);
    RunSeconds(3.0);
    EXPECT_DOUBLE_EQ(HeroHealth().Hp, 1000.0 - 30.0);
  }
}

TEST_F(SkillObjectTest, AnIndexPastTheListCreatesNothing) {
  manager->CreateSkill(3, 1.0, 3.0f, 3, &Hero().gameObject());
  manager->CreateSkill(-1, 1.0, 3.0f, 3, &Hero().gameObject());
  EXPECT_EQ(LastSkillObject(), nullptr);
}

}  // namespace
