// The random-box ladders counted over every pair of rolls (10,000 band rolls x 100 pick rolls)
// at each tier: each item's count must be its band's width times its pick share.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "game/state/RandomBox.h"

namespace {

// A band as the odds tables write it: rolls lo to hi give the four indexes from `first`.
struct Band {
  // Both ends are inclusive, so a band is hi - lo + 1 rolls wide. The bands of a tier must cover 0
  // to 9999 without gap or overlap, or the expected counts no longer add up.
  int first, lo, hi;
};
using Tier = std::vector<Band>;

// Equipment indexes start at 1. From tier 2 on the band starting at 1 is gone, and tier 4 also
// drops the one starting at 5.
const std::array<Tier, 5> kEquip = {{
    {{17, 0, 9}, {13, 10, 39}, {9, 40, 949}, {5, 950, 2999}, {1, 3000, 9999}},
    {{17, 0, 19}, {13, 20, 169}, {9, 170, 1499}, {5, 1500, 5999}, {1, 6000, 9999}},
    {{21, 0, 3}, {17, 4, 39}, {13, 40, 259}, {9, 260, 2999}, {5, 3000, 9999}},
    {{21, 0, 7}, {17, 8, 71}, {13, 72, 319}, {9, 320, 4999}, {5, 5000, 9999}},
    {{21, 0, 14}, {17, 15, 179}, {13, 180, 3999}, {9, 4000, 9999}},
}};
// Skill indexes start at 0 and end at 19. The same five bands appear in each tier; only their
// widths change.
const std::array<Tier, 5> kSkill = {{
    {{16, 0, 2}, {12, 3, 19}, {8, 20, 149}, {4, 150, 2999}, {0, 3000, 9999}},
    {{16, 0, 4}, {12, 5, 29}, {8, 30, 249}, {4, 250, 3999}, {0, 4000, 9999}},
    {{16, 0, 14}, {12, 15, 49}, {8, 50, 399}, {4, 400, 4999}, {0, 5000, 9999}},
    {{16, 0, 24}, {12, 25, 69}, {8, 70, 699}, {4, 700, 5999}, {0, 6000, 9999}},
    {{16, 0, 49}, {12, 50, 149}, {8, 150, 949}, {4, 950, 7999}, {0, 8000, 9999}},
}};
const std::array<Tier, 5> kPet = {{
    {{24, 0, 1}, {20, 2, 19}, {16, 20, 49}, {12, 50, 229}, {8, 230, 1499}, {4, 1500, 4999}, {0, 5000, 9999}},
    {{24, 0, 5}, {20, 6, 29}, {16, 30, 99}, {12, 100, 349}, {8, 350, 2199}, {4, 2200, 4999}, {0, 5000, 9999}},
    {{24, 0, 14}, {20, 15, 69}, {16, 70, 199}, {12, 200, 549}, {8, 550, 2999}, {4, 3000, 5999}, {0, 6000, 9999}},
    {{24, 0, 24}, {20, 25, 149}, {16, 150, 299}, {12, 300, 749}, {8, 750, 3999}, {4, 4000, 6999}, {0, 7000, 9999}},
    {{24, 0, 49}, {20, 50, 199}, {16, 200, 399}, {12, 400, 949}, {8, 950, 4999}, {4, 5000, 7999}, {0, 8000, 9999}},
}};

// Picks out of 100 for the four indexes of a band, lowest index first.
constexpr std::array<int, 4> kEquipShare = {60, 15, 15, 10};
constexpr std::array<int, 4> kZeroShare = {25, 25, 25, 25};

// The band 17, 0 to 9 is 10 rolls wide, so with the equipment shares index 17 is expected 600
// times, 18 and 19 150 times each, and 20 100 times.
std::map<int, long> Expected(const Tier& tier, const std::array<int, 4>& share) {
  std::map<int, long> counts;
  for (const Band& band : tier)
    for (int k = 0; k < 4; ++k) counts[band.first + k] += static_cast<long>(band.hi - band.lo + 1) * share[static_cast<size_t>(k)];
  return counts;
}

// Going through all 1,000,000 pairs instead of sampling makes the counts exact, so they can be
// compared for equality. An index outside the table adds a key of its own and fails the comparison
// too.
template <class Draw>
std::map<int, long> CountAll(Draw draw) {
  std::map<int, long> counts;
  for (int r = 0; r < 10000; ++r)
    for (int p = 0; p < 100; ++p) ++counts[draw(r, p)];
  return counts;
}

TEST(RandomBoxLadder, EquipmentCountsOverAllDraws) {
  for (int tier = 0; tier < 5; ++tier) {
    // EquipPick returns 1 to 4 while ZeroPick returns 0 to 3, so only the equipment sum subtracts
    // one to land on the band's first index.
    const auto counts =
        CountAll([tier](int r, int p) { return RandomBox::EquipBandFirst(tier, r) - 1 + RandomBox::EquipPick(p); });
    EXPECT_EQ(counts, Expected(kEquip[static_cast<size_t>(tier)], kEquipShare)) << "tier " << tier;
    for (const auto& [index, n] : counts) {
      EXPECT_GE(index, 1) << tier;
      EXPECT_LE(index, 24) << tier;
      if (tier >= 2) {
        EXPECT_GE(index, 5) << tier;
      }
      if (tier == 4) {
        EXPECT_GE(index, 9) << tier;
      }
    }
  }
}

TEST(RandomBoxLadder, SkillCountsOverAllDraws) {
  for (int tier = 0; tier < 5; ++tier) {
    const auto counts =
        CountAll([tier](int r, int p) { return RandomBox::SkillBandFirst(tier, r) + RandomBox::ZeroPick(p); });
    EXPECT_EQ(counts, Expected(kSkill[static_cast<size_t>(tier)], kZeroShare)) << "tier " << tier;
  }
}

TEST(RandomBoxLadder, PetCountsOverAllDraws) {
  for (int tier = 0; tier < 5; ++tier) {
    const auto counts =
        CountAll([tier](int r, int p) { return RandomBox::PetBandFirst(tier, r) + RandomBox::ZeroPick(p); });
    EXPECT_EQ(counts, Expected(kPet[static_cast<size_t>(tier)], kZeroShare)) << "tier " << tier;
  }
}

TEST(RandomBoxLadder, TierBoundaries) {
  // Each threshold is tested on both sides, since the tier changes on the exact amount. Negative
  // totals count as tier 0, and the top tier has no upper end.
  const std::vector<std::pair<int, int>> cases = {
      {-5, 0},     {0, 0},      {119999, 0}, {120000, 1}, {359999, 1}, {360000, 2},
      {479999, 2}, {480000, 3}, {799999, 3}, {800000, 4}, {2147483647, 4},
  };
  for (const auto& [spent, tier] : cases) EXPECT_EQ(RandomBox::TierOfSpentGems(spent), tier) << spent;
}

TEST(RandomBoxLadder, PickBoundaries) {
  // Each row holds the roll, the equipment pick and the zero-based pick. Low rolls give the high
  // picks: equipment changes at 10, 25 and 40, which yields the 60, 15, 15, 10 shares, and the
  // zero-based pick changes at 25, 50 and 75.
  const std::vector<std::array<int, 3>> cases = {
      {0, 4, 3}, {9, 4, 3}, {10, 3, 3}, {24, 3, 3}, {25, 2, 2}, {39, 2, 2},
      {40, 1, 2}, {49, 1, 2}, {50, 1, 1}, {74, 1, 1}, {75, 1, 0}, {99, 1, 0},
  };
  for (const auto& [p, equip, zero] : cases) {
    EXPECT_EQ(RandomBox::EquipPick(p), equip) << p;
    EXPECT_EQ(RandomBox::ZeroPick(p), zero) << p;
  }
}

}  // namespace
