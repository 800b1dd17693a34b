/*
 * Adds up what the player wears and owns into one stat sum and turns such a sum into text for the
 * screens. HaveEquipDataAll reads indexes and levels from PlayDataManager and passes a single
 * EquipItemData through the three per-item methods, which leave the arithmetic to EquipRules.
 * EquipDataPrint later reads that accumulator kind by kind. The manager stores no sum itself:
 * Awake asks PlayDataManager to refresh its own.
 */
#include "game/state/GameDataManager.h"

#include <array>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/battle/DamageText.h"
#include "game/state/BigNumberText.h"
#include "game/state/PlayDataManager.h"
#include "game/state/RulesMsg.h"
#include "platform/text/NumberText.h"

namespace {

using P = POWERTYPE;

// Name messages by kind; -1 where a kind has no name (the chances and the experience factor).
constexpr std::array<int, kPowerTypeCount> kPowerTypeNameMsg = {
    1038, 1037, 1042, 1041, 1040, 1039, 581, 580, 580, 1031, -1,
    1032, -1,   1045, -1,   1035, 1036, 1033, 1034, 1044, 1043, -1,
};

// The kinds the item screens print, in their order; chances, weaknesses and the x10 odds
// are never printed.
constexpr std::array<P, 14> kPrintOrder = {
    P::BASEDAM_HERO, P::BASEDAMPER_HERO, P::CLOVER_ALL,    P::CLOVER_MIMIC, P::CLOVER_BOSS,
    P::GOLD_ALL,     P::GOLD_MIMIC,      P::GOLD_BOSS,     P::ATKSPEED_HERO, P::BASEHP_HERO,
    P::BASEHPPER_HERO, P::CRIDAM_HERO,   P::PENDAM_HERO,   P::SCRIDAM_HERO,
};

constexpr int kIncreaseMsg = 1046;
constexpr int kEquipTypeCount = 3;

}  // namespace

void GameDataManager::Awake() {
  current.Claim(this, "Not Single GameDataManager");
  // The first sum must exist before any stat is read; this refresh announces no power change.
  if (PlayDataManager* pdm = PlayDataManager::current.Get()) pdm->BaseEquipItemStateRefresh();
  else tv::Log::Warning("GameDataManager: no PlayDataManager alive, equipment sum left empty");
}

// Adds to `data` without clearing it, so calls can be chained. Type 0, index 10, level 5 worn
// gives (20 + 10) * 1 = 30 to BASEDAMPER_HERO and 0.5 + 5 = 5.5 to ATKSPEED_HERO.
void GameDataManager::HaveEquipData(EquipItemData& data, int type, int index, int level, bool IsEquip) const {
  EquipRules::AddEquipEffect(data, type, index, level, IsEquip);
}

// `data` accumulates, but `skilldata` is overwritten by each call. Index 2 at level 10 adds 1.5 to
// BASEHPPER_HERO and 3 to CLOVER_ALL, and sets a damage of 3 + 0.6 * 10 = 9.
void GameDataManager::HaveEquipSKillData(EquipItemData& data, SkillUsingData& skilldata, int index,
                                         int level) const {
  EquipRules::AddSkillEffect(data, skilldata, index, level);
}

// The formulas multiply by index + 1, so pet 0 counts too: at level 10 it adds 0.5 to
// BASEDAMPER_HERO and 1 to GOLD_ALL.
void GameDataManager::HaveEquipPetData(EquipItemData& data, int index, int level) const {
  EquipRules::AddPetEffect(data, index, level);
}

EquipItemData GameDataManager::HaveEquipDataAll() const {
  EquipItemData data;
  for (int type = 0; type < kEquipTypeCount; ++type) {
    // The worn index adds its worn effect even when that item is not owned.
    const int worn = PlayDataManager::GetEquipSlot(type);
    HaveEquipData(data, type, worn, PlayDataManager::GetEquipItemLevel(type, worn), true);
    // The bound is inclusive because the index equal to EquipMaxCount is a real item, the
    // combined-only one. A count of 0 still means owned; a negative one means not owned. A worn
    // item that is owned adds both its effects.
    for (int index = 0; index <= PlayDataManager::EquipMaxCount; ++index)
      if (PlayDataManager::GetEquipItem(type, index) >= 0)
        HaveEquipData(data, type, index, PlayDataManager::GetEquipItemLevel(type, index), false);
  }
  // Needed only to satisfy the call: each skill overwrites the cast parameters and the sum ignores
  // them.
  SkillUsingData scratch;
  for (int index = 0; index < PlayDataManager::SkillMaxCount; ++index)
    if (PlayDataManager::GetSkillItem(index) >= 0)
      HaveEquipSKillData(data, scratch, index, PlayDataManager::GetSkillLvItem(index));
  for (int index = 0; index < PlayDataManager::PetMaxCount; ++index)
    if (PlayDataManager::GetPetItem(index) >= 0) HaveEquipPetData(data, index, PlayDataManager::GetPetLvItem(index));
  return data;
}

std::string GameDataManager::PowerTypeName(POWERTYPE type) const {
  const int kind = static_cast<int>(type);
  // An enum can carry a number outside its enumerators, so the range is checked before the table
  // is indexed.
  if (kind < 0 || kind >= kPowerTypeCount) return {};
  const int msg = kPowerTypeNameMsg[static_cast<size_t>(kind)];
  return msg < 0 ? std::string() : RulesMsg(msg);
}

EquipItemDataPrint GameDataManager::EquipDataPrint(const EquipItemData& data) const {
  EquipItemDataPrint print;
  const std::string increase = RulesMsg(kIncreaseMsg);
  for (const P kind : kPrintOrder) {
    const double amount = data.GetData(kind);
    // Skipping here leaves out both columns at once, which keeps names and values on matching
    // lines.
    if (amount == 0.0) continue;
    print.Main += PowerTypeName(kind) + " " + increase + "\n";
    // The two plain amounts print as they are; the other kinds are fractions, so 5.5 becomes 550
    // and a percent sign.
    if (kind == P::BASEDAM_HERO) print.Data += tv::text::FormatDouble(amount) + "\n";
    else if (kind == P::BASEHP_HERO) print.Data += BigNumberText(amount) + "\n";
    else print.Data += tv::text::FormatDouble(amount * 100.0) + "%\n";
  }
  return print;
}

// The level is widened before multiplying, so a huge one cannot overflow an int. Level 7 costs
// 700.
double GameDataManager::GetEquipItemUpgradePrice(int level) const { return static_cast<double>(level) * 100.0; }

int GameDataManager::CalcStar(int data) const { return EquipRules::CalcStar(data); }

void GameDataManager::CreateDamageText(double damage, tv::GameObject* trans, float UpIndex, DMAGE_TEXT_TYPE CriType,
                                       bool Small) {
  tv::GameObject* number =
      tv::Templates::Instantiate(DamageMsg, tv::Vector3::zero(), tv::Quaternion::identity(), CanvasTrans.Get());
  if (!number) return;  // Instantiate has logged the missing template
  if (DamageText* text = number->GetComponent<DamageText>()) text->OnDamageText(damage, trans, UpIndex, CriType, Small);
}
