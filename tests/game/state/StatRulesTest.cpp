// Hero totals over a scripted set of stored levels, the upgrade prices and previews at their
// level boundaries, the experience curve and the relic table's edges.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "game/state/StatRules.h"

namespace {

using P = POWERTYPE;

// Stored levels as a new player has them unless a test sets others; counts every read.
struct FakeStats {
  // Only levels that differ from a new player's need an entry. An entry of 0 counts as set, so it
  // overrides the default of 1 for g and rg.
  std::map<int, int> g, rg, r;
  std::map<P, double> e;
  double cb = 0.0;
  int reads = 0;
  // Looking with count first keeps a read from inserting a zero into the map, which would change
  // what the next read returns.
  int G(int n) { ++reads; return g.count(n) ? g[n] : 1; }
  int RG(int n) { ++reads; return rg.count(n) ? rg[n] : 1; }
  int R(int n) { ++reads; return r.count(n) ? r[n] : 0; }
  double E(P kind) { ++reads; return e.count(kind) ? e[kind] : 0.0; }
  double CB() { ++reads; return cb; }
};

TEST(StatRules, NewPlayerTotals) {
  // These are the fixed parts plus one level of each gold and red gem track, with no relics or
  // extras. BASEHP_HERO, for example, is 10 + 1000 + 10 + 1000 + 1 = 2021.
  const std::vector<std::pair<P, double>> cases = {
      {P::BASEDAM_HERO, 35},    {P::BASEDAMPER_HERO, 1}, {P::CRIDAM_HERO, 0.53}, {P::CRIPER_HERO, 0.051},
      {P::SCRIPER_HERO, 0.001}, {P::BASEHP_HERO, 2021},  {P::HPDEC_MONS, 0.99},  {P::HPDEC_BOSS, 0.99},
      {P::EXP_BONUS, 1.01},     {P::PENDAM_HERO, 0.53},  {P::PENPER_HERO, 0.051}, {P::SCRIDAM_HERO, 0.52},
      {P::ATKSPEED_HERO, 0.01}, {P::BASEHPPER_HERO, 1},  {P::CLOVER_ALL, 1},     {P::GOLD_ALL, 1},
      {P::CLOVER_MIMIC, 1},     {P::GOLD_MIMIC, 1},      {P::CLOVER_BOSS, 1},    {P::GOLD_BOSS, 1},
      {P::CLOVER_X10, 0},       {P::GOLD_X10, 0},
  };
  for (const auto& [kind, total] : cases) {
    FakeStats stats;
    EXPECT_DOUBLE_EQ(StatRules::TotalState(kind, stats), total) << static_cast<int>(kind);
  }
}

TEST(StatRules, KindsOutsideTheTableAreZeroAndReadNothing) {
  // Valid kinds run from 0 to 21, so -1 and 22 are the nearest values outside on either side.
  for (int kind : {-1, 22, 1000}) {
    FakeStats stats;
    EXPECT_EQ(StatRules::TotalState(static_cast<P>(kind), stats), 0.0);
    // No reads means the kind is rejected before any stored level is fetched.
    EXPECT_EQ(stats.reads, 0);
  }
}

TEST(StatRules, EveryTermCounts) {
  FakeStats stats;
  // The levels differ within each map, so a total that picked up the wrong index would miss its
  // expected value.
  stats.g = {{0, 4}, {1, 3}, {2, 7}, {7, 2}};
  stats.rg = {{0, 2}, {3, 5}, {5, 3}, {2, 11}};
  stats.r = {{0, 2}, {15, 1}, {2, 4}, {17, 1}, {8, 3}, {23, 2}, {13, 6}};
  stats.e = {{P::BASEDAM_HERO, 100}, {P::CRIDAM_HERO, 0.25}, {P::CLOVER_ALL, 0.5}, {P::GOLD_X10, 0.01}};
  stats.cb = 0.04;
  // The extra 100, a fixed 10, gold level 4 x 10 and red gem level 2 x 15.
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::BASEDAM_HERO, stats), 100 + 10 + 40 + 30);
  // A fixed 1, relic 0 at 2 x 0.5 and relic 15 at 1 x 5.
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::BASEDAMPER_HERO, stats), 1 + 1 + 5);
  // Gold level 3 x 0.02, a fixed 0.5, red gem level 5 x 0.01, relic 2 at 4 x 0.15, relic 17 at 1 x
  // 0.6, then the extra.
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::CRIDAM_HERO, stats), 0.06 + 0.5 + 0.05 + 0.6 + 0.6 + 0.25);
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::CRIPER_HERO, stats), 0.057);
  // The value of CB comes in here as 0.04, next to relic 8 at 3 x 0.3, a fixed 1, relic 23 at 2 x
  // 0.7 and the extra 0.5.
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::CLOVER_ALL, stats), 0.04 + 0.9 + 1 + 1.4 + 0.5);
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::GOLD_X10, stats), 0.03 + 0.01);
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::BASEHP_HERO, stats), 10 + 2000 + 10 + 3000 + 1);
  // Red gem level 11 adds 0.01 a level to a fixed 1.
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::EXP_BONUS, stats), 1.11);
}

