// Pets and monsters: search ranges, the pet's skill every 10 s, its area hit's three targets,
// the pet slots, a monster that keeps the hero it found, the damage of a pet's hit by kind and
// level, its walk to a target, a new target straight after a kill (run to without the attack
// animation), and a target given up once out of reach.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/DamageText.h"
#include "game/battle/PetAI.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

// Pets and monsters on a stage that starts bare, so hand-placed distances decide what a search
// finds. Tests drive the pet in two ways: by calling FindTarget, OnAttack or OnMeDistAttack
// directly, which gives a result with no frame run, or by letting time pass so that its own update
// searches, walks and sets the animator's flags.
class PetTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    StartWithoutMonsters(5);
  }
  // Fills slot 0, spawns from the slots and takes the new pet out of the list. The position is set
  // after the spawn, which drops a pet within two units of the origin. Each call replaces the pets
  // of the call before, so an earlier PetAI pointer must not be used again.
  PetAI* MakePet(int index, tv::Vector3 at) {
    PlayDataManager::SetEquipPet(0, index);
    PetManager::current->PetSpawn();
    tv::GameObject* pet = PetManager::current->PetList[0].Get();
    pet->transform().SetPosition(at);
    return pet->GetComponent<PetAI>();
  }
  // The pet of kind `index` in slot 0 at `at`: it searches and turns but does not walk.
  PetAI* StandingPet(int index, tv::Vector3 at) {
    PetAI* pet = MakePet(index, at);
    pet->m_Nav->SetEnabled(false);
    return pet;
  }
  // With the default 1e12 hit points a monster outlives the hits and its loss can be measured;
  // with 1.0 the first hit kills it.
  tv::GameObject* Tough(tv::Vector3 at, double hp = 1e12) {
    tv::GameObject* m = Monster(1, 1, at);
    Health(m).InitHp(hp);
    return m;
  }
};

TEST_F(PetTest, SearchesFindOnlyWhatIsStrictlyWithinSixUnits) {
  PetAI* pet = MakePet(2, {20.0f, 0.0f, 0.0f});
  // 26 - 20 is exactly 6, which the strict bound leaves out; at 5.99 the same monster is found.
  tv::GameObject* atSix = Monster(1, 1, {26.0f, 0.0f, 0.0f});
  pet->FindTarget();
  EXPECT_FALSE(pet->target);
  atSix->transform().SetPosition({20.0f + 5.99f, 0.0f, 0.0f});
  pet->FindTarget();
  EXPECT_EQ(pet->target.Get(), atSix);

  // A monster keeps the hero it found even beyond six units.
  tv::GameObject* chaser = ObjectSpawner::current->AddMonster(1, 1, false);
  chaser->transform().SetPosition({0.0f, 0.0f, 5.99f});
  EnemyAI* ai = chaser->GetComponent<EnemyAI>();
  // With its agent off the chaser stays where the test puts it, whatever its AI wants.
  chaser->GetComponent<tv::NavMeshAgent>()->SetEnabled(false);
  RunSeconds(1.05);
  ASSERT_EQ(ai->target.Get(), &Hero().gameObject());
  chaser->transform().SetPosition({0.0f, 0.0f, 30.0f});
  RunSeconds(1.05);
  EXPECT_EQ(ai->target.Get(), &Hero().gameObject());
}

TEST_F(PetTest, PetSkillFiresOnceWhenFirstInReachAfterTenSeconds) {
  PetAI* pet = MakePet(2, {10.0f, 0.0f, 0.0f});
  pet->animator->SetEnabled(false);
  pet->m_Nav->SetEnabled(false);
  // At 0.3 units, with the agent off, the monster stays in reach throughout, so the timer alone
  // decides between attack and skill.
  tv::GameObject* monster = Monster(1, 1, {10.3f, 0.0f, 0.0f});
  Health(monster).InitHp(1e12);
  // The count starts at zero: 9.0 s falls short of the ten, 9.0 + 1.1 = 10.1 s passes it.
  pet->AtkTimer = 0.0f;
  RunSeconds(9.0);
  EXPECT_TRUE(pet->animator->GetBool("Atk"));
  EXPECT_FALSE(pet->animator->GetBool("Skill"));
  RunSeconds(1.1);
  EXPECT_TRUE(pet->animator->GetBool("Skill"));
  // Firing restarts the timer, so it reads about 0.1 here; had it run on, it would be past 10.
  EXPECT_LT(pet->AtkTimer, 1.0f);
}

