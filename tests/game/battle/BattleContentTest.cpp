// The battle models read from data: the shipped files register every path the stage asks for,
// and faulty rows or files are logged and leave the rest in place.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/battle/BattleContent.h"

namespace {

// Loads the battle templates once from the shipped data and then from deliberately broken monster
// JSON, and asks tv::Templates which paths exist afterwards. That registry is shared by both tests
// and outlives them, so the faulty-row test empties it before its cases and again at its end.
TEST(BattleContentTest, ShippedFilesRegisterEveryModelPath) {
  ASSERT_TRUE(battle_content::RegisterBattleTemplates());
  for (int type = 0; type < 200; ++type) EXPECT_TRUE(tv::Templates::Has("Monster/" + std::to_string(type))) << type;
  for (int costume = 0; costume < 4; ++costume) EXPECT_TRUE(tv::Templates::Has("HeroChar/" + std::to_string(costume)));
  // The bound is inclusive: indexes 0 to 28 make 29 models under each of R and L, while the pets
  // stop at 27.
  for (int index = 0; index <= 28; ++index) {
    EXPECT_TRUE(tv::Templates::Has("EquipItem/R/" + std::to_string(index))) << index;
    EXPECT_TRUE(tv::Templates::Has("EquipItem/L/" + std::to_string(index))) << index;
  }
  for (int pet = 0; pet < 28; ++pet) EXPECT_TRUE(tv::Templates::Has("Pet/Model/" + std::to_string(pet))) << pet;
}

TEST(BattleContentTest, FaultyRowsAndFilesAreLoggedAndTheRestRegisters) {
  tv::Templates::Clear();
  struct Case {
    const char* json;
    const char* logged;
    bool registersType3;
  } cases[] = {
      {"not json", "not a JSON object", false},
      {R"({"monsters": 5})", "not a JSON object", false},
      {R"({"monsters": [{"type": 200}, {"type": 3}]})", "outside 0..199", true},
      {R"({"monsters": [{"name": "x"}, {"type": 3}]})", "without a whole", true},
      {R"({"monsters": [{"type": -1}, {"type": 3.5}, {"type": 3}]})", "outside 0..199", true},
  };
  for (const Case& c : cases) {
    // Without this, Monster/3 left by an earlier case would satisfy the next one.
    tv::Templates::Clear();
    tv::LogCapture log;
    // False reports a fault somewhere in the input, even when good rows such as type 3 did
    // register.
    EXPECT_FALSE(battle_content::RegisterMonsters(c.json, "test")) << c.json;
    EXPECT_TRUE(log.Contains(c.logged)) << c.json;
    EXPECT_EQ(tv::Templates::Has("Monster/3"), c.registersType3) << c.json;
  }
  tv::Templates::Clear();
}

}  // namespace
