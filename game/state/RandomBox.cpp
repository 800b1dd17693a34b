/*
 * Turns uniform rolls into item indexes for equipment, skills and pets. The lookup functions take
 * their rolls as arguments and draw nothing; the GameDataManager methods at the end make the draws
 * and combine band and pick. Equipment indexes start at 1, skill and pet indexes at 0, so the two
 * pick functions differ in range.
 */
#include "game/state/RandomBox.h"

#include "engine/core/Random.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"

namespace RandomBox {
namespace {

// One band of a ladder: rolls up to `lastRoll` (inclusive, rising through the row) give the
// band starting at `firstIndex`.
struct Band {
  // Bounds are cumulative, so a band's odds are the gap to the previous bound: {39, 13} after {9,
  // 17} covers 30 rolls, or 0.3 %.
  int lastRoll;
  int firstIndex;
};
constexpr int kMaxBands = 7;
struct Ladder {
  Band bands[kMaxBands];
  // Shorter ladders leave zero-filled bands behind, so the search must stop at this count.
  int count;
};

// Higher tiers also drop the lowest bands: tiers 2 and 3 start at index 5, tier 4 at 9.
constexpr Ladder kEquip[kTierCount] = {
    {{{9, 17}, {39, 13}, {949, 9}, {2999, 5}, {9999, 1}}, 5},
    {{{19, 17}, {169, 13}, {1499, 9}, {5999, 5}, {9999, 1}}, 5},
    {{{3, 21}, {39, 17}, {259, 13}, {2999, 9}, {9999, 5}}, 5},
    {{{7, 21}, {71, 17}, {319, 13}, {4999, 9}, {9999, 5}}, 5},
    {{{14, 21}, {179, 17}, {3999, 13}, {9999, 9}}, 4},
};

constexpr Ladder kSkill[kTierCount] = {
    {{{2, 16}, {19, 12}, {149, 8}, {2999, 4}, {9999, 0}}, 5},
    {{{4, 16}, {29, 12}, {249, 8}, {3999, 4}, {9999, 0}}, 5},
    {{{14, 16}, {49, 12}, {399, 8}, {4999, 4}, {9999, 0}}, 5},
    {{{24, 16}, {69, 12}, {699, 8}, {5999, 4}, {9999, 0}}, 5},
    {{{49, 16}, {149, 12}, {949, 8}, {7999, 4}, {9999, 0}}, 5},
};

// The band starts stay the same at each tier and only the bounds move: the top band grows from 2
// rolls to 50.
constexpr Ladder kPet[kTierCount] = {
    {{{1, 24}, {19, 20}, {49, 16}, {229, 12}, {1499, 8}, {4999, 4}, {9999, 0}}, 7},
    {{{5, 24}, {29, 20}, {99, 16}, {349, 12}, {2199, 8}, {4999, 4}, {9999, 0}}, 7},
    {{{14, 24}, {69, 20}, {199, 16}, {549, 12}, {2999, 8}, {5999, 4}, {9999, 0}}, 7},
    {{{24, 24}, {149, 20}, {299, 16}, {749, 12}, {3999, 8}, {6999, 4}, {9999, 0}}, 7},
    {{{49, 24}, {199, 20}, {399, 16}, {949, 12}, {4999, 8}, {7999, 4}, {9999, 0}}, 7},
};

int BandFirst(const Ladder (&ladders)[kTierCount], int tier, int r) {
  if (tier < 0) tier = 0;
  if (tier >= kTierCount) tier = kTierCount - 1;
  const Ladder& ladder = ladders[tier];
  // The first bound not below r wins, which is why the rows must rise. Skill tier 0 with r = 150
  // passes 2, 19 and 149, stops at 2999 and gives 4.
  for (int i = 0; i < ladder.count; ++i)
    if (r <= ladder.bands[i].lastRoll) return ladder.bands[i].firstIndex;
  // The random source never answers above 9999; the lowest band is the safe answer if it did.
  return ladder.bands[ladder.count - 1].firstIndex;
}

}  // namespace

int TierOfSpentGems(int spent) {
  // Tested from the top down, so the first match is the highest tier reached: 119999 is still tier
  // 0, 120000 is tier 1.
  if (spent > 799999) return 4;
  if (spent > 479999) return 3;
  if (spent > 359999) return 2;
  if (spent > 119999) return 1;
  return 0;
}

int EquipBandFirst(int tier, int r) { return BandFirst(kEquip, tier, r); }
int SkillBandFirst(int tier, int r) { return BandFirst(kSkill, tier, r); }
int PetBandFirst(int tier, int r) { return BandFirst(kPet, tier, r); }

int EquipPick(int p) {
  if (p < 10) return 4;
  if (p < 25) return 3;
  if (p < 40) return 2;
  return 1;
}

int ZeroPick(int p) {
  if (p < 25) return 3;
  if (p < 50) return 2;
  if (p < 75) return 1;
  return 0;
}

}  // namespace RandomBox

// The draws themselves: the band roll first, then the tier (a store read), then the pick roll.

int GameDataManager::GradeEquipItem() const { return RandomBox::TierOfSpentGems(PlayDataManager::GetAllSpendGem()); }

int GameDataManager::GetGradeState() const { return RandomBox::EquipPick(tv::Random::Range(0, 100)); }

int GameDataManager::GetGradeStateZero() const { return RandomBox::ZeroPick(tv::Random::Range(0, 100)); }

int GameDataManager::EquipItemOpen() const {
  const int r = tv::Random::Range(0, 10000);
  const int tier = GradeEquipItem();
  // The - 1 offsets a pick that starts at 1: roll 20 at tier 0 gives band 13, and a pick of 4
  // gives 13 - 1 + 4 = 16.
  return RandomBox::EquipBandFirst(tier, r) - 1 + GetGradeState();
}

int GameDataManager::SkillItemOpen() const {
  const int r = tv::Random::Range(0, 10000);
  const int tier = GradeEquipItem();
  // The pick starts at 0 here, so band 4 yields 4 to 7 without a correction.
  return RandomBox::SkillBandFirst(tier, r) + GetGradeStateZero();
}

int GameDataManager::PetItemOpen() const {
  const int r = tv::Random::Range(0, 10000);
  const int tier = GradeEquipItem();
  return RandomBox::PetBandFirst(tier, r) + GetGradeStateZero();
}
