// Costumes, equipment, skills, pets, upgrade tracks, relics and achievements.
#include <array>

#include "game/state/PlayDataManager.h"
#include "game/state/PlayDataStore.h"
#include "game/state/PowerManager.h"
#include "game/state/SecurityPrefs.h"

using PlayDataStore::AddInt;
using PlayDataStore::EquipGroup;
using PlayDataStore::GuardedAddInt;
using PlayDataStore::GuardedInt;
using PlayDataStore::Key;

namespace {

// Stores what the player owns and how far it is upgraded, under keys built from a name, a type and
// an index. Counts of equipment, skills and pets start at -1 for not owned, so the first copy
// stores 0 and the number shown by the getter is copies beyond the first. Most changes run through
// the guard of the group that the item belongs to, while the "Non" variants skip it and rely on
// the caller to renew the sum. Costume, track and relic changes also refresh the values derived
// from them. Achievements keep a progress counter and a rewarded amount, and a reward is due when
// the gap reaches the type's step.
constexpr int kLegacySlotCount = 60;

// Does nothing without a live PowerManager, so the static upgrade methods also work where only the
// store exists.
void PowerUpdate() {
  if (PowerManager* power = PowerManager::current.Get()) power->PowerUpdate();
}

// One row per achievement type; the row's position in the table is the type number used in the
// store keys, so rows must not be reordered.
struct Achievement {
  // Index passed to PlayDataStore::Msg, which looks the text up in the current language.
  int message;
  // Also the amount added to the rewarded total when a reward is taken.
  int step;
};
// Type 0..12: name message and the counter growth that earns the next reward.
constexpr std::array<Achievement, 13> kAchievements{{{946, 1},
                                                     {1085, 1},
                                                     {1086, 500},
                                                     {1087, 20},
                                                     {1088, 20},
                                                     {1089, 10},
                                                     {1090, 20},
                                                     {1091, 10},
                                                     {1092, 5},
                                                     {1093, 10},
                                                     {1094, 10},
                                                     {1095, 10},
                                                     {1096, 10}}};
// Step for types outside the table. It is high rather than 0, because a step of 0 would make a
// reward due at once.
constexpr int kUnknownAchievementStep = 10000;

// Both bounds are tested before callers cast the index to size_t, where a negative number would
// become a huge one.
bool IsAchievement(int index) { return index >= 0 && index < static_cast<int>(kAchievements.size()); }

}  // namespace

// ---- Ad buffs and costumes ----

int PlayDataManager::GetBuff(int index) { return SecurityPrefs::GetInt(Key("Buffs", index), 0); }
void PlayDataManager::SetBuff(int index, int data) { SecurityPrefs::SetInt(Key("Buffs", index), data); }
int PlayDataManager::GetCurrentSkinIndex() { return SecurityPrefs::GetInt("SkinIndex", 0); }
void PlayDataManager::SetCurrentSkinIndex(int skin) { SecurityPrefs::SetInt("SkinIndex", skin); }
int PlayDataManager::GetSkinLv(int index) { return SecurityPrefs::GetInt(Key("SkinLv", index), 0); }

// Costs are not handled here; the method only raises the level, in group 2.
bool PlayDataManager::AddSkinLv(int index) {
  const bool written = GuardedAddInt(2, Key("SkinLv", index), 0, 1);
  // Recomputed from the stored levels rather than increased by a fixed amount, so the bonus
  // matches the store even if the guard refused the write.
  CloverBonusState();
  return written;
}

// ---- Equipment ----

int PlayDataManager::GetEquipSlot(int Type) { return SecurityPrefs::GetInt(Key("EquipSlot", Type), 1); }

// The refresh must follow the write, so that it works from the newly worn item. Whether the item
// is owned is not checked.
void PlayDataManager::SetEquipSlot(int Type, int data) {
  SecurityPrefs::SetInt(Key("EquipSlot", Type), data);
  BaseEquipItemStateRefresh();
}

// -1 means never owned and 0 means owned with no spare copy, so ownership tests compare with -1,
// not with 0.
int PlayDataManager::GetEquipItem(int Type, int index) { return SecurityPrefs::GetInt(Key("Item", Type, index), -1); }

// Stores an exact count. The type selects the checksum group, so equipment types are checked
// separately from each other.
bool PlayDataManager::SetEquipItem(int Type, int index, int data) {
  return GuardedInt(EquipGroup(Type), [&] { SecurityPrefs::SetInt(Key("Item", Type, index), data); });
}

// For an item not yet owned, -1 becomes 0, which is what unlocks it.
bool PlayDataManager::AddEquipItem(int Type, int index) {
  return SetEquipItem(Type, index, PlayDataStore::WrapAdd(GetEquipItem(Type, index), 1));
}

