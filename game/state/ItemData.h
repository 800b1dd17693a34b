#pragma once
// The hero's stat vocabulary: the stat kinds, the accumulator that sums what items, skills and
// pets add to each kind, the two-column stat print, and the cast parameters of one skill.
#include <cstdint>
#include <string>
#include <vector>

// The 22 stat kinds. Rates and factors are fractions (0.1 shows as "10%"); BASEDAM_HERO and
// BASEHP_HERO are plain amounts. Stored and compared as their numbers, so the values are fixed.
enum class POWERTYPE : std::int32_t {
  CLOVER_ALL = 0,
  GOLD_ALL = 1,
  CLOVER_MIMIC = 2,
  GOLD_MIMIC = 3,
  CLOVER_BOSS = 4,
  GOLD_BOSS = 5,
  ATKSPEED_HERO = 6,
  BASEDAM_HERO = 7,
  BASEDAMPER_HERO = 8,
  CRIDAM_HERO = 9,
  CRIPER_HERO = 10,
  PENDAM_HERO = 11,
  PENPER_HERO = 12,
  SCRIDAM_HERO = 13,
  SCRIPER_HERO = 14,
  HPDEC_MONS = 15,
  HPDEC_BOSS = 16,
  BASEHP_HERO = 17,
  BASEHPPER_HERO = 18,
  CLOVER_X10 = 19,
  GOLD_X10 = 20,
  EXP_BONUS = 21,
};
inline constexpr int kPowerTypeCount = 22;

// The kind of a hit as the damage roll reports it; the damage numbers style themselves by it
// and the hit sound is chosen by it.
enum class DMAGE_TEXT_TYPE : std::int32_t {
  NORMAL = 0,    // no critical, no piercing
  FIRSTCRI = 1,  // critical
  TWOCRI = 2,    // critical and piercing
  SUPERCRI = 3,  // super-critical, with or without piercing
  HEAL = 4,      // a heal; the roll never produces it
  PIERCE = 5,    // piercing only
};

// Whom a skill hits.
enum class SKILLTARGETTYPE : std::int32_t { SINGLE = 0, MULTI = 1, MULTI5 = 2, SELF = 3, ALL = 4 };

// One contribution to one stat kind.
class ItemDataSet {
 public:
  ItemDataSet(POWERTYPE type, double amount) : DataType(type), data(amount) {}

  double GetData() const { return data; }
  bool TypeCheck(POWERTYPE type) const { return DataType == type; }
  void AddData(double amount) { data += amount; }

  POWERTYPE DataType;
  double data;
};

// Sums contributions per kind. Kinds keep the order in which they were first added (the stat
// print does not depend on it, but callers that walk the list see a stable order).
class EquipItemData {
 public:
  EquipItemData() = default;
  EquipItemData(POWERTYPE type, double amount) { Datalist.emplace_back(type, amount); }

  void AddData(POWERTYPE type, double amount);
  // 0 for a kind never added.
  double GetData(POWERTYPE type) const;

  std::vector<ItemDataSet> Datalist;
};

// A stat print of two aligned columns (names, values); NextData is the screens' own third
// column and stays empty here.
struct EquipItemDataPrint {
  std::string Main;
  std::string Data;
  std::string NextData;
};

// The cast parameters of one skill at one level.
class SkillUsingData {
 public:
  void InitData(float damage, std::int32_t atkCount, SKILLTARGETTYPE targetType, float coolTime,
                float distance);

  float GetDamage() const { return Damage; }
  float GetCollTime() const { return CoolTime; }
  float GetDistance() const { return Distance; }
  int GetTargetCount() const;
  // The two columns of the skill's print (names; values).
  std::string GetMainText() const;
  std::string GetSubText() const;

  float Damage = 0.0f;
  std::int32_t AtkCount = 0;
  SKILLTARGETTYPE TargetType = SKILLTARGETTYPE::SINGLE;
  float CoolTime = 0.0f;
  float Distance = 0.0f;
};

// How many fighters a target kind reaches.
int TargetCountOf(SKILLTARGETTYPE type);
