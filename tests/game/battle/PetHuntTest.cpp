// Pets on the hunt: the damage of a hit by pet kind and level, a new target straight after a
// kill, and a target given up once it walks out of reach or a nearer monster comes.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/DamageText.h"
#include "game/battle/PetAI.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

class PetHuntTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    Start(5);
    FreezeHero();
    Director().ClearMap();
    Step();
  }
  // The pet of kind `index` in slot 0, standing at `at`; it searches and turns but does not walk.
  PetAI* MakePet(int index, tv::Vector3 at) {
    PlayDataManager::SetEquipPet(0, index);
    PetManager::current->PetSpawn();
    tv::GameObject* pet = PetManager::current->PetList[0].Get();
    pet->transform().SetPosition(at);
    PetAI* ai = pet->GetComponent<PetAI>();
    ai->m_Nav->SetEnabled(false);
    return ai;
  }
  tv::GameObject* Tough(tv::Vector3 at, double hp = 1e12) {
    tv::GameObject* m = Monster(1, 1, at);
    Health(m).InitHp(hp);
    return m;
  }
};

TEST_F(PetHuntTest, AHitDealsFiveTimesTheHerosBaseDamageTimesTheKindAndLevelFactor) {
  // factor: p = kind + 1, p + p x 0.3 x level, then x 1 up to p 12, x 1.5 to 16, x 2 to 20,
  // x 4 to 24 and x 8 beyond.
  struct Case {
    int kind;
    int level;
    double factor;
  };
  const Case cases[] = {
      {0, 1, 1.3},  {11, 1, 15.6}, {12, 2, 31.2},  {15, 0, 24.0},
      {16, 1, 44.2}, {20, 0, 84.0}, {24, 3, 380.0}, {27, 1, 291.2},
  };
  const double base = data->GetTotalState(POWERTYPE::BASEDAM_HERO);
  ASSERT_GT(base, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SecurityPrefs::SetInt("PetLv" + std::to_string(c.kind), c.level);
    PetAI* pet = MakePet(c.kind, {10.0f, 0.0f, 0.0f});
    tv::GameObject* monster = Tough({10.3f, 0.0f, 0.0f});
    pet->target = monster->handle();
    pet->OnAttack();
    EXPECT_NEAR(1e12 - Health(monster).GetCurrentHp(), base * 5.0 * c.factor, 1e-3);
    tv::Destroy(monster);
    Step();
  }
}

TEST_F(PetHuntTest, MeleeNumbersAreSmallAndSkillNumbersNormalSized) {
  PetAI* pet = MakePet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* struck = Tough({10.3f, 0.0f, 0.0f});
  tv::GameObject* area = Tough({20.0f, 0.0f, 0.0f});
  pet->target = struck->handle();
  pet->OnAttack();
  pet->transform().SetPosition({20.0f, 0.0f, 0.5f});
  pet->OnMeDistAttack();
  float meleeSize = 0.0f, skillSize = 0.0f;
  for (tv::GameObject* child : canvas->children()) {
    if (auto* number = child->GetComponent<DamageText>()) {
      if (number->Createpoint.Get() == struck) meleeSize = number->txt->fontSize;
      if (number->Createpoint.Get() == area) skillSize = number->txt->fontSize;
    }
  }
  ASSERT_GT(skillSize, 0.0f);
  EXPECT_FLOAT_EQ(meleeSize, skillSize * 0.6f);
}

TEST_F(PetHuntTest, AKillTurnsThePetToTheNextMonsterAtOnce) {
  PetAI* pet = MakePet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* weak = Tough({10.3f, 0.0f, 0.0f}, 1.0);
  tv::GameObject* next = Tough({13.0f, 0.0f, 0.0f});
  pet->target = weak->handle();
  pet->OnAttack();
  EXPECT_TRUE(weak->CompareTag("Die"));
  EXPECT_EQ(pet->target.Get(), next) << "searched again without waiting for its next search";
}

TEST_F(PetHuntTest, APetDropsAMonsterBeyondSixAndTakesANearerOneAtItsNextSearch) {
  PetAI* pet = MakePet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* first = Tough({10.0f, 0.0f, 5.0f});
  RunSeconds(1.05);
  ASSERT_EQ(pet->target.Get(), first);

  tv::GameObject* nearer = Tough({10.0f, 0.0f, -2.0f});
  RunSeconds(1.0);
  EXPECT_EQ(pet->target.Get(), nearer) << "the search runs every second, target or not";

  nearer->transform().SetPosition({10.0f, 0.0f, -6.5f});
  first->transform().SetPosition({10.0f, 0.0f, 6.0f});
  RunSeconds(1.0);
  EXPECT_FALSE(pet->target) << "nothing within six";
}

}  // namespace
