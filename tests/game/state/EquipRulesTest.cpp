// Item, skill and pet effects: the worked values, the owned-effect matrix over every index of
// every type, the skill rows, and the accumulator.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "game/state/GameDataManager.h"
#include "game/state/ItemData.h"

namespace {

using P = POWERTYPE;
using T = SKILLTARGETTYPE;

// AddData adds to the entry that already holds the kind: 1.5 and the later 0.25 give one GOLD_ALL
// entry of 1.75, so three calls leave two entries. A kind that was never added reads as 0 and
// needs no check by the caller. The amounts have exact binary forms, so plain equality is enough
// here.
TEST(EquipItemData, SumsPerKindAndReadsZeroForAbsentKinds) {
  EquipItemData data;
  EXPECT_EQ(data.GetData(P::GOLD_ALL), 0.0);
  data.AddData(P::GOLD_ALL, 1.5);
  data.AddData(P::CRIDAM_HERO, 2.0);
  data.AddData(P::GOLD_ALL, 0.25);
  ASSERT_EQ(data.Datalist.size(), 2u);
  EXPECT_EQ(data.Datalist[0].DataType, P::GOLD_ALL);  // first-added order
  EXPECT_EQ(data.GetData(P::GOLD_ALL), 1.75);
  EXPECT_EQ(data.GetData(P::CRIDAM_HERO), 2.0);
  EXPECT_EQ(data.GetData(P::EXP_BONUS), 0.0);
  // The two-argument constructor gives a list that already holds one entry, as if AddData had been
  // called once on an empty one.
  EXPECT_EQ(EquipItemData(P::HPDEC_BOSS, 3.0).GetData(P::HPDEC_BOSS), 3.0);
}

// The last argument of AddEquipEffect picks the worn effect (true) or the owned one (false). A
// worn item that is also owned gets both calls, and they add up in the same list.
TEST(EquipRules, WornAndOwnedWorkedValues) {
  EquipItemData sword;
  EquipRules::AddEquipEffect(sword, 0, 1, 1, true);
  EquipRules::AddEquipEffect(sword, 0, 1, 1, false);
  // Worn type 0 gives index x 2 + index x 0.2 x level, so 2.2 at index 1, level 1. Owning it adds
  // 1 x 0.1 x 1 to the same kind.
  EXPECT_DOUBLE_EQ(sword.GetData(P::BASEDAMPER_HERO), 2.2 + 0.1);
  // Attack speed is index x 0.5 + index x 0.01 x level, 0.51 here, and comes from the worn call
  // alone.
  EXPECT_DOUBLE_EQ(sword.GetData(P::ATKSPEED_HERO), 0.51);

  EquipItemData armour;
  EquipRules::AddEquipEffect(armour, 1, 1, 1, true);
  EquipRules::AddEquipEffect(armour, 1, 1, 1, false);
  // Base health is 20000 x level + 100000, then times the index and the grade factor. Only the
  // first part grows with the level.
  EXPECT_EQ(armour.GetData(P::BASEHP_HERO), 120000.0);
  EXPECT_DOUBLE_EQ(armour.GetData(P::BASEHPPER_HERO), 1.2 + 0.1);

  EquipItemData top;
  EquipRules::AddEquipEffect(top, 1, 25, 1, true);
  // Index 25 has the grade factor 8 x 1.2 = 9.6, so 120000 x 25 x 9.6 = 28,800,000.
  EXPECT_EQ(top.GetData(P::BASEHP_HERO), (20000.0 + 100000.0) * 25 * 8 * 1.2);

  EquipItemData shield;
  EquipRules::AddEquipEffect(shield, 2, 10, 3, true);
  // 10 + 9 = 19: index 10 is still in the band with factor 1. The worn effect of type 2 is a
  // single kind, hence the one entry checked below.
  EXPECT_DOUBLE_EQ(shield.GetData(P::BASEDAMPER_HERO), 10 + 10 * 0.3 * 3);
  EXPECT_EQ(shield.Datalist.size(), 1u);
}

// Up to index 24 the pairs hold both ends of a band, so 12 still gives 1 and 13 already 1.5. From
// 25 on each index has its own factor on top of the 8.
TEST(EquipRules, GradeFactors) {
  const std::vector<std::pair<int, double>> cases = {
      {0, 1}, {12, 1}, {13, 1.5}, {16, 1.5}, {17, 2}, {20, 2}, {21, 4}, {24, 4},
      {25, 8 * 1.2}, {26, 8 * 1.4}, {27, 8 * 1.8},
  };
  for (const auto& [index, factor] : cases) EXPECT_EQ(EquipRules::GradeFactor(index), factor) << index;
}

// The owned-effect table: per type the base kind (large) and, per column from index 9 on,
// the second kind and whether it is the small or the large amount.
struct Second {
  P kind;
  bool large;
};
// The expected table is written out by hand and not derived from the rules, so a change to the
// effects must be made here as well.
struct OwnedRow {
  int type;
  P base;
  // Indexed by ColumnOf. Items below index 9 have no second kind and never reach this array.
  Second columns[6];  // 9.., 10.., 11.., 12.., 25/26, 27
};

// The second kind repeats every four indices from 9 to 24: index 14 gives (14 - 9) % 4 = 1, the
// same column as 10, 18 and 22. The last three indices leave this cycle, and -1 means that there
// is only the base kind.
int ColumnOf(int index) {
  if (index >= 9 && index <= 24) return (index - 9) % 4;
  if (index == 25 || index == 26) return 4;
  if (index == 27) return 5;
  return -1;
}

// Each type and index gets a fresh list, so the entry count shows exactly what one owned item
// adds. Type 0, index 10 at level 3, for example, gives 10 x 0.1 x 3 = 3 of the base kind and 10 x
// 0.02 x 3 = 0.6 of CLOVER_MIMIC.
TEST(EquipRules, OwnedEffectMatrix) {
  const std::vector<OwnedRow> rows = {
      {0, P::BASEDAMPER_HERO,
       {{P::GOLD_BOSS, false}, {P::CLOVER_MIMIC, false}, {P::CLOVER_BOSS, false}, {P::CLOVER_ALL, false},
        {P::CRIDAM_HERO, true}, {P::PENDAM_HERO, true}}},
      {1, P::BASEHPPER_HERO,
       {{P::CLOVER_BOSS, false}, {P::GOLD_MIMIC, false}, {P::GOLD_BOSS, false}, {P::GOLD_ALL, false},
        {P::BASEDAMPER_HERO, true}, {P::BASEDAMPER_HERO, true}}},
      {2, P::BASEDAMPER_HERO,
       {{P::CRIDAM_HERO, false}, {P::PENDAM_HERO, false}, {P::BASEHPPER_HERO, false}, {P::BASEHPPER_HERO, false},
        {P::SCRIDAM_HERO, true}, {P::SCRIDAM_HERO, true}}},
  };
  const int level = 3;
  for (const OwnedRow& row : rows) {
    for (int index = 0; index < 28; ++index) {
      EquipItemData data;
      EquipRules::AddEquipEffect(data, row.type, index, level, false);
      // The amounts are compared exactly below. Floating-point products can round differently in
      // another order, so keep the order index, rate, level.
      const double small = index * 0.02 * level;
      const double large = index * 0.1 * level;
      const int column = ColumnOf(index);
      // The base kind has to be added first, since the list keeps first-added order.
      EXPECT_EQ(data.Datalist.front().DataType, row.base) << row.type << "/" << index;
      if (column < 0) {
        // This also covers index 0, whose amount is 0: the entry is still added, and the list is
        // not left empty.
        EXPECT_EQ(data.Datalist.size(), 1u) << row.type << "/" << index;
        EXPECT_EQ(data.GetData(row.base), large);
        continue;
      }
      const Second& second = row.columns[column];
      const double amount = second.large ? large : small;
      if (second.kind == row.base) {
        EXPECT_EQ(data.Datalist.size(), 1u);
        EXPECT_EQ(data.GetData(row.base), large + amount) << row.type << "/" << index;
      } else {
        EXPECT_EQ(data.Datalist.size(), 2u) << row.type << "/" << index;
        EXPECT_EQ(data.GetData(row.base), large);
        EXPECT_EQ(data.GetData(second.kind), amount) << row.type << "/" << index;
      }
    }
  }
}

// The index and the level come from the store and may hold any int. With both at INT_MAX or
// INT_MIN the amounts have no useful meaning, but none may become infinite or NaN, as that would
// spread into every sum they join.
TEST(EquipRules, DamagedSlotAndLevelValuesStayFinite) {
  for (int type = 0; type < 3; ++type) {
    EquipItemData data;
    EquipRules::AddEquipEffect(data, type, INT_MAX, INT_MAX, true);
    EquipRules::AddEquipEffect(data, type, INT_MIN, INT_MIN, false);
    for (const ItemDataSet& entry : data.Datalist) EXPECT_TRUE(std::isfinite(entry.GetData())) << type;
  }
  EquipItemData data;
  EquipRules::AddEquipEffect(data, 1, 1, 100, true);
  // 20000 x 100 + 100000: the level scales only the first part, against 120000 at level 1.
  EXPECT_EQ(data.GetData(POWERTYPE::BASEHP_HERO), 2100000.0);
}

// Types other than 0, 1 and 2 leave the list untouched, on the worn path (3) and on the owned path
// (-1).
TEST(EquipRules, UnknownTypeAddsNothing) {
  EquipItemData data;
  EquipRules::AddEquipEffect(data, 3, 5, 2, true);
  EquipRules::AddEquipEffect(data, -1, 5, 2, false);
  EXPECT_TRUE(data.Datalist.empty());
}

// Pets and skills count from index + 1, so index 4 multiplies by 5 and index 0 still gives
// something. Both use 0.05 and 0.1 per level, here 0.75 and 1.5, but add them to different kinds.
TEST(EquipRules, PetAndSkillPassives) {
  EquipItemData pet;
  EquipRules::AddPetEffect(pet, 4, 3);
  EXPECT_EQ(pet.GetData(P::BASEDAMPER_HERO), 3 * 0.05 * 5);
  EXPECT_EQ(pet.GetData(P::GOLD_ALL), 3 * 0.1 * 5);

  EquipItemData skill;
  SkillUsingData cast;
  // One call does two jobs: it adds the passive effect to the list and fills the cast data, which
  // SkillCastRows checks.
  EquipRules::AddSkillEffect(skill, cast, 4, 3);
  EXPECT_EQ(skill.GetData(P::BASEHPPER_HERO), 3 * 0.05 * 5);
  EXPECT_EQ(skill.GetData(P::CLOVER_ALL), 3 * 0.1 * 5);
}

struct SkillCase {
  int index, level;
  float base, perLevel;  // damage = base + perLevel x level, in 32-bit floats
  int atkCount;
  T target;
  float coolTime, distance;
  int targets;
};

// Every row of the skill table, each at a level other than 1 so that the base and the
// per-level factor cannot stand in for each other.
TEST(EquipRules, SkillCastRows) {
  const std::vector<SkillCase> cases = {
      {0, 1, 1.0f, 0.3f, 1, T::MULTI, 8, 2, 3},
      {1, 2, 0.65f, 0.5f, 4, T::MULTI, 18, 2, 3},
      {2, 3, 3.0f, 0.6f, 1, T::MULTI, 14, 2, 3},
      {3, 4, 3.0f, 0.7f, 1, T::MULTI, 10, 2, 3},
      {4, 10, 0.1f, 0.01f, 1, T::SELF, 10, 2, 1},
      {5, 2, 1.0f, 0.8f, 6, T::MULTI, 14, 2, 3},
      {6, 3, 3.0f, 0.9f, 1, T::SINGLE, 7, 2, 1},
      {7, 5, 1.5f, 0.1f, 1, T::SELF, 20, 2, 1},
      {8, 7, 5.0f, 1.0f, 1, T::MULTI5, 9, 2, 5},
      {9, 2, 9.0f, 1.2f, 1, T::MULTI5, 14, 2, 5},
      {10, 3, 3.5f, 1.3f, 3, T::MULTI, 14, 2, 3},
      {11, 5, 2.0f, 1.4f, 7, T::MULTI5, 19, 4, 5},
      {12, 2, 6.0f, 1.5f, 1, T::MULTI5, 8, 2, 5},
      {13, 4, 0.2f, 0.02f, 1, T::SELF, 15, 2, 1},
      {14, 6, 4.0f, 1.6f, 3, T::MULTI, 15, 2, 3},
      {15, 3, 2.0f, 0.2f, 1, T::SELF, 20, 2, 1},
      {16, 2, 3.5f, 1.7f, 5, T::MULTI, 17, 3, 3},
      {17, 4, 4.0f, 1.8f, 5, T::MULTI5, 18, 2, 5},
      {18, 8, 3.0f, 1.9f, 7, T::MULTI5, 17, 4, 5},
      {19, 9, 4.0f, 2.0f, 7, T::MULTI5, 21, 4, 5},
      {20, 9, 0.0f, 0.0f, 100, T::MULTI, 10, 2, 3},  // past the last skill: the fallback row
      {-1, 1, 0.0f, 0.0f, 100, T::MULTI, 10, 2, 3},
  };
  for (const SkillCase& c : cases) {
    EquipItemData data;
    SkillUsingData cast;
    EquipRules::AddSkillEffect(data, cast, c.index, c.level);
    // The level is cast to float so that the expected sum is rounded in 32 bits too. Skill 1 at
    // level 2 gives 0.65 + 0.5 x 2 = 1.65.
    EXPECT_EQ(cast.GetDamage(), c.base + c.perLevel * static_cast<float>(c.level)) << c.index;
    EXPECT_EQ(cast.AtkCount, c.atkCount) << c.index;
    EXPECT_EQ(cast.TargetType, c.target) << c.index;
    EXPECT_EQ(cast.GetCollTime(), c.coolTime) << c.index;
    EXPECT_EQ(cast.GetDistance(), c.distance) << c.index;
    EXPECT_EQ(cast.GetTargetCount(), c.targets) << c.index;
  }
  // No row above uses ALL, so its count is checked directly. A raw value of 9 counts as one
  // target.
  EXPECT_EQ(TargetCountOf(T::ALL), 5);
  EXPECT_EQ(TargetCountOf(static_cast<T>(9)), 1);
}

// Zero gives no star. Positive counts give count / 3 + 1 in whole numbers, so 2 gives 1, 3 gives 2
// and 30 gives 11. A negative count gives 1 star however low it is: -50 does not go below that.
TEST(EquipRules, CalcStar) {
  const std::vector<std::pair<int, int>> cases = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}, {-50, 1}, {3, 2},
                                                  {5, 2}, {6, 3}, {8, 3}, {9, 4}, {30, 11}};
  for (const auto& [count, stars] : cases) EXPECT_EQ(EquipRules::CalcStar(count), stars) << count;
}

}  // namespace