TEST_F(PetTest, PetAreaHitStrikesTheFirstThreeOfFourInReach) {
  PetAI* pet = MakePet(2, {10.0f, 0.0f, 0.0f});
  std::vector<tv::GameObject*> near;
  for (float dz : {0.5f, 1.0f, 1.5f, 2.0f}) near.push_back(Monster(1, 1, {10.0f, 0.0f, dz}));
  for (auto* m : near) Health(m).InitHp(1e12);
  pet->OnMeDistAttack();
  for (int i = 0; i < 3; ++i) EXPECT_LT(Health(near[static_cast<size_t>(i)]).GetCurrentHp(), 1e12) << i;
  EXPECT_EQ(Health(near[3]).GetCurrentHp(), 1e12);
  EXPECT_DOUBLE_EQ(1e12 - Health(near[0]).GetCurrentHp(), pet->PetDamage());
}

TEST_F(PetTest, PetSpawnMatchesTheSlotsAndReplacesEveryPet) {
  PlayDataManager::SetEquipPet(0, 4);
  PlayDataManager::SetEquipPet(1, -1);
  PlayDataManager::SetEquipPet(2, 9);
  PetManager::current->PetSpawn();
  // A copy of the handles, which still refers to the first pets after the next PetSpawn has
  // refilled the list; a handle tests false once its object is gone.
  const auto first = PetManager::current->PetList;
  ASSERT_TRUE(first[0]);
  EXPECT_FALSE(first[1]);
  ASSERT_TRUE(first[2]);
  EXPECT_EQ(first[2]->GetComponent<PetAI>()->petIndex, 9);
  const tv::Vector3 at = first[0]->transform().position();
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_LE(std::abs(at.x), 2.0f);
  EXPECT_LE(std::abs(at.z), 2.0f);

  PetManager::current->PetSpawn();
  EXPECT_FALSE(first[0]) << "the same pets again are new objects";
  EXPECT_FALSE(first[2]);
  EXPECT_TRUE(PetManager::current->PetList[0]);

  PetManager::current->PetReset();
  for (const auto& slot : PetManager::current->PetList) EXPECT_FALSE(slot);
}

TEST_F(PetTest, AHitDealsFiveTimesTheHerosBaseDamageTimesTheKindAndLevelFactor) {
  // factor: p = kind + 1, p + p x 0.3 x level, then x 1 up to p 12, x 1.5 to 16, x 2 to 20,
  // x 4 to 24 and x 8 beyond.
  struct Case {
    int kind;
    int level;
    double factor;
  };
  // Kinds 11 and 12, 15 and 16, 19 and 20, 23 and 24 stand on the two sides of each step in the
  // multiplier. Kind 12 at level 2: p = 13, 13 + 13 x 0.3 x 2 = 20.8, x 1.5 = 31.2.
  const Case cases[] = {
      {0, 1, 1.3},   {11, 1, 15.6}, {12, 2, 31.2},  {15, 0, 24.0}, {16, 1, 44.2},
      {19, 0, 40.0}, {20, 0, 84.0}, {23, 1, 124.8}, {24, 3, 380.0}, {27, 1, 291.2},
  };
  const double base = data->GetTotalState(POWERTYPE::BASEDAM_HERO);
  ASSERT_GT(base, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SecurityPrefs::SetInt("PetLv" + std::to_string(c.kind), c.level);
    PetAI* pet = StandingPet(c.kind, {10.0f, 0.0f, 0.0f});
    tv::GameObject* monster = Tough({10.3f, 0.0f, 0.0f});
    pet->target = monster->handle();
    pet->OnAttack();
    // Doubles near 1e12 lie about 0.00012 apart, so the subtraction returns a rounded damage; the
    // tolerance of 1e-3 covers that.
    EXPECT_NEAR(1e12 - Health(monster).GetCurrentHp(), base * 5.0 * c.factor, 1e-3);
    tv::Destroy(monster);
    Step();
  }
}

