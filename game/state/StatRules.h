#pragma once
// The hero's totals and the three upgrade tracks (gold upgrades, red-gem upgrades, relics) as
// closed formulas. Every sum is formed left to right as written: the order is part of the
// result, since floating-point addition does not reassociate.
#include <cstdint>

#include "game/state/ItemData.h"

namespace StatRules {

inline constexpr int kGoldTrackCount = 8;
inline constexpr int kRedGemTrackCount = 6;
inline constexpr int kRelicCount = 26;

// Relics: the stat kind each raises, what one level adds, and the highest level.
POWERTYPE RelicKind(int type);       // CLOVER_ALL (0) outside 0..25
double RelicPerLevel(int type);      // 0 outside 0..25
int RelicMaxLevel(int type);         // 500 for every number not listed with another cap

// A track's contribution at a level, as the upgrade screens preview it.
double GoldUpStateLevel(int type, double level);
double RedGemUpStateLevel(int type, double level);
double RelicsStateLevel(int type, double level);

// The price of the next level, L being the track's stored level.
double GoldStateUpPrice(int type, double L);
double RedGemStateUpPrice(double L);
double RelicsUpPrice(double L);

// Experience needed for the next level at hero level L; worked in 64 bits and saturated to the
// 32-bit range, so a high level never wraps into a small or negative need.
int MaxExpForLevel(int L);

// Message numbers of the track names; -1 for a number outside the track.
int GoldStateNameMsg(int type);
int RedGemStateNameMsg(int type);
int RelicsNameMsg(int type);

// The total of one stat kind; 0 for a value outside the 22 kinds. `Source` answers the stored
// levels and the equipment sum: G(n) gold-upgrade level, RG(n) red-gem-upgrade level, R(n) relic
// level (ints), E(kind) the equipment sum and CB() the costume clover bonus (doubles). Each
// total reads only the levels it uses, each once.
template <class Source>
double TotalState(POWERTYPE type, Source& s) {
  using P = POWERTYPE;
  auto G = [&](int n) { return static_cast<double>(s.G(n)); };
  auto RG = [&](int n) { return static_cast<double>(s.RG(n)); };
  auto R = [&](int n) { return static_cast<double>(s.R(n)); };
  auto E = [&](P kind) { return s.E(kind); };
  // The weakness term counts at least 0.01, so a weakness total is at most 0.99; it is not
  // bounded below (high relic levels can take it under 0, which the combat power rewards).
  auto weakness = [](double w) {
    if (w < 0.01) w = 0.01;
    return 1.0 - w;
  };
  switch (type) {
    case P::CLOVER_ALL: {
      const double cb = s.CB();
      return cb + 0.3 * R(8) + 1.0 + 0.7 * R(23) + E(P::CLOVER_ALL);
    }
    case P::GOLD_ALL: return 0.3 * R(7) + 1.0 + 0.7 * R(22) + E(P::GOLD_ALL);
    case P::CLOVER_MIMIC: return 0.3 * R(12) + 1.0 + E(P::CLOVER_MIMIC);
    case P::GOLD_MIMIC: return 0.3 * R(11) + 1.0 + E(P::GOLD_MIMIC);
    case P::CLOVER_BOSS: return 0.3 * R(10) + 1.0 + 0.7 * R(25) + E(P::CLOVER_BOSS);
    case P::GOLD_BOSS: return 0.3 * R(9) + 1.0 + 0.7 * R(24) + E(P::GOLD_BOSS);
    case P::ATKSPEED_HERO: return 0.02 * R(1) + 0.1 * R(16) + 0.01 * RG(1) + E(P::ATKSPEED_HERO);
    case P::BASEDAM_HERO: {
      const double e = E(P::BASEDAM_HERO);
      return e + 10.0 + 10.0 * G(0) + 15.0 * RG(0);
    }
    case P::BASEDAMPER_HERO: {
      const double e = E(P::BASEDAMPER_HERO);
      return e + 1.0 + 0.5 * R(0) + 5.0 * R(15);
    }
    case P::CRIDAM_HERO:
      return 0.02 * G(1) + 0.5 + 0.01 * RG(3) + 0.15 * R(2) + 0.6 * R(17) + E(P::CRIDAM_HERO);
    case P::CRIPER_HERO: return 0.05 + 0.001 * G(2);
    case P::PENDAM_HERO:
      return 0.02 * G(3) + 0.5 + 0.01 * RG(4) + 0.15 * R(3) + 0.6 * R(18) + E(P::PENDAM_HERO);
    case P::PENPER_HERO: return 0.05 + 0.001 * G(4);
    case P::SCRIDAM_HERO: return 0.5 + 0.02 * G(5) + E(P::SCRIDAM_HERO);
    case P::SCRIPER_HERO: return 0.001 * G(6);
    case P::HPDEC_MONS: return weakness(0.002 * R(5) + 0.005 * R(20) + E(P::HPDEC_MONS));
    case P::HPDEC_BOSS: return weakness(0.002 * R(6) + 0.005 * R(21) + E(P::HPDEC_BOSS));
    case P::BASEHP_HERO: {
      const double e = E(P::BASEHP_HERO);
      const double gold = 1000.0 * G(7);
      return e + 10.0 + gold + 10.0 + 1000.0 * RG(5) + 1.0;
    }
    case P::BASEHPPER_HERO: {
      const double e = E(P::BASEHPPER_HERO);
      return e + 1.0 + 0.5 * R(4) + 5.0 * R(19);
    }
    case P::CLOVER_X10: return 0.005 * R(14) + E(P::CLOVER_X10);
    case P::GOLD_X10: return 0.005 * R(13) + E(P::GOLD_X10);
    case P::EXP_BONUS: return 0.01 * RG(2) + 1.0 + E(P::EXP_BONUS);
  }
  return 0.0;
}

}  // namespace StatRules
