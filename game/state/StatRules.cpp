/*
 * Holds the relic table and answers, for an upgrade track and a level, what the level is worth,
 * what the next one costs and which message names the track. Relic values come from one
 * bounds-checked lookup, while the gold and red-gem tracks use formulas picked by number. Nothing
 * here keeps changing state, so calls may come in any order.
 */
#include "game/state/StatRules.h"

#include <array>
#include <cstdint>
#include <limits>

namespace StatRules {
namespace {

struct Relic {
  POWERTYPE kind;
  double perLevel;
  int maxLevel;
};

using P = POWERTYPE;
// The index is the relic number, so entries can't be reordered. TotalState in the header writes
// the same per-level amounts out again, such as 0.5 * R(0) + 5.0 * R(15), so a change made in one
// place only would let the preview and the total drift apart.
constexpr std::array<Relic, kRelicCount> kRelics = {{
    {P::BASEDAMPER_HERO, 0.5, 500},  // 0 sword
    {P::ATKSPEED_HERO, 0.02, 500},   // 1 lightning
    {P::CRIDAM_HERO, 0.15, 500},     // 2 missile
    {P::PENDAM_HERO, 0.15, 500},     // 3 bone
    {P::BASEHPPER_HERO, 0.5, 500},   // 4 shield
    {P::HPDEC_MONS, 0.002, 100},     // 5 portion
    {P::HPDEC_BOSS, 0.002, 100},     // 6 poison
    {P::GOLD_ALL, 0.3, 500},         // 7 clover
    {P::CLOVER_ALL, 0.3, 500},       // 8 screw
    {P::GOLD_BOSS, 0.3, 500},        // 9 bomb
    {P::CLOVER_BOSS, 0.3, 500},      // 10 book
    {P::GOLD_MIMIC, 0.3, 500},       // 11 globe
    {P::CLOVER_MIMIC, 0.3, 500},     // 12 can
    {P::GOLD_X10, 0.005, 10},        // 13 goldbox
    {P::CLOVER_X10, 0.005, 10},      // 14 crown
    {P::BASEDAMPER_HERO, 5.0, 500},  // 15 canine
    {P::ATKSPEED_HERO, 0.1, 500},    // 16 jewelry
    {P::CRIDAM_HERO, 0.6, 500},      // 17 egg
    {P::PENDAM_HERO, 0.6, 500},      // 18 bag
    {P::BASEHPPER_HERO, 5.0, 500},   // 19 water rake
    {P::HPDEC_MONS, 0.005, 500},     // 20 Radar
    {P::HPDEC_BOSS, 0.005, 500},     // 21 hammer
    {P::GOLD_ALL, 0.7, 500},         // 22 Horseshoe
    {P::CLOVER_ALL, 0.7, 500},       // 23 clam
    {P::GOLD_BOSS, 0.7, 500},        // 24 key
    {P::CLOVER_BOSS, 0.7, 500},      // 25 land mine
}};

// Null for a number outside the table; each caller then supplies its own fallback.
const Relic* RelicOf(int type) {
  if (type < 0 || type >= kRelicCount) return nullptr;
  return &kRelics[static_cast<size_t>(type)];
}

// Four of these are also gold names: 1049, 1050, 1052 and 1056 belong to gold tracks 0, 1, 3 and
// 7.
constexpr std::array<int, kRedGemTrackCount> kRedGemNames = {1049, 581, 1057, 1050, 1052, 1056};

}  // namespace

POWERTYPE RelicKind(int type) {
  const Relic* r = RelicOf(type);
  return r ? r->kind : POWERTYPE::CLOVER_ALL;
}

double RelicPerLevel(int type) {
  const Relic* r = RelicOf(type);
  return r ? r->perLevel : 0.0;
}

int RelicMaxLevel(int type) {
  const Relic* r = RelicOf(type);
  return r ? r->maxLevel : 500;
}

double GoldUpStateLevel(int type, double level) {
  switch (type) {
    case 0: return 10.0 * level;
    case 1:
    case 3:
    // The base of the total is included, so level 0 shows 0.5 and level 10 shows 0.7.
    case 5: return 0.5 + 0.02 * level;
    case 2:
    case 4: return 0.05 + 0.001 * level;
    case 6: return 0.001 * level;
    case 7: return 10.0 + 1000.0 * level;
    default: return 0.0;
  }
}

double RedGemUpStateLevel(int type, double level) {
  switch (type) {
    case 0: return 15.0 * level;
    case 1:
    case 2:
    case 3:
    case 4: return 0.01 * level;
    case 5: return 1.0 + 1000.0 * level;
    default: return 0.0;
  }
}

double RelicsStateLevel(int type, double level) { return RelicPerLevel(type) * level; }

double GoldStateUpPrice(int type, double L) {
  double b = L;
  if (type == 3 || type == 4) b = 2.0 * L;
  if (type == 5 || type == 6) b = 30000.0;
  // L * 0.02 is 1 at L = 50, so the price has no jump there: on track 0, level 49 costs 2401, 50
  // costs 2500 and 100 costs 20000.
  if (L < 50.0) return b * b;
  return L * 0.02 * b * b;
}

double RedGemStateUpPrice(double L) { return L * L; }

double RelicsUpPrice(double L) {
  if (L < 50.0) return (L * 30.0) * (L * 30.0);
  return L * 0.02 * (L * 30.0) * (L * 30.0);
}

int MaxExpForLevel(int L) {
  const std::int64_t level = L;
  std::int64_t need;
  if (level < 10) need = 15 * level;
  else if (level < 20) need = 25 * level;
  else if (level < 30) need = 100 * level;
  else if (level < 40) need = 150 * level;
  else if (level < 50) need = 200 * level;
  else {
    const std::int64_t square = level * level;  // at most about 4.6e18: fits
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    // Compared before multiplying, since ten times a huge square would overflow even 64 bits.
    // Level 14654 still gives 2147397160; 14655 saturates.
    need = square > kMax / 10 ? kMax : 10 * square;
  }
  if (need > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  // Reached by very negative levels, which fall into the first band.
  if (need < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<int>(need);
}

int GoldStateNameMsg(int type) { return type >= 0 && type < kGoldTrackCount ? 1049 + type : -1; }

int RedGemStateNameMsg(int type) {
  return type >= 0 && type < kRedGemTrackCount ? kRedGemNames[static_cast<size_t>(type)] : -1;
}

int RelicsNameMsg(int type) { return type >= 0 && type < kRelicCount ? 1058 + type : -1; }

}  // namespace StatRules
