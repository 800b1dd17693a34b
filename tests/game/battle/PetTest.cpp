// Pets and monsters: search ranges, the pet's skill every 10 s, its area hit's three targets,
// the pet slots, and a monster that keeps the hero it found.
#include <gtest/gtest.h>

#include "game/battle/PetAI.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

class PetTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    Start(5);
    FreezeHero();
    Director().ClearMap();
    Step();
  }
  PetAI* MakePet(int index, tv::Vector3 at) {
    PlayDataManager::SetEquipPet(0, index);
    PetManager::current->PetSpawn();
    tv::GameObject* pet = PetManager::current->PetList[0].Get();
    pet->transform().SetPosition(at);
    return pet->GetComponent<PetAI>();
  }
};

TEST_F(PetTest, SearchesFindOnlyWhatIsStrictlyWithinSixUnits) {
  PetAI* pet = MakePet(2, {20.0f, 0.0f, 0.0f});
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
  tv::GameObject* monster = Monster(1, 1, {10.3f, 0.0f, 0.0f});
  Health(monster).InitHp(1e12);
  pet->AtkTimer = 0.0f;
  RunSeconds(9.0);
  EXPECT_TRUE(pet->animator->GetBool("Atk"));
  EXPECT_FALSE(pet->animator->GetBool("Skill"));
  RunSeconds(1.1);
  EXPECT_TRUE(pet->animator->GetBool("Skill"));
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

}  // namespace
