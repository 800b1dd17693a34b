// Currencies, level and experience, stages and quests, energy and the daily counters, tickets.
#include <algorithm>
#include <limits>

#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PlayDataStore.h"
#include "game/state/SecurityPrefs.h"

using PlayDataStore::AddInt;
using PlayDataStore::AddIntSaturating;
using PlayDataStore::GuardedAddDouble;
using PlayDataStore::GuardedAddInt;
using PlayDataStore::GuardedDouble;
using PlayDataStore::GuardedInt;
using PlayDataStore::WrapAdd;
using PlayDataStore::WrapSub;

namespace {
// Reads and changes the account's counters straight in the store, each getter giving a default
// when its key is absent. Guarded writes compare a group's checksum before changing a value and
// return false on a mismatch. Where one action spans several groups, as in AddGem and
// AddGoldCloverExp, the groups are checked first, then the values are written and the sums
// renewed. AddExp, AddStageLevel and SetTodayData carry one change on into levels, achievements or
// daily clears. A value written with a plain set outside such a step must stay out of the summed
// groups, or the next guarded write would find a mismatch.
constexpr int kLevelUpMessage = 1084;
// Upper limit for the stored RewardSeond value, applied in AddRewardSeond.
constexpr int kRewardMinutesCap = 480;
}  // namespace

// ---- Gems and purchases ----

int PlayDataManager::GetGem() { return SecurityPrefs::GetInt("Gem", 0); }

// Positive values count towards AllGem, the rest towards AllSPGem as a positive amount. With 500
// gems, AddGem(-300) raises AllSPGem by 300 and leaves 200 gems. Zero takes the second branch and
// changes no total.
bool PlayDataManager::AddGem(int val) {
  // Both groups are checked before either is written, so the lifetime totals never move
  // without the gems. Both checks run, as each failure is its own report.
  const bool bookkeepingOk = IsGoodsIntDataAll(1);
  const bool gemsOk = IsGoodsIntDataAll(0);
  if (!bookkeepingOk || !gemsOk) return false;
  if (val > 0) {
    // Saturating, so a lifetime total stops at the int limit instead of wrapping to a negative
    // number.
    AddIntSaturating("AllGem", 0, val);
  } else {
    // The lowest int has no positive counterpart, so negating it would overflow; the highest int
    // is used in its place.
    AddIntSaturating("AllSPGem", 0, val == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -val);
  }
  // Each group's sum is renewed right after its value is written: AllGem and AllSPGem belong to
  // group 1, Gem to group 0.
  SetGoodsIntDataAll(1);
  AddIntSaturating("Gem", 0, val);
  SetGoodsIntDataAll(0);
  return true;
}

// A price equal to the balance is accepted and leaves 0 gems. Payment goes through AddGem with the
// negated price, so the spending total is kept there and must not be added again by the caller.
bool PlayDataManager::BuyGem(int price) {
  if (GetGem() < price) return false;
  return AddGem(WrapSub(0, price));
}

int PlayDataManager::GetAllGem() { return SecurityPrefs::GetInt("AllGem", 0); }
// Changes the lifetime total alone. AddGem already counts its own amount, so calling both for one
// grant would count it twice.
bool PlayDataManager::AddAllGem(int data) { return GuardedAddInt(1, "AllGem", 0, data); }
int PlayDataManager::GetAllSpendGem() { return SecurityPrefs::GetInt("AllSPGem", 0); }
bool PlayDataManager::AddAllSpendGem(int data) { return GuardedAddInt(1, "AllSPGem", 0, data); }
int PlayDataManager::GetCashBuy() { return SecurityPrefs::GetInt("cashbuy", 0); }
bool PlayDataManager::AddCashBuy(int data) { return GuardedAddInt(0, "cashbuy", 0, data); }
// The flag counts as set only when the stored value is exactly 77; another non-zero value reads as
// false.
bool PlayDataManager::GetGemDouble() { return SecurityPrefs::GetInt("GemDouble", 0) == 77; }
void PlayDataManager::SetGemDouble() { SecurityPrefs::SetInt("GemDouble", 77); }

