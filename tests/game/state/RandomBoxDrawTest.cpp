// The three draws with both rolls scripted: the worked examples, the tier read from the gems
// ever spent, and exactly two random numbers per draw.
#include <gtest/gtest.h>

#include <vector>

#include "RulesFixture.h"

namespace {

using RandomBoxDraw = RulesFixture;

// Runs the equipment, skill and pet draws of GameDataManager from the stored total of spent gems
// to the returned index. The total selects a tier, the first roll a band within it, and the second
// one of the band's four indexes. The total is read at draw time, so a test can change it between
// draws on the same manager.
enum class Box { Equip, Skill, Pet };

struct DrawCase {
  Box box;
  int spentGems;
  int r, p;
  int index;
};

TEST_F(RandomBoxDraw, WorkedDraws) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  // With 0 gems, r = 9 falls in the band starting at 17 and p = 5 picks its fourth index, 20. With
  // r = 3000 and p = 40, one gem more, 120000 instead of 119999, moves the result from 1 to 5.
  const std::vector<DrawCase> cases = {
      {Box::Equip, 0, 9, 5, 20},         {Box::Equip, 0, 9999, 99, 1},     {Box::Equip, 0, 10, 9, 16},
      {Box::Equip, 119999, 3000, 40, 1}, {Box::Equip, 120000, 3000, 40, 5}, {Box::Equip, 360000, 3, 0, 24},
      {Box::Equip, 800000, 9999, 99, 9}, {Box::Equip, 800000, 0, 0, 24},
      {Box::Skill, 800000, 8000, 0, 3},  {Box::Skill, 0, 0, 0, 19},         {Box::Skill, 480000, 6999, 74, 1},
      {Box::Pet, 0, 0, 99, 24},          {Box::Pet, 0, 9999, 0, 3},         {Box::Pet, 480000, 25, 49, 22},
  };
  for (const DrawCase& c : cases) {
    Store("AllSPGem", c.spentGems);
    tv::ScriptedRandom script;
    tv::Random::SetSource(&script);
    script.PushInt(c.r);
    script.PushInt(c.p);
    int index = -1;
    switch (c.box) {
      case Box::Equip: index = game.EquipItemOpen(); break;
      case Box::Skill: index = game.SkillItemOpen(); break;
      case Box::Pet: index = game.PetItemOpen(); break;
    }
    EXPECT_EQ(index, c.index) << static_cast<int>(c.box) << " r " << c.r << " p " << c.p;
    EXPECT_EQ(script.intDraws, 2);
    EXPECT_EQ(script.misses, 0);
    EXPECT_EQ(script.floatDraws, 0);
  }
  // Each script is local to its loop pass, so the source must return to the fixture's generator or
  // it would point at a destroyed object.
  tv::Random::SetSource(&random);
}

TEST_F(RandomBoxDraw, TierFollowsTheGemsEverSpent) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  const std::vector<std::pair<int, int>> cases = {{119999, 0}, {120000, 1}, {800000, 4}};
  for (const auto& [spent, tier] : cases) {
    Store("AllSPGem", spent);
    EXPECT_EQ(game.GradeEquipItem(), tier) << spent;
  }
  EXPECT_EQ(random.intDraws, 0);
}

TEST_F(RandomBoxDraw, DrawsChangeNothingStored) {
  MakePlayData();
  GameDataManager& game = MakeGameData();
  const size_t entries = tv::Prefs().size();
  for (int i = 0; i < 3; ++i) {
    game.EquipItemOpen();
    game.SkillItemOpen();
    game.PetItemOpen();
  }
  EXPECT_EQ(tv::Prefs().size(), entries);
  // A draw only returns an index; the item stays unowned until something else adds it.
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 1), -1);
}

}  // namespace