TEST(StatRules, WeaknessTermCountsAtLeastOnePercent) {
  FakeStats stats;
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::HPDEC_MONS, stats), 0.99);  // no relics: 0.99, not 1
  stats.r = {{6, 2}};
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::HPDEC_BOSS, stats), 0.99);  // 0.004 is raised to 0.01
  // 5 x 0.002 + 1 x 0.005 = 0.015, which is above the floor and so is used unchanged.
  stats.r = {{6, 5}, {21, 1}};
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::HPDEC_BOSS, stats), 1 - 0.015);
  // Both relics are at their maximum levels: 100 x 0.002 + 500 x 0.005 = 2.7, so the total is
  // -1.7. Users of this total must expect negative values.
  stats.r = {{5, 100}, {20, 500}};
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::HPDEC_MONS, stats), 1 - 2.7);  // not bounded below
  stats.e = {{P::HPDEC_BOSS, 0.5}};
  // The relics still set belong to the other weakness kind, so the term is the extra 0.5 alone. It
  // counts towards the floor; with 0.01 subtracted separately the result would be 0.49.
  EXPECT_DOUBLE_EQ(StatRules::TotalState(P::HPDEC_BOSS, stats), 0.5);
}

TEST(StatRules, TotalsAreSummedLeftToRight) {
  // At 2^54 a double steps by 4, so every addition rounds (ties to even). Summed one term at a
  // time, e + 10 + gold + 10 + 1000 x RG(5) + 1 lands below where the grouped sum of the small
  // terms, added to e once, would land.
  constexpr double big = 18014398509481984.0;  // 2^54
  struct Case {
    int goldLevel;       // G(7)
    double leftToRight;  // the total added one term at a time
    double grouped;      // e + (the small terms summed first): what a regrouped sum gives
  };
  constexpr Case cases[] = {
      {0, big + 16, big + 20},      // 10 -> +8, 10 -> +16 (18 ties to 16), 1 -> +16
      {1, big + 1016, big + 1020},  // 10 -> +8, 1000 -> +1008, 10 -> +1016, 1 -> +1016
  };
  // 21 lies between the multiples 20 and 24 and rounds to 20. The second case works the same way:
  // 1021 rounds to 1020.
  static_assert(big + 21.0 == big + 20, "the grouped sum rounds once");
  for (const Case& c : cases) {
    FakeStats stats;
    stats.e = {{P::BASEHP_HERO, big}};
    stats.g = {{7, c.goldLevel}};
    // Without this entry the red gem level would default to 1 and add another 1000.
    stats.rg = {{5, 0}};
    const double total = StatRules::TotalState(P::BASEHP_HERO, stats);
    // The two candidate totals are neighbouring doubles. EXPECT_DOUBLE_EQ accepts a distance of
    // four such steps and would pass for either, so the comparison has to be exact.
    EXPECT_EQ(total, c.leftToRight) << "gold level " << c.goldLevel;
    EXPECT_NE(total, c.grouped) << "gold level " << c.goldLevel;
  }
}

struct PriceCase {
  int type;
  double level;
  double price;
};

TEST(StatRules, GoldUpgradePrices) {
  // A price is a square, multiplied from level 50 on by level x 0.02. That factor is exactly 1 at
  // level 50, so the price does not jump there; at level 100 it is 2, making type 2 cost 2 x 100 x
  // 100 = 20000. Type 9 has no named track but is still priced, as level squared.
  const std::vector<PriceCase> cases = {
      {0, 1, 1},           {0, 49, 49.0 * 49},      {0, 50, 2500},       {2, 100, 100 * 0.02 * 100 * 100},
      {3, 49, 98.0 * 98},  {4, 50, 50 * 0.02 * 100 * 100}, {5, 1, 30000.0 * 30000}, {6, 49, 30000.0 * 30000},
      {6, 50, 50 * 0.02 * 30000 * 30000}, {7, 10, 100},   {9, 3, 9},
  };
  for (const PriceCase& c : cases)
    EXPECT_EQ(StatRules::GoldStateUpPrice(c.type, c.level), c.price) << c.type << " at " << c.level;
}