// ---- Double-valued currencies ----

double PlayDataManager::GetGold() { return SecurityPrefs::GetDouble("Gold", 0.0); }
std::string PlayDataManager::GetGoldText() { return fDoubleToStringNumber(GetGold()); }
// The five guarded double currencies share one sum, so a mismatch caused by one of them also makes
// the others refuse.
bool PlayDataManager::AddGold(double val) { return GuardedAddDouble("Gold", val); }
double PlayDataManager::GetClover() { return SecurityPrefs::GetDouble("Clover", 0.0); }
std::string PlayDataManager::GetCloverText() { return fDoubleToStringNumber(GetClover()); }
bool PlayDataManager::AddClover(double val) { return GuardedAddDouble("Clover", val); }
double PlayDataManager::GetRevamp() { return SecurityPrefs::GetDouble("Revamp", 0.0); }
std::string PlayDataManager::GetRevampText() { return fDoubleToStringNumber(GetRevamp()); }
bool PlayDataManager::AddRevamp(double val) { return GuardedAddDouble("Revamp", val); }
double PlayDataManager::GetSkillPoint() { return SecurityPrefs::GetDouble("SKpoint", 0.0); }
std::string PlayDataManager::GetSkillPointText() { return fDoubleToStringNumber(GetSkillPoint()); }
bool PlayDataManager::AddSkillPoint(double val) { return GuardedAddDouble("SKpoint", val); }
double PlayDataManager::GetPetPoint() { return SecurityPrefs::GetDouble("Petpoint", 0.0); }
std::string PlayDataManager::GePetPointText() { return fDoubleToStringNumber(GetPetPoint()); }
bool PlayDataManager::AddPetPoint(double val) { return GuardedAddDouble("Petpoint", val); }
double PlayDataManager::GetRedGem() { return SecurityPrefs::GetDouble("RedGem", 0.0); }
std::string PlayDataManager::GetRedGemText() { return fDoubleToStringNumber(GetRedGem()); }
// Written without the guard, so there is no result to test and the shared sum of the double
// currencies is not renewed here.
void PlayDataManager::AddRedGem(double val) { SecurityPrefs::SetDouble("RedGem", GetRedGem() + val); }
void PlayDataManager::ClearRedGem() { SecurityPrefs::SetDouble("RedGem", 0.0); }

// Adds all three amounts or none. With Exp 90, a need of 100 and exp 30, the total of 120 means a
// level-up, so groups 0 and 1 must pass as well; afterwards Exp is 20. Without a level-up only the
// double group is checked.
bool PlayDataManager::AddGoldCloverExp(double gold, double clover, int exp) {
  if (!IsGoodsDoubleDataAll()) return false;
  // A level-up also writes the level (group 0) and the achievement counters (group 1): both
  // are checked before anything is written, so experience is never spent on a level the guard
  // would refuse and no level comes without its counter. Both checks run, as each failure is
  // its own report.
  const bool levelUp = WrapAdd(GetExp(), exp) >= GetMaxExp();
  if (levelUp) {
    const bool levelOk = IsGoodsIntDataAll(0);
    const bool countersOk = IsGoodsIntDataAll(1);
    if (!levelOk || !countersOk) return false;
  }
  // Plain sets are enough here because the group was checked above and its sum is renewed below.
  // Calling AddGold and AddClover instead would make two separate steps, each able to refuse
  // alone.
  SecurityPrefs::SetDouble("Gold", GetGold() + gold);
  SecurityPrefs::SetDouble("Clover", GetClover() + clover);
  // AddExp repeats the sum and comparison made for levelUp. Exp and the level must not change in
  // between, or it could reach a level-up whose groups were never checked.
  AddExp(exp);
  SetGoodsDoubleDataAll();
  return true;
}

// ---- Level and experience ----