// Takes the five copies used up by a combination and does not add the result. Callers must make
// sure at least 5 are there: 7 becomes 2 and 5 becomes 0, still owned, but 4 would become -1,
// which reads as not owned.
bool PlayDataManager::CombEquipItem(int Type, int index) {
  return SetEquipItem(Type, index, PlayDataStore::WrapSub(GetEquipItem(Type, index), CombCount));
}

// Skips the check and the new sum on each item so that a batch pays for them once. Until the batch
// is closed the group's sum is out of date, so no guarded write to that group may come in between.
void PlayDataManager::AddEquipItemNon(int Type, int index) { AddInt(Key("Item", Type, index), -1, 1); }

// Reads 1 for an item that is not owned too, so a level says nothing about ownership.
int PlayDataManager::GetEquipItemLevel(int Type, int index) {
  return SecurityPrefs::GetInt(Key("ItemLv", Type, index), 1);
}
bool PlayDataManager::AddEquipItemLevel(int Type, int index) {
  return GuardedAddInt(EquipGroup(Type), Key("ItemLv", Type, index), 1, 1);
}

int PlayDataManager::GetUpgradeLevel(int Type, int index) {
  return SecurityPrefs::GetInt(Key("Upgrades", Type, index), 0);
}
void PlayDataManager::AddUpgradeLevel(int Type, int index) { AddInt(Key("Upgrades", Type, index), 0, 1); }

// The old gem draw treats the counts as item codes over 60 slots. The write goes through the
// type's guard so that it cannot leave the group's sum stale (which would suspend the player at
// the next guarded write).
bool PlayDataManager::FindEmptySlotAdd(int Type, int data) {
  // Takes the lowest slot holding exactly 0. A slot never written reads as -1 and does not count
  // as empty here.
  for (int i = 0; i < kLegacySlotCount; ++i)
    if (GetEquipItem(Type, i) == 0) return SetEquipItem(Type, i, data);
  // False means either that no slot was empty or, from the return above, that the guard refused
  // the write.
  return false;
}

// Uses the same test and range as FindEmptySlotAdd, so a result above 0 means that method will
// find a slot.
int PlayDataManager::GetEmptyItemSlotCheck(int Type) {
  int empty = 0;
  for (int i = 0; i < kLegacySlotCount; ++i)
    if (GetEquipItem(Type, i) == 0) ++empty;
  return empty;
}

// ---- Skills and pets ----

int PlayDataManager::GetEquipSkill(int index) { return SecurityPrefs::GetInt(Key("EQSkill", index), -1); }
void PlayDataManager::SetEquipSkill(int index, int skill) { SecurityPrefs::SetInt(Key("EQSkill", index), skill); }
int PlayDataManager::GetSkillItem(int index) { return SecurityPrefs::GetInt(Key("Skill", index), -1); }
// Follows the equipment rule: the first copy turns -1 into 0.
bool PlayDataManager::AddSkillItem(int index) { return GuardedAddInt(5, Key("Skill", index), -1, 1); }
// Takes a positive amount and negates it for the guarded add: with 6 stored, a data of 5 leaves 1.
// There is no floor, so callers check the count first.
bool PlayDataManager::DownSkillItem(int index, int data) {
  return GuardedAddInt(5, Key("Skill", index), -1, PlayDataStore::WrapSub(0, data));
}
// Leaves the sum of group 5 out of date; it must be renewed before the next guarded skill write.
void PlayDataManager::AddSkillItemNon(int index) { AddInt(Key("Skill", index), -1, 1); }
int PlayDataManager::GetSkillLvItem(int index) { return SecurityPrefs::GetInt(Key("SkillLv", index), 1); }
bool PlayDataManager::AddSkillLvItem(int index) { return GuardedAddInt(5, Key("SkillLv", index), 1, 1); }

int PlayDataManager::GetEquipPet(int index) { return SecurityPrefs::GetInt(Key("EQPet", index), -1); }
void PlayDataManager::SetEquipPet(int index, int skill) { SecurityPrefs::SetInt(Key("EQPet", index), skill); }
int PlayDataManager::GetPetItem(int index) { return SecurityPrefs::GetInt(Key("Pet", index), -1); }
bool PlayDataManager::AddPetItem(int index) { return GuardedAddInt(6, Key("Pet", index), -1, 1); }
// Works as DownSkillItem does, but on group 6: the amount is positive and the count is not
// checked.
bool PlayDataManager::DownPetItem(int index, int data) {
  return GuardedAddInt(6, Key("Pet", index), -1, PlayDataStore::WrapSub(0, data));
}
// The unguarded counterpart of AddPetItem, so group 6 needs its sum renewed afterwards.
void PlayDataManager::AddPetItemnon(int index) { AddInt(Key("Pet", index), -1, 1); }
int PlayDataManager::GetPetLvItem(int index) { return SecurityPrefs::GetInt(Key("PetLv", index), 1); }
bool PlayDataManager::AddPetLvItem(int index) { return GuardedAddInt(6, Key("PetLv", index), 1, 1); }