TEST_F(PetTest, MeleeNumbersAreSmallAndSkillNumbersNormalSized) {
  PetAI* pet = StandingPet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* struck = Tough({10.3f, 0.0f, 0.0f});
  tv::GameObject* area = Tough({20.0f, 0.0f, 0.0f});
  pet->target = struck->handle();
  pet->OnAttack();
  // Now 0.5 from the second monster and almost ten from the first, so the area hit puts its number
  // on the second alone and each size can be told by its Createpoint.
  pet->transform().SetPosition({20.0f, 0.0f, 0.5f});
  pet->OnMeDistAttack();
  float meleeSize = 0.0f, skillSize = 0.0f;
  for (tv::GameObject* child : canvas->children()) {
    if (auto* number = child->GetComponent<DamageText>()) {
      if (number->Createpoint.Get() == struck) meleeSize = number->txt->fontSize;
      if (number->Createpoint.Get() == area) skillSize = number->txt->fontSize;
    }
  }
  // Without this, two missing numbers would leave 0 = 0 x 0.6 and the comparison below would pass.
  ASSERT_GT(skillSize, 0.0f);
  EXPECT_FLOAT_EQ(meleeSize, skillSize * 0.6f);
}

TEST_F(PetTest, AKillTurnsThePetToTheNextMonsterAtOnce) {
  PetAI* pet = StandingPet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* weak = Tough({10.3f, 0.0f, 0.0f}, 1.0);
  tv::GameObject* next = Tough({13.0f, 0.0f, 0.0f});
  pet->target = weak->handle();
  // No frame runs after the hit, so the new target must come from OnAttack itself. The dead
  // monster is still the nearest at 0.3, yet the search passes it over for the one at 3 units.
  pet->OnAttack();
  EXPECT_TRUE(weak->CompareTag("Die"));
  EXPECT_EQ(pet->target.Get(), next) << "searched again without waiting for its next search";
}

// A pet that struck its monster down runs to the next one with its attack animation put away.
TEST_F(PetTest, APetRunningToItsNextTargetEndsItsAttack) {
  PetAI* pet = MakePet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* weak = Tough({10.3f, 0.0f, 0.0f}, 1.0);
  tv::GameObject* next = Tough({13.0f, 0.0f, 0.0f});
  pet->target = weak->handle();
  // One update with a target 0.3 away sets the attack flag; the kill below then leaves it set
  // until the next update sees a target out of reach.
  Step();
  ASSERT_TRUE(pet->animator->GetBool("Atk"));
  ASSERT_FALSE(pet->animator->GetBool("Run"));
  pet->OnAttack();
  ASSERT_EQ(pet->target.Get(), next);
  Step();
  EXPECT_FALSE(pet->animator->GetBool("Atk"));
  EXPECT_TRUE(pet->animator->GetBool("Run"));
  EXPECT_EQ(pet->m_Nav->destination(), next->transform().position());
}

TEST_F(PetTest, APetDropsAMonsterBeyondSixAndTakesANearerOneAtItsNextSearch) {
  PetAI* pet = StandingPet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* first = Tough({10.0f, 0.0f, 5.0f});
  // The extra 0.05 s carries over, so this run and the two after it each end just past a search,
  // at 1.05, 2.05 and 3.05 s.
  RunSeconds(1.05);
  ASSERT_EQ(pet->target.Get(), first);

  tv::GameObject* nearer = Tough({10.0f, 0.0f, -2.0f});
  RunSeconds(1.0);
  EXPECT_EQ(pet->target.Get(), nearer) << "the search runs every second, target or not";

  nearer->transform().SetPosition({10.0f, 0.0f, -6.5f});
  // One is now 6.5 away and the other exactly 6, which the strict bound also refuses.
  first->transform().SetPosition({10.0f, 0.0f, 6.0f});
  RunSeconds(1.0);
  EXPECT_FALSE(pet->target) << "nothing within six";
}

TEST_F(PetTest, APetWalksToItsTargetUntilInReach) {
  PetAI* pet = MakePet(2, {10.0f, 0.0f, 0.0f});
  tv::GameObject* monster = Tough({10.0f, 0.0f, 4.0f});
  RunSeconds(1.05);
  ASSERT_EQ(pet->target.Get(), monster);
  EXPECT_FALSE(pet->m_Nav->isStopped);
  EXPECT_EQ(pet->m_Nav->destination(), monster->transform().position());
  RunSeconds(3.0);
  EXPECT_LT(tv::Vector3::Distance(pet->transform().position(), monster->transform().position()), 0.7f);
  EXPECT_TRUE(pet->m_Nav->isStopped) << "stops within reach";
}

}  // namespace