int PlayDataManager::GetLevel() { return SecurityPrefs::GetInt("Level", 1); }
// The default passed here has to match the getter's: an absent Level reads as 1, so the first call
// stores 2.
bool PlayDataManager::AddLevel() { return GuardedAddInt(0, "Level", 1, 1); }
int PlayDataManager::GetExp() { return SecurityPrefs::GetInt("Exp", 1); }

// Reaching the need exactly is enough: with a need of 100, a total of 100 raises the level and
// leaves 0, while 99 is only stored.
void PlayDataManager::AddExp(int val) {
  // Read before AddLevel, so the amount subtracted below is the need of the level being completed,
  // not of the next one.
  const int maxExp = GetMaxExp();
  const int e = WrapAdd(GetExp(), val);
  if (e < maxExp) {
    SecurityPrefs::SetInt("Exp", e);
    return;
  }
  // One level per call; any surplus stays, even beyond the next level's need.
  SecurityPrefs::SetInt("Exp", WrapSub(e, maxExp));
  // The message is optional: without a live SystemMsgMgr the level still rises.
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(PlayDataStore::Msg(kLevelUpMessage));
  AddLevel();
  AddAchievements(0);
}

// ---- Stages and quests ----

int PlayDataManager::GetStageLevel() { return SecurityPrefs::GetInt("StageLelvel", 0); }
void PlayDataManager::SetStageLevel(int index) { SecurityPrefs::SetInt("StageLelvel", std::max(index, 0)); }

// Moves one stage on and, when that reaches the stored maximum, raises the maximum by one and
// counts achievement 1. With both at 7, both become 8; with stage 3 and maximum 7, only the stage
// moves, to 4.
void PlayDataManager::AddStageLevel() {
  const int stage = WrapAdd(GetStageLevel(), 1);
  SetStageLevel(stage);
  if (stage >= GetMaxStageLevel()) {
    AddMaxStageLevel();
    AddAchievements(1);
  }
}

// Never below 0: the stage director has no stage under 0 to start.
void PlayDataManager::DieStageLevel() {
  const int stage = GetStageLevel();
  SetStageLevel(stage > 1 ? stage - 1 : 0);
}
// Goes back nine stages, stopping at 0: 25 becomes 16, while 9 or less becomes 0.
void PlayDataManager::DownStageLevel() {
  const int stage = GetStageLevel();
  SetStageLevel(stage > 9 ? stage - 9 : 0);
}

int PlayDataManager::GetMaxStageLevel() { return SecurityPrefs::GetInt("StageMaxLv", 0); }
bool PlayDataManager::AddMaxStageLevel() { return GuardedAddInt(0, "StageMaxLv", 0, 1); }
int PlayDataManager::GetStageFlow() { return SecurityPrefs::GetInt("StageFw", 0); }

// The flow advances by one at most, whatever stage is passed. With a flow of 5, stage 4 changes
// nothing, and stages 5 and 9 both store 6. False therefore means only that the guard refused.
bool PlayDataManager::AddStageFlow(int stagelevel) {
  const int flow = GetStageFlow();
  // A replay of an earlier field stage changes nothing (and is no refusal).
  if (stagelevel < flow) return true;
  return GuardedInt(0, [&] { SecurityPrefs::SetInt("StageFw", WrapAdd(flow, 1)); });
}

int PlayDataManager::GetQuestId() { return SecurityPrefs::GetInt("QuestId", 0); }
bool PlayDataManager::AddQuest() { return GuardedAddInt(0, "QuestId", 0, 1); }
int PlayDataManager::GetSoulDunKill() { return SecurityPrefs::GetInt("SoulKill", 0); }
// A flag rather than a count: repeated calls leave it at 1.
void PlayDataManager::AddSoulDunKill() { SecurityPrefs::SetInt("SoulKill", 1); }

// ---- Energy, web-clock values, daily counters ----

int PlayDataManager::GetEnergy() { return SecurityPrefs::GetInt("Energy", 20); }