TEST(StatRules, RedGemAndRelicPrices) {
  EXPECT_EQ(StatRules::RedGemStateUpPrice(7), 49);
  // The squared number is 30 x level: 900 at level 1, 1470 squared at 49. Level 50 brings in the
  // same level x 0.02 factor, so level 100 costs 2 x 3000 x 3000.
  const std::vector<std::pair<double, double>> relic = {
      {0, 0}, {1, 900}, {49, 1470.0 * 1470}, {50, 50 * 0.02 * 1500 * 1500}, {100, 100 * 0.02 * 3000 * 3000}};
  for (const auto& [level, price] : relic) EXPECT_EQ(StatRules::RelicsUpPrice(level), price) << level;
}

TEST(StatRules, Previews) {
  EXPECT_EQ(StatRules::GoldUpStateLevel(0, 3), 30);
  // A preview may include a fixed part as well as the level's share: here 0.5 + 3 x 0.02, and for
  // track 7 below 10 + 3 x 1000.
  EXPECT_DOUBLE_EQ(StatRules::GoldUpStateLevel(5, 3), 0.56);
  EXPECT_DOUBLE_EQ(StatRules::GoldUpStateLevel(4, 3), 0.053);
  EXPECT_DOUBLE_EQ(StatRules::GoldUpStateLevel(6, 3), 0.003);
  EXPECT_EQ(StatRules::GoldUpStateLevel(7, 3), 3010);
  // Track 8 is one past the last, and previews as 0 rather than failing.
  EXPECT_EQ(StatRules::GoldUpStateLevel(8, 3), 0);
  EXPECT_EQ(StatRules::RedGemUpStateLevel(0, 2), 30);
  EXPECT_DOUBLE_EQ(StatRules::RedGemUpStateLevel(3, 2), 0.02);
  // 2 x 1000 plus a fixed 1.
  EXPECT_EQ(StatRules::RedGemUpStateLevel(5, 2), 2001);
  EXPECT_EQ(StatRules::RedGemUpStateLevel(6, 2), 0);
  EXPECT_EQ(StatRules::RelicsStateLevel(15, 4), 20);
  // Relics run from 0 to 25, so this index and -1 are the nearest ones outside.
  EXPECT_EQ(StatRules::RelicsStateLevel(26, 4), 0);
  EXPECT_EQ(StatRules::RelicsStateLevel(-1, 4), 0);
}

TEST(StatRules, RelicTableEdges) {
  EXPECT_EQ(StatRules::RelicMaxLevel(13), 10);
  EXPECT_EQ(StatRules::RelicMaxLevel(14), 10);
  EXPECT_EQ(StatRules::RelicMaxLevel(5), 100);
  EXPECT_EQ(StatRules::RelicMaxLevel(6), 100);
  // Indices outside the table get the general cap of 500, so a cap alone does not prove that the
  // relic exists.
  EXPECT_EQ(StatRules::RelicMaxLevel(26), 500);
  EXPECT_EQ(StatRules::RelicMaxLevel(-1), 500);
  EXPECT_EQ(StatRules::RelicKind(0), P::BASEDAMPER_HERO);
  EXPECT_EQ(StatRules::RelicKind(14), P::CLOVER_X10);
  EXPECT_EQ(StatRules::RelicKind(25), P::CLOVER_BOSS);
  // The fallback kind is also the real kind of relics 8 and 23, so callers cannot recognise a bad
  // index by it.
  EXPECT_EQ(StatRules::RelicKind(26), P::CLOVER_ALL);
  EXPECT_EQ(StatRules::RelicKind(-5), P::CLOVER_ALL);
}

struct RelicRow {
  int relic;
  P kind;
  double perLevel;
  int cap;
};

