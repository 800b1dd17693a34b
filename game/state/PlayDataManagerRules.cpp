// PlayDataManager's rule operations: hero totals over the stored levels and the equipment sum,
// the damage roll, kill rewards, upgrade prices, big-number text and grades. Nothing here is
// cached or written: every total reads the stored levels afresh.
#include <cstdint>

#include "engine/core/Random.h"
#include "engine/ui/Text.h"
#include "game/state/BigNumberText.h"
#include "game/state/GameDataManager.h"
#include "game/state/Grades.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "game/state/RulesMsg.h"
#include "game/state/StatRules.h"

namespace {

using P = POWERTYPE;

// The stored levels and the equipment sum as the stat formulas ask for them.
struct StoredStats {
  // Only the equipment sum and the clover bonus come through this reference. The three level
  // readers are static calls on the store. The object must not outlive the manager it refers to.
  const PlayDataManager& pdm;
  int G(int n) const { return PlayDataManager::GoldStateLevel(n); }
  int RG(int n) const { return PlayDataManager::RedGemStateLevel(n); }
  int R(int n) const { return PlayDataManager::GetRelicsLevel(n); }
  double E(POWERTYPE kind) const { return pdm.BaseEquipItemState.GetData(kind); }
  double CB() const { return pdm.CloverBonus; }
};

// A roll succeeds when a uniform draw from 0 to 1 (both ends included) is at most the chance.
bool Roll(double chance) { return static_cast<double>(tv::Random::Range(0.0f, 1.0f)) <= chance; }

// The four stat kinds and the per-stage base that set one currency apart from another; Reward's
// arithmetic is shared.
struct RewardKinds {
  P all, boss, mimic, x10;
  int perStage;
};

// Coins at stage 3 start from a = 3 * 50 + 1 = 151; the + 1 keeps stage 0 from paying nothing.
// With an overall total of 2 the plain amount is 302. A boss total of 0.5 adds 10 * 151 * 0.5 =
// 755, giving 1057, or 10570 after a lucky x10 draw. The bonus builds on a, so the overall total
// does not scale it.
double Reward(PlayDataManager& pdm, std::uint8_t objtype, const RewardKinds& kinds) {
  // 64-bit, so a damaged stage level cannot wrap the base amount.
  const double a = static_cast<double>(static_cast<std::int64_t>(PlayDataManager::GetStageLevel()) * kinds.perStage + 1);
  double amount = pdm.GetTotalState(kinds.all) * a;
  if (objtype == 4) return amount;  // the plain amount: no bonus, no x10 draw
  if (objtype == 3) amount += 10.0 * a * pdm.GetTotalState(kinds.boss);
  else if (objtype == 2) amount += 3.0 * a * pdm.GetTotalState(kinds.mimic);
  // The x10 total is a fraction, so 0.05 wins on draws below 5. The strict comparison means a
  // total of 0 can't win, even on a draw of exactly 0.
  const float draw = tv::Random::Range(0.0f, 100.0f);
  if (draw < static_cast<float>(pdm.GetTotalState(kinds.x10)) * 100.0f) amount *= 10.0;
  return amount;
}

}  // namespace

// ---- equipment sum ----

void PlayDataManager::BaseEquipItemStateRefresh() {
  GameDataManager* gdm = GameDataManager::current.Get();
  // Without a manager the previous sum and the flag both stay as they were.
  if (!gdm) return;
  BaseEquipItemState = gdm->HaveEquipDataAll();
  // The first successful refresh only sets the flag; later ones update the power. The new sum has
  // to be in place by then, because the power calculation reads it through GetTotalState.
  if (Firstpowerprint)
    if (PowerManager* power = PowerManager::current.Get()) power->PowerUpdate();
  Firstpowerprint = true;
}

// ---- hero totals ----

double PlayDataManager::GetTotalState(POWERTYPE type) {
  StoredStats stats{*this};
  return StatRules::TotalState(type, stats);
}

double PlayDataManager::GetPlayerTotalHp() { return GetTotalState(P::BASEHP_HERO) * GetTotalState(P::BASEHPPER_HERO); }

// GetTotalDamage adds this to the damage factor rather than multiplying by it: with a factor of
// 0.5, a hit is 1.5 times the base without the buff and 5.5 times with it.
double PlayDataManager::GetBuffInfinitPower() { return GetShophave(3) || GetBuff(1) > 0 ? 5.0 : 1.0; }

// ---- hits ----

double PlayDataManager::GetTotalDamage(DMAGE_TEXT_TYPE& CriType) {
  const double base = GetTotalState(P::BASEDAM_HERO);
  const double factor = GetTotalState(P::BASEDAMPER_HERO);
  const double k = GetBuffInfinitPower();
  CriType = DMAGE_TEXT_TYPE::NORMAL;
  // Critical and piercing extras are both measured from this plain hit. Base 100, factor 0.5 and
  // no buff give 150.
  const double hit = base * (factor + k);
  double result = hit;
  if (Roll(GetTotalState(P::CRIPER_HERO))) {
    // The super-critical draw happens only after a successful critical one.
    const bool super = Roll(GetTotalState(P::SCRIPER_HERO));
    double c = GetTotalState(P::CRIDAM_HERO);
    if (super) {
      // The two bonuses add up before they are applied: 1.0 and 0.5 turn a hit of 150 into 150 +
      // 150 * 1.5 = 375.
      c = c + GetTotalState(P::SCRIDAM_HERO);
      CriType = DMAGE_TEXT_TYPE::SUPERCRI;
    } else {
      CriType = DMAGE_TEXT_TYPE::FIRSTCRI;
    }
    result = hit + hit * c;
  }
  if (Roll(GetTotalState(P::PENPER_HERO))) {
    // Piercing is drawn whether or not the hit was critical, and its extra comes from the plain
    // hit, so a critical does not enlarge it: 0.2 adds 30 to the 375 above.
    result = result + hit * GetTotalState(P::PENDAM_HERO);
    // A super-critical hit that also pierces keeps SUPERCRI; only the other two kinds change.
    if (CriType == DMAGE_TEXT_TYPE::FIRSTCRI) CriType = DMAGE_TEXT_TYPE::TWOCRI;
    else if (CriType == DMAGE_TEXT_TYPE::NORMAL) CriType = DMAGE_TEXT_TYPE::PIERCE;
  }
  return result;
}

