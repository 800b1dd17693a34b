/*
 * Keeps a running stat sum per kind and holds and prints one skill's cast parameters. AddData and
 * GetData share an unsorted list, searched from the front. InitData sets all the skill's values
 * together, and the two text methods then build columns that must list their lines in the same
 * order.
 */
#include "game/state/ItemData.h"

#include "game/state/RulesMsg.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kDamageMsg = 580;
constexpr int kAttackCountMsg = 1028;
constexpr int kTargetMsg = 1029;
constexpr int kCoolTimeMsg = 1030;
constexpr int kSecondsMsg = 1027;

int TargetWordMsg(SKILLTARGETTYPE type) {
  switch (type) {
    case SKILLTARGETTYPE::SINGLE: return 1023;
    case SKILLTARGETTYPE::MULTI: return 1024;
    case SKILLTARGETTYPE::MULTI5: return 1025;
    case SKILLTARGETTYPE::SELF: return 1022;
    case SKILLTARGETTYPE::ALL: return 1026;
  }
  // Reached only by a number outside the enumerators.
  return -1;
}

}  // namespace

void EquipItemData::AddData(POWERTYPE type, double amount) {
  for (ItemDataSet& entry : Datalist) {
    if (entry.TypeCheck(type)) {
      entry.AddData(amount);
      return;
    }
  }
  // Only a kind's first contribution gets here, so AddData never makes a second entry for it: 0.5
  // and then 1.0 leave one entry of 1.5.
  Datalist.emplace_back(type, amount);
}

double EquipItemData::GetData(POWERTYPE type) const {
  for (const ItemDataSet& entry : Datalist)
    if (entry.TypeCheck(type)) return entry.GetData();
  // Callers cannot tell a kind never added from one that sums to zero.
  return 0.0;
}

int TargetCountOf(SKILLTARGETTYPE type) {
  switch (type) {
    case SKILLTARGETTYPE::MULTI: return 3;
    case SKILLTARGETTYPE::MULTI5: return 5;
    // ALL counts as five, the same as MULTI5.
    case SKILLTARGETTYPE::ALL: return 5;
    case SKILLTARGETTYPE::SELF:
    case SKILLTARGETTYPE::SINGLE: return 1;
  }
  return 1;
}

void SkillUsingData::InitData(float damage, std::int32_t atkCount, SKILLTARGETTYPE targetType, float coolTime,
                              float distance) {
  Damage = damage;
  AtkCount = atkCount;
  TargetType = targetType;
  CoolTime = coolTime;
  Distance = distance;
}

int SkillUsingData::GetTargetCount() const { return TargetCountOf(TargetType); }

std::string SkillUsingData::GetMainText() const {
  return RulesMsg(kDamageMsg) + "\n" + RulesMsg(kAttackCountMsg) + "\n" + RulesMsg(kTargetMsg) + "\n" +
         RulesMsg(kCoolTimeMsg);
}

std::string SkillUsingData::GetSubText() const {
  const float percent = Damage * 100.0f;  // 32-bit, as the skill's own figure
  return tv::text::FormatFloat(percent) + "%\nx" + tv::text::FormatInt(AtkCount) + "\n" +
         RulesMsg(TargetWordMsg(TargetType)) + "\n" + tv::text::FormatFloat(CoolTime) + RulesMsg(kSecondsMsg) +
         "\n";
}