// Every relic: its kind, coefficient and cap, and three more levels of it move its own total
// by three coefficients (down, for the weakness kinds) and no other total at all.
TEST(StatRules, EveryRelicMovesItsOwnTotalByItsCoefficient) {
  const std::vector<RelicRow> relics = {
      {0, P::BASEDAMPER_HERO, 0.5, 500}, {1, P::ATKSPEED_HERO, 0.02, 500}, {2, P::CRIDAM_HERO, 0.15, 500},
      {3, P::PENDAM_HERO, 0.15, 500},    {4, P::BASEHPPER_HERO, 0.5, 500}, {5, P::HPDEC_MONS, 0.002, 100},
      {6, P::HPDEC_BOSS, 0.002, 100},    {7, P::GOLD_ALL, 0.3, 500},       {8, P::CLOVER_ALL, 0.3, 500},
      {9, P::GOLD_BOSS, 0.3, 500},       {10, P::CLOVER_BOSS, 0.3, 500},   {11, P::GOLD_MIMIC, 0.3, 500},
      {12, P::CLOVER_MIMIC, 0.3, 500},   {13, P::GOLD_X10, 0.005, 10},     {14, P::CLOVER_X10, 0.005, 10},
      {15, P::BASEDAMPER_HERO, 5, 500},  {16, P::ATKSPEED_HERO, 0.1, 500}, {17, P::CRIDAM_HERO, 0.6, 500},
      {18, P::PENDAM_HERO, 0.6, 500},    {19, P::BASEHPPER_HERO, 5, 500},  {20, P::HPDEC_MONS, 0.005, 500},
      {21, P::HPDEC_BOSS, 0.005, 500},   {22, P::GOLD_ALL, 0.7, 500},      {23, P::CLOVER_ALL, 0.7, 500},
      {24, P::GOLD_BOSS, 0.7, 500},      {25, P::CLOVER_BOSS, 0.7, 500},
  };
  // From level 10 on, every weakness term is above the 0.01 floor, so the step shows in full.
  constexpr int kFrom = 10, kTo = 13;
  constexpr int kKindCount = 22;  // POWERTYPE 0 to 21
  for (const RelicRow& row : relics) {
    SCOPED_TRACE(row.relic);
    EXPECT_EQ(StatRules::RelicKind(row.relic), row.kind);
    EXPECT_EQ(StatRules::RelicMaxLevel(row.relic), row.cap);
    EXPECT_DOUBLE_EQ(StatRules::RelicsStateLevel(row.relic, 4), row.perLevel * 4);
    const bool weakness = row.kind == P::HPDEC_MONS || row.kind == P::HPDEC_BOSS;
    // Going through all kinds, not just the relic's own, catches a relic that is also added to a
    // total it does not belong to.
    for (int kind = 0; kind < kKindCount; ++kind) {
      FakeStats before, after;
      // One relic is set on each side and everything else stays at its default, so the fixed parts
      // cancel in the difference.
      before.r = {{row.relic, kFrom}};
      after.r = {{row.relic, kTo}};
      const double moved = StatRules::TotalState(static_cast<P>(kind), after) -
                           StatRules::TotalState(static_cast<P>(kind), before);
      // Relic 0 moves its total by 3 x 0.5 = 1.5; relic 21 moves its own by -3 x 0.005 = -0.015,
      // because weakness is subtracted from 1.
      const double expected = kind == static_cast<int>(row.kind) ? (weakness ? -1 : 1) * row.perLevel * (kTo - kFrom) : 0.0;
      // Subtracting two rounded totals leaves a small error even where 0 is expected, so the
      // tolerance is absolute.
      EXPECT_NEAR(moved, expected, 1e-9) << "kind " << kind;
    }
  }
}

TEST(StatRules, TrackNameMessages) {
  EXPECT_EQ(StatRules::GoldStateNameMsg(0), 1049);
  EXPECT_EQ(StatRules::GoldStateNameMsg(7), 1056);
  EXPECT_EQ(StatRules::GoldStateNameMsg(8), -1);
  // Unlike the gold ones, these numbers follow no sequence, so each track is checked.
  const std::vector<int> redGem = {1049, 581, 1057, 1050, 1052, 1056};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(StatRules::RedGemStateNameMsg(i), redGem[static_cast<size_t>(i)]);
  EXPECT_EQ(StatRules::RedGemStateNameMsg(6), -1);
  EXPECT_EQ(StatRules::RelicsNameMsg(25), 1083);
  EXPECT_EQ(StatRules::RelicsNameMsg(-1), -1);
}

TEST(StatRules, ExperienceCurveBoundaries) {
  // The need is level times a rate that changes at 10, 20, 30 and 40: 15, 25, 100, 150, then 200.
  // From 50 on it is 10 x level squared. Level 14654 gives 2147397160, which still fits an int;
  // 14655 would give 2147690250, so the result is held at INT_MAX.
  const std::vector<std::pair<int, int>> cases = {
      {-1, -15},  {0, 0},      {1, 15},      {9, 135},     {10, 250},    {19, 475},
      {20, 2000}, {29, 2900},  {30, 4500},   {39, 5850},   {40, 8000},   {49, 9800},
      {50, 25000}, {100, 100000}, {14654, 2147397160}, {14655, INT_MAX}, {INT_MAX, INT_MAX},
  };
  for (const auto& [level, need] : cases) EXPECT_EQ(StatRules::MaxExpForLevel(level), need) << level;
}

}  // namespace
