// The closed formulas of item, skill and pet effects. i and L are the index and level as 64-bit
// floats, and products are formed left to right as written, so that every total matches the
// game's own figures to the last bit.
#include "game/state/GameDataManager.h"

#include <cstdint>

namespace EquipRules {
namespace {

constexpr int kCombinedOnlyIndex = 28;

using P = POWERTYPE;

// Columns of the owned-effect table from index 9 on, by the index's position in its band.
enum class OwnedColumn { None, First, Second, Third, Fourth, Top, Last };

OwnedColumn ColumnOf(int index) {
  if (index >= 9 && index <= 24) {
    switch ((index - 9) % 4) {
      case 0: return OwnedColumn::First;
      case 1: return OwnedColumn::Second;
      case 2: return OwnedColumn::Third;
      default: return OwnedColumn::Fourth;
    }
  }
  if (index == 25 || index == 26) return OwnedColumn::Top;
  if (index == 27) return OwnedColumn::Last;
  return OwnedColumn::None;
}

void AddWornEffect(EquipItemData& data, int type, int index, int level) {
  const double i = index;
  const double L = level;
  const double f = GradeFactor(index);
  switch (type) {
    case 0:
      data.AddData(P::BASEDAMPER_HERO, (static_cast<double>(2 * static_cast<std::int64_t>(index)) + i * 0.2 * L) * f);
      data.AddData(P::ATKSPEED_HERO, i * 0.01 * L + i * 0.5);
      break;
    case 1: {
      // An integer product: exact in a double for every real level and index (far below 2^53),
      // and a damaged stored level or slot cannot overflow it.
      const double hp = (L * 20000.0 + 100000.0) * i;
      data.AddData(P::BASEHP_HERO, hp * f);
      data.AddData(P::BASEHPPER_HERO, (i + i * 0.2 * L) * f);
      break;
    }
    case 2: data.AddData(P::BASEDAMPER_HERO, (i + i * 0.3 * L) * f); break;
    default: break;
  }
}

void AddOwnedEffect(EquipItemData& data, int type, int index, int level) {
  const double i = index;
  const double L = level;
  const double small = i * 0.02 * L;
  const double large = i * 0.1 * L;
  const OwnedColumn column = ColumnOf(index);
  switch (type) {
    case 0:
      data.AddData(P::BASEDAMPER_HERO, large);
      switch (column) {
        case OwnedColumn::First: data.AddData(P::GOLD_BOSS, small); break;
        case OwnedColumn::Second: data.AddData(P::CLOVER_MIMIC, small); break;
        case OwnedColumn::Third: data.AddData(P::CLOVER_BOSS, small); break;
        case OwnedColumn::Fourth: data.AddData(P::CLOVER_ALL, small); break;
        case OwnedColumn::Top: data.AddData(P::CRIDAM_HERO, large); break;
        case OwnedColumn::Last: data.AddData(P::PENDAM_HERO, large); break;
        case OwnedColumn::None: break;
      }
      break;
    case 1:
      data.AddData(P::BASEHPPER_HERO, large);
      switch (column) {
        case OwnedColumn::First: data.AddData(P::CLOVER_BOSS, small); break;
        case OwnedColumn::Second: data.AddData(P::GOLD_MIMIC, small); break;
        case OwnedColumn::Third: data.AddData(P::GOLD_BOSS, small); break;
        case OwnedColumn::Fourth: data.AddData(P::GOLD_ALL, small); break;
        case OwnedColumn::Top:
        case OwnedColumn::Last: data.AddData(P::BASEDAMPER_HERO, large); break;
        case OwnedColumn::None: break;
      }
      break;
    case 2:
      data.AddData(P::BASEDAMPER_HERO, large);
      switch (column) {
        case OwnedColumn::First: data.AddData(P::CRIDAM_HERO, small); break;
        case OwnedColumn::Second: data.AddData(P::PENDAM_HERO, small); break;
        case OwnedColumn::Third:
        case OwnedColumn::Fourth: data.AddData(P::BASEHPPER_HERO, small); break;
        case OwnedColumn::Top:
        case OwnedColumn::Last: data.AddData(P::SCRIDAM_HERO, large); break;
        case OwnedColumn::None: break;
      }
      break;
    default: break;
  }
}

struct SkillRow {
  float base;
  float perLevel;
  std::int32_t atkCount;
  SKILLTARGETTYPE target;
  float coolTime;
  float distance;
};

using T = SKILLTARGETTYPE;
constexpr SkillRow kSkills[] = {
    {1.0f, 0.3f, 1, T::MULTI, 8, 2},      // 0
    {0.65f, 0.5f, 4, T::MULTI, 18, 2},    // 1
    {3.0f, 0.6f, 1, T::MULTI, 14, 2},     // 2
    {3.0f, 0.7f, 1, T::MULTI, 10, 2},     // 3
    {0.1f, 0.01f, 1, T::SELF, 10, 2},     // 4
    {1.0f, 0.8f, 6, T::MULTI, 14, 2},     // 5
    {3.0f, 0.9f, 1, T::SINGLE, 7, 2},     // 6
    {1.5f, 0.1f, 1, T::SELF, 20, 2},      // 7
    {5.0f, 1.0f, 1, T::MULTI5, 9, 2},     // 8
    {9.0f, 1.2f, 1, T::MULTI5, 14, 2},    // 9
    {3.5f, 1.3f, 3, T::MULTI, 14, 2},     // 10
    {2.0f, 1.4f, 7, T::MULTI5, 19, 4},    // 11
    {6.0f, 1.5f, 1, T::MULTI5, 8, 2},     // 12
    {0.2f, 0.02f, 1, T::SELF, 15, 2},     // 13
    {4.0f, 1.6f, 3, T::MULTI, 15, 2},     // 14
    {2.0f, 0.2f, 1, T::SELF, 20, 2},      // 15
    {3.5f, 1.7f, 5, T::MULTI, 17, 3},     // 16
    {4.0f, 1.8f, 5, T::MULTI5, 18, 2},    // 17
    {3.0f, 1.9f, 7, T::MULTI5, 17, 4},    // 18
    {4.0f, 2.0f, 7, T::MULTI5, 21, 4},    // 19
};
constexpr int kSkillRows = static_cast<int>(sizeof kSkills / sizeof kSkills[0]);

}  // namespace

double GradeFactor(int index) {
  if (index <= 12) return 1.0;
  if (index <= 16) return 1.5;
  if (index <= 20) return 2.0;
  if (index <= 24) return 4.0;
  if (index == 25) return 8.0 * 1.2;
  if (index == 26) return 8.0 * 1.4;
  if (index == 27) return 8.0 * 1.8;
  return 1.0;  // no item has a higher index; a damaged slot value gets no grade bonus
}

void AddEquipEffect(EquipItemData& data, int type, int index, int level, bool IsEquip) {
  // The highest index, made only by combining copies of the one below, gives that one's effects.
  const int row = index == kCombinedOnlyIndex ? kCombinedOnlyIndex - 1 : index;
  if (IsEquip) AddWornEffect(data, type, row, level);
  else AddOwnedEffect(data, type, row, level);
}

void AddSkillEffect(EquipItemData& data, SkillUsingData& skilldata, int index, int level) {
  const double L = level;
  const double n = static_cast<double>(static_cast<std::int64_t>(index) + 1);
  data.AddData(P::BASEHPPER_HERO, L * 0.05 * n);
  data.AddData(P::CLOVER_ALL, L * 0.1 * n);
  if (index < 0 || index >= kSkillRows) {
    skilldata.InitData(0.0f, 100, T::MULTI, 10.0f, 2.0f);
    return;
  }
  const SkillRow& row = kSkills[index];
  const float l = static_cast<float>(level);
  // Skill 8's damage is 5 + L; its per-level factor of 1 multiplies exactly.
  skilldata.InitData(row.base + row.perLevel * l, row.atkCount, row.target, row.coolTime, row.distance);
}

void AddPetEffect(EquipItemData& data, int index, int level) {
  const double L = level;
  const double n = static_cast<double>(static_cast<std::int64_t>(index) + 1);
  data.AddData(P::BASEDAMPER_HERO, L * 0.05 * n);
  data.AddData(P::GOLD_ALL, L * 0.1 * n);
}

int CalcStar(int data) {
  if (data == 0) return 0;
  if (data < 3) return 1;  // 1, 2 and every negative count
  return data / 3 + 1;
}

}  // namespace EquipRules
