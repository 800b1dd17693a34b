#pragma once
// The arena's fixed figures: the random ranges the generated opponent is drawn from, and the
// own-hero snapshot both the generated opponent and the ranking upload start from.
#include <cstdint>

#include "game/battle/PVPINFO.h"

namespace arena {

// Integer ranges: lower bound included, upper bound excluded (as the random source draws them).
struct IntRange {
  int min;
  int maxExclusive;
};
// Float ranges: both bounds included.
struct FloatRange {
  float min;
  float max;
};

inline constexpr IntRange kEquipOffset{-3, 2};   // added to the player's weapon and shield
inline constexpr IntRange kSkinDraw{0, 7};       // the generated opponent's costume
inline constexpr int kEquipIndexMin = 0;         // equipment indexes are clamped to 0..27
inline constexpr int kEquipIndexMax = 27;
inline constexpr int kSkillKinds = 20;           // skill ids 0..19, shuffled by swaps
inline constexpr int kSkillSwaps = 50;
inline constexpr IntRange kSkillSwapPosition{0, 19};
inline constexpr IntRange kSkillLevelDraw{1, 4};
inline constexpr FloatRange kHpFactor{0.6f, 10.0f};
inline constexpr FloatRange kDamageFactor{0.6f, 3.0f};
inline constexpr FloatRange kChanceFactor{0.5f, 2.0f};  // each chance and each damage factor
inline constexpr IntRange kNicknameDraw{1, 4999};       // a draw r picks entry r - 1


// The player's own hero as an arena snapshot: look, equipment, speed, hit points, damage
// figures and the four equipped skills with their levels (an empty slot is 255). No name and
// ranking 0: those come from the ranking server.
PVPINFO OwnHeroSnapshot();

// The generated opponent's snapshot: the own hero with random offsets and factors, drawn from
// the game's random source in a fixed order.
PVPINFO GeneratedSnapshot();

}  // namespace arena