double PlayDataManager::GetPetDamagePer(int petindex) {
  // Widened before the + 1 so that the largest int index cannot overflow.
  const std::int64_t p = static_cast<std::int64_t>(petindex) + 1;
  const double pd = static_cast<double>(p);
  // Index 12 with a GetPetLvItem of 2 gives p = 13, x = 13 + 13 * 0.3 * 2 = 20.8 and, in the 1.5
  // band, 31.2.
  const double x = pd + pd * 0.3 * GetPetLvItem(petindex);
  if (p <= 12) return x * 1.0;
  if (p <= 16) return x * 1.5;
  if (p <= 20) return x * 2.0;
  if (p <= 24) return x * 4.0;
  return x * 8.0;
}

double PlayDataManager::GetPetTotalDamage(int petindex, DMAGE_TEXT_TYPE& cri) {
  cri = DMAGE_TEXT_TYPE::NORMAL;
  // Pets use the hero's base damage without the damage factor, the buff or any critical or
  // piercing draw, which is why the kind stays NORMAL.
  return GetTotalState(P::BASEDAM_HERO) * 5.0 * GetPetDamagePer(petindex);
}

// ---- rewards and experience ----

double PlayDataManager::CoinReward(std::uint8_t objtype) {
  return Reward(*this, objtype, {P::GOLD_ALL, P::GOLD_BOSS, P::GOLD_MIMIC, P::GOLD_X10, 50});
}

double PlayDataManager::CloverReward(std::uint8_t objtype) {
  return Reward(*this, objtype, {P::CLOVER_ALL, P::CLOVER_BOSS, P::CLOVER_MIMIC, P::CLOVER_X10, 10});
}

int PlayDataManager::GetMaxExp() { return StatRules::MaxExpForLevel(GetLevel()); }

// ---- upgrade tracks ----

double PlayDataManager::GetGoldStateUpPrice(int type) {
  return StatRules::GoldStateUpPrice(type, static_cast<double>(GoldStateLevel(type)));
}

// The type only selects whose level is read; the price formula is the same for each red-gem track.
// Relic prices work likewise.
double PlayDataManager::GetRedGemStateUpPrice(int type) {
  return StatRules::RedGemStateUpPrice(static_cast<double>(RedGemStateLevel(type)));
}

double PlayDataManager::GetRelicsUpPrice(int type) {
  return StatRules::RelicsUpPrice(static_cast<double>(GetRelicsLevel(type)));
}

// The level is the caller's choice, so a value can be asked for without storing that level;
// GetGoldUpState passes the stored one.
double PlayDataManager::GetGoldUpStateLevel(int type, double level) const {
  return StatRules::GoldUpStateLevel(type, level);
}

double PlayDataManager::GetRedGemUpStateLevel(int type, double level) const {
  return StatRules::RedGemUpStateLevel(type, level);
}

double PlayDataManager::GetRelicsStateLevel(int type, double level) const {
  return StatRules::RelicsStateLevel(type, level);
}

double PlayDataManager::GetGoldUpState(int type) { return GetGoldUpStateLevel(type, GoldStateLevel(type)); }

double PlayDataManager::GetRedGemUpState(int type) { return GetRedGemUpStateLevel(type, RedGemStateLevel(type)); }

double PlayDataManager::GetTotaRelicsState(int type) { return GetRelicsStateLevel(type, GetRelicsLevel(type)); }

POWERTYPE PlayDataManager::GetRelicsState(int type) const { return StatRules::RelicKind(type); }

int PlayDataManager::GetRelicsStateMaxLevel(int type) const { return StatRules::RelicMaxLevel(type); }

std::string PlayDataManager::GetStateName(int type) const { return RulesMsg(StatRules::GoldStateNameMsg(type)); }

std::string PlayDataManager::GetRedGemStateName(int type) const {
  return RulesMsg(StatRules::RedGemStateNameMsg(type));
}

std::string PlayDataManager::GetRelicsName(int type) const { return RulesMsg(StatRules::RelicsNameMsg(type)); }

// ---- big-number text and grades ----

std::string PlayDataManager::fDoubleToStringNumber(double dNumber) const { return BigNumberText(dNumber); }

std::string PlayDataManager::GetGradeLevel(int index) const { return EquipGrade(index).letter; }

tv::Color PlayDataManager::GetGradeColor(int index) const { return EquipGrade(index).color; }

void PlayDataManager::GetSkillGradeTextSetting(int index, tv::Text* text) const {
  if (!text) return;
  // An index without a grade leaves the label's letter and colour untouched.
  if (const auto grade = SkillGrade(index)) {
    text->text = grade->letter;
    text->color = grade->color;
  }
}

void PlayDataManager::GetPetGradeTextSetting(int index, tv::Text* text) const {
  if (!text) return;
  if (const auto grade = PetGrade(index)) {
    text->text = grade->letter;
    text->color = grade->color;
  }
}