// No lower or upper bound is applied, so a caller that spends energy must check the balance first.
// From the default of 20, passing -5 stores 15.
bool PlayDataManager::SetEnergy(int data) {
  const int energy = GetEnergy();
  return GuardedInt(0, [&] { SecurityPrefs::SetInt("Energy", WrapAdd(energy, data)); });
}

// Replaces the stored energy instead of adding to it, under the same group 0 check.
bool PlayDataManager::SetEnergyDirect(int data) {
  return GuardedInt(0, [&] { SecurityPrefs::SetInt("Energy", data); });
}

int PlayDataManager::GetEnergySeond() { return SecurityPrefs::GetInt("EnergySeond", 0); }
void PlayDataManager::SetEnergySeond(int data) { SecurityPrefs::SetInt("EnergySeond", data); }
void PlayDataManager::AddEnergySeond(int data) { AddInt("EnergySeond", 0, data); }
// The text "null", not an empty string, is what callers get when no time has been stored.
std::string PlayDataManager::GetOldLoginTime() { return SecurityPrefs::GetString("OLD_LOGIN_TIME", "null"); }
void PlayDataManager::SetOldLoginTime(std::string_view timedata) {
  SecurityPrefs::SetString("OLD_LOGIN_TIME", timedata);
}

int PlayDataManager::GetTodayData() { return SecurityPrefs::GetInt("ToDayVal", 1); }

// Any different value counts as a new day, a lower one included, so going from 31 to 1 clears as
// well. An absent key reads as 1.
bool PlayDataManager::SetTodayData(int data) {
  if (data != GetTodayData()) {
    // The clears come before the day is stored. In the opposite order, a stop in between would
    // leave the new day stored, and the next call would see no change and skip them.
    DayMonsterKillClear();
    ShophaveDayClear();
  }
  return GuardedInt(0, [&] { SecurityPrefs::SetInt("ToDayVal", data); });
}

// Resets the day track of the mission pass together with the kill count, so it is more than a
// counter reset.
void PlayDataManager::DayMonsterKillClear() {
  ClearDayBattlePass();
  SecurityPrefs::SetInt("DayKill", 0);
}

// Only the upper side is limited: 470 plus 30 stores 480, not 500.
void PlayDataManager::AddRewardSeond(int data) {
  // Summed in 64 bits so a large span cannot wrap past the cap.
  const long long sum = static_cast<long long>(GetTimeRewardSeond()) + data;
  SecurityPrefs::SetInt("RewardSeond", static_cast<int>(std::min<long long>(sum, kRewardMinutesCap)));
}

int PlayDataManager::GetDayMonsterKill() { return SecurityPrefs::GetInt("DayKill", 0); }
void PlayDataManager::AddDayMonsterKill() { AddInt("DayKill", 0, 1); }
int PlayDataManager::GetTimeRewardSeond() { return SecurityPrefs::GetInt("RewardSeond", 0); }
void PlayDataManager::ClearRewardSeond() { SecurityPrefs::SetInt("RewardSeond", 0); }

// ---- Tickets ----

int PlayDataManager::GetSkipTicketCount() { return SecurityPrefs::GetInt("SkipTicket", 0); }
// Like the other two ticket kinds, this takes a negative amount to spend and sets no floor;
// callers check the count beforehand.
bool PlayDataManager::AddSkipTicketCount(int add) { return GuardedAddInt(0, "SkipTicket", 0, add); }
int PlayDataManager::GetDevilTicketCount() { return SecurityPrefs::GetInt("DevilTicket", 0); }
bool PlayDataManager::AddDevilTicketCount(int add) { return GuardedAddInt(0, "DevilTicket", 0, add); }
int PlayDataManager::GetPVPTicketCount() { return SecurityPrefs::GetInt("PVPTicket", 0); }
bool PlayDataManager::AddPVPTicketCount(int add) { return GuardedAddInt(0, "PVPTicket", 0, add); }