// ---- Upgrade tracks and relics ----

int PlayDataManager::GoldStateLevel(int type) { return SecurityPrefs::GetInt(Key("GoldStateLevel", type), 1); }

// The power is updated last so that it can take in the new level. The result returned is that of
// the level write alone, not of the achievement counter.
bool PlayDataManager::GoldStateLevelAdd(int type) {
  const bool written = GuardedAddInt(2, Key("GoldStateLevel", type), 1, 1);
  AddAchievements(3);
  PowerUpdate();
  return written;
}

int PlayDataManager::RedGemStateLevel(int type) {
  return SecurityPrefs::GetInt(Key("RedGemStateLevel", type), 1);
}

// Same order as GoldStateLevelAdd, but it counts towards achievement 4 instead of 3.
bool PlayDataManager::RedGemStateLevelAdd(int type) {
  const bool written = GuardedAddInt(2, Key("RedGemStateLevel", type), 1, 1);
  AddAchievements(4);
  PowerUpdate();
  return written;
}

int PlayDataManager::GetRelicsLevel(int type) { return SecurityPrefs::GetInt(Key("RelicsLevel", type), 0); }

// A refused write ends here, with no power update, as the level has not changed.
bool PlayDataManager::RelicsLevelAdd(int type) {
  if (!GuardedAddInt(3, Key("RelicsLevel", type), 0, 1)) return false;
  PowerUpdate();
  return true;
}

int PlayDataManager::GetRelicsCount(int type) { return SecurityPrefs::GetInt(Key("RelicsCount", type), 0); }
bool PlayDataManager::RelicsCountAdd(int type) { return GuardedAddInt(3, Key("RelicsCount", type), 0, 1); }
// Uses up one piece without checking that there is one; callers compare the count first.
bool PlayDataManager::RelicsCountMin(int type) { return GuardedAddInt(3, Key("RelicsCount", type), 0, -1); }

// ---- Achievements ----

int PlayDataManager::GetAchievements(int type) { return SecurityPrefs::GetInt(Key("AchievementsCn", type), 0); }
// Counters are in group 1, so an addition can be refused like any economy write. The increments of
// 10 and 50 below update the same counter in one guarded write.
bool PlayDataManager::AddAchievements(int type) { return GuardedAddInt(1, Key("AchievementsCn", type), 0, 1); }
bool PlayDataManager::AddAchievements10(int type) {
  return GuardedAddInt(1, Key("AchievementsCn", type), 0, 10);
}
bool PlayDataManager::AddAchievements50(int type) {
  return GuardedAddInt(1, Key("AchievementsCn", type), 0, 50);
}
// The amount of the counter already turned into rewards. It grows by the type's step with each
// reward taken.
int PlayDataManager::GetAchievCU(int type) { return SecurityPrefs::GetInt(Key("AchievCU", type), 0); }
bool PlayDataManager::AddAchievCU(int type, int Adddata) {
  return GuardedAddInt(1, Key("AchievCU", type), 0, Adddata);
}

int PlayDataManager::GetAchievementsUpCount(int index) {
  return IsAchievement(index) ? kAchievements[static_cast<size_t>(index)].step : kUnknownAchievementStep;
}

// Empty for a type outside the table, and also when no language manager is live.
std::string PlayDataManager::GetAchievementsName(int index) {
  if (!IsAchievement(index)) return {};
  return PlayDataStore::Msg(kAchievements[static_cast<size_t>(index)].message);
}

// Pays one step per call, so callers repeat it to collect several. For type 2, with a step of 500,
// a counter of 1200 and 500 rewarded leave 700: the call stores 1000 and returns true. The next
// finds only 200 and returns false.
bool PlayDataManager::GetAchievementsReward(int type) {
  const int step = GetAchievementsUpCount(type);
  // The difference in 64 bits: counters near the 32-bit limits must not wrap into a reward.
  const long long unrewarded = static_cast<long long>(GetAchievements(type)) - GetAchievCU(type);
  if (unrewarded < step) return false;
  // The rewarded amount is written before the caller grants anything, and a refused write returns
  // false, so no reward is given without being recorded.
  return AddAchievCU(type, step);
}
