/*
 * Builds the two hero snapshots an arena duel works from. OwnHeroSnapshot collects look,
 * equipment, stats and skills from PlayDataManager. GeneratedSnapshot takes the stats from it,
 * draws look, equipment and skills anew, and scales the figures last. Each Draw consumes the
 * shared random source, so moving one changes the results of those after it.
 */
#include "game/battle/ArenaRules.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

#include "engine/core/Random.h"
#include "game/state/ItemData.h"
#include "game/state/PlayDataManager.h"

namespace arena {
namespace {

constexpr std::uint8_t kEmptySkill = 255;
constexpr int kSkillSlots = 4;
constexpr float kSpeedBase = 2.0f;
constexpr double kSpeedPerPoint = 0.1;

// Keeps the lowest eight bits, so a negative index wraps instead of being rejected: -1 becomes
// 255.
std::uint8_t Low8(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

int Draw(IntRange range) { return tv::Random::Range(range.min, range.maxExclusive); }
double Draw(FloatRange range) { return tv::Random::Range(range.min, range.max); }

// Gives 0 without a current play state; the damage product and the chances then come out as 0 and
// the speed as the bare base of 2.
double State(POWERTYPE kind) {
  return PlayDataManager::current ? PlayDataManager::current->GetTotalState(kind) : 0.0;
}

}  // namespace

PVPINFO OwnHeroSnapshot() {
  PVPINFO info;
  info.skinIndex = Low8(PlayDataManager::GetCurrentSkinIndex());
  info.WeaponIndex = Low8(PlayDataManager::GetEquipSlot(0));
  info.shiedIndex = Low8(PlayDataManager::GetEquipSlot(1));
  // The term is rounded to single precision before the base is added, as the upload sends it.
  info.TotalSpeed = static_cast<float>(State(POWERTYPE::ATKSPEED_HERO) * kSpeedPerPoint) + kSpeedBase;
  info.myHp = PlayDataManager::current ? PlayDataManager::current->GetPlayerTotalHp() : info.myHp;
  info.TotalDamage = State(POWERTYPE::BASEDAM_HERO) * State(POWERTYPE::BASEDAMPER_HERO);
  info.nCri = State(POWERTYPE::CRIPER_HERO);
  info.sCri = State(POWERTYPE::SCRIPER_HERO);
  info.pCri = State(POWERTYPE::PENPER_HERO);
  info.ndam = State(POWERTYPE::CRIDAM_HERO);
  info.sdam = State(POWERTYPE::SCRIDAM_HERO);
  info.pdam = State(POWERTYPE::PENDAM_HERO);
  info.skid.clear();
  info.sklv.clear();
  for (int slot = 0; slot < kSkillSlots; ++slot) {
    const int skill = PlayDataManager::GetEquipSkill(slot);
    // Both lists get one entry per pass, so the same position in skid and sklv means the same
    // slot.
    info.skid.push_back(skill < 0 ? kEmptySkill : Low8(skill));
    info.sklv.push_back(Low8(PlayDataManager::GetSkillLvItem(skill)));
  }
  return info;
}

PVPINFO GeneratedSnapshot() {
  // Each offset is -3 to 1, as the upper bound is excluded. Weapon 26 with offset 1 gives 27;
  // weapon 1 with offset -3 gives -2, which the clamp lifts to 0.
  const int weaponOffset = Draw(kEquipOffset);
  const int shieldOffset = Draw(kEquipOffset);
  PVPINFO info;
  info.skinIndex = static_cast<std::uint8_t>(Draw(kSkinDraw));
  info.WeaponIndex = static_cast<std::uint8_t>(
      std::clamp(PlayDataManager::GetEquipSlot(0) + weaponOffset, kEquipIndexMin, kEquipIndexMax));
  info.shiedIndex = static_cast<std::uint8_t>(
      std::clamp(PlayDataManager::GetEquipSlot(1) + shieldOffset, kEquipIndexMin, kEquipIndexMax));

  const PVPINFO own = OwnHeroSnapshot();
  info.TotalSpeed = own.TotalSpeed;
  info.myHp = own.myHp;
  info.TotalDamage = own.TotalDamage;
  info.nCri = own.nCri;
  info.sCri = own.sCri;
  info.pCri = own.pCri;
  info.ndam = own.ndam;
  info.sdam = own.sdam;
  info.pdam = own.pdam;

  // Swapping entries of the list 0 to 19 only reorders it, so the four ids taken from its front
  // are distinct.
  std::array<int, kSkillKinds> skills{};
  std::iota(skills.begin(), skills.end(), 0);
  for (int swap = 0; swap < kSkillSwaps; ++swap) {
    const int a = Draw(kSkillSwapPosition);
    const int b = Draw(kSkillSwapPosition);
    std::swap(skills[static_cast<size_t>(a)], skills[static_cast<size_t>(b)]);
  }
  info.skid.clear();
  info.sklv.clear();
  for (int slot = 0; slot < kSkillSlots; ++slot) info.skid.push_back(static_cast<std::uint8_t>(skills[static_cast<size_t>(slot)]));
  for (int slot = 0; slot < kSkillSlots; ++slot) info.sklv.push_back(static_cast<std::uint8_t>(Draw(kSkillLevelDraw)));

  // Scaled on the copy, so the player's own figures stay as they are; 1000 hit points end up
  // between about 600 and 10000.
  info.myHp *= Draw(kHpFactor);
  info.TotalDamage *= Draw(kDamageFactor);
  for (double* figure : {&info.nCri, &info.sCri, &info.pCri, &info.ndam, &info.sdam, &info.pdam})
    *figure *= Draw(kChanceFactor);
  return info;
}

}  // namespace arena
