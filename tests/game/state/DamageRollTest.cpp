// The damage roll with every draw scripted: which draws are made, in which order, and the hit
// kind and amount each outcome gives; and the pets' hit damage, which draws nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RulesFixture.h"
#include "platform/text/NumberText.h"

namespace {

using D = DMAGE_TEXT_TYPE;
using DamageRoll = RulesFixture;

// A new player: base 35, factor 1, buff factor 1, so a plain hit is 70; critical 0.53,
// super-critical extra 0.52, piercing 0.53; chances 0.051, 0.001, 0.051.
constexpr double kHit = 35.0 * (1.0 + 1.0);

struct RollCase {
  const char* name;
  std::vector<float> draws;
  D kind;
  double damage;
};

TEST_F(DamageRoll, KindMatrixAndDrawCount) {
  PlayDataManager& play = MakePlayData();
  const std::vector<RollCase> cases = {
      {"plain", {0.5f, 0.5f}, D::NORMAL, kHit},
      {"critical", {0.05f, 0.5f, 0.9f}, D::FIRSTCRI, kHit + kHit * 0.53},
      {"critical at the chance", {0.051f, 0.5f, 0.9f}, D::FIRSTCRI, kHit + kHit * 0.53},
      {"super-critical", {0.0f, 0.0009f, 0.9f}, D::SUPERCRI, kHit + kHit * (0.53 + 0.52)},
      // The draw is compared as a 64-bit value: 0.001f lies just above the chance 0.001.
      {"super-critical draw just above", {0.0f, 0.001f, 0.9f}, D::FIRSTCRI, kHit + kHit * 0.53},
      {"critical and piercing", {0.0f, 0.5f, 0.0f}, D::TWOCRI, kHit + kHit * 0.53 + kHit * 0.53},
      {"super-critical and piercing", {0.0f, 0.0f, 0.01f}, D::SUPERCRI, kHit + kHit * (0.53 + 0.52) + kHit * 0.53},
      {"piercing only", {0.9f, 0.051f}, D::PIERCE, kHit + kHit * 0.53},
      {"just above both chances", {0.0511f, 0.0511f}, D::NORMAL, kHit},
  };
  for (const RollCase& c : cases) {
    tv::ScriptedRandom script;
    tv::Random::SetSource(&script);
    for (float d : c.draws) script.PushFloat(d);
    D kind = D::HEAL;
    const double damage = play.GetTotalDamage(kind);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_DOUBLE_EQ(damage, c.damage) << c.name;
    EXPECT_EQ(script.floatDraws, static_cast<int>(c.draws.size())) << c.name;
    EXPECT_EQ(script.misses, 0) << c.name;
    EXPECT_EQ(script.intDraws, 0) << c.name;
  }
  tv::Random::SetSource(&random);
}

TEST_F(DamageRoll, CertainChancesSucceedAtTheTopDraw) {
  Store("GoldStateLevel2", 951);  // critical chance above 1
  Store("GoldStateLevel6", 1001); // super-critical chance above 1
  Store("GoldStateLevel4", 951);  // piercing chance above 1
  PlayDataManager& play = MakePlayData();
  random.PushFloat(1.0f);
  random.PushFloat(1.0f);
  random.PushFloat(1.0f);
  D kind = D::NORMAL;
  play.GetTotalDamage(kind);
  EXPECT_EQ(kind, D::SUPERCRI);
  EXPECT_EQ(random.floatDraws, 3);
}

// "At most the chance": with every chance exactly 0.5 (0.05 + 0.001 x 450, 0.001 x 500), a draw
// of exactly 0.5 succeeds and the next float above it fails. (The new player's 0.051 lies
// between two floats, so it cannot tell "at most" from "below".)
TEST_F(DamageRoll, DrawEqualToAnExactChanceSucceeds) {
  Store("GoldStateLevel2", 450);  // critical chance 0.5
  Store("GoldStateLevel6", 500);  // super-critical chance 0.5
  Store("GoldStateLevel4", 450);  // piercing chance 0.5
  PlayDataManager& play = MakePlayData();
  ASSERT_EQ(play.GetTotalState(POWERTYPE::CRIPER_HERO), 0.5);
  ASSERT_EQ(play.GetTotalState(POWERTYPE::SCRIPER_HERO), 0.5);
  ASSERT_EQ(play.GetTotalState(POWERTYPE::PENPER_HERO), 0.5);
  const float above = std::nextafter(0.5f, 1.0f);
  const struct {
    const char* name;
    std::vector<float> draws;
    D kind;
  } cases[] = {
      {"every draw at the chance", {0.5f, 0.5f, 0.5f}, D::SUPERCRI},
      {"critical at the chance only", {0.5f, above, above}, D::FIRSTCRI},
      {"piercing at the chance only", {above, 0.5f}, D::PIERCE},
      {"every draw just above", {above, above}, D::NORMAL},
  };
  for (const auto& c : cases) {
    tv::ScriptedRandom script;
    tv::Random::SetSource(&script);
    for (float d : c.draws) script.PushFloat(d);
    D kind = D::HEAL;
    play.GetTotalDamage(kind);
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(script.floatDraws, static_cast<int>(c.draws.size())) << c.name;
  }
  tv::Random::SetSource(&random);
}

TEST_F(DamageRoll, PowerBuffRaisesTheFactor) {
  Store("Buffs1", 10);
  PlayDataManager& play = MakePlayData();
  random.PushFloat(1.0f);
  random.PushFloat(1.0f);
  D kind = D::HEAL;
  EXPECT_DOUBLE_EQ(play.GetTotalDamage(kind), 35.0 * (1.0 + 5.0));
  EXPECT_EQ(kind, D::NORMAL);
}

struct PetCase {
  int index, level;
  double per;
};

TEST_F(DamageRoll, PetDamage) {
  PlayDataManager& play = MakePlayData();
  const std::vector<PetCase> cases = {
      {0, 1, 1 + 1 * 0.3 * 1},
      {11, 2, 12 + 12 * 0.3 * 2},
      {12, 2, (13 + 13 * 0.3 * 2) * 1.5},
      {16, 1, (17 + 17 * 0.3) * 2},
      {20, 1, (21 + 21 * 0.3) * 4},
      {24, 3, (25 + 25 * 0.3 * 3) * 8},
      {27, 1, (28 + 28 * 0.3) * 8},
  };
  for (const PetCase& c : cases) {
    Store("PetLv" + tv::text::FormatInt(c.index), c.level);
    EXPECT_DOUBLE_EQ(play.GetPetDamagePer(c.index), c.per) << c.index;
    D kind = D::HEAL;
    EXPECT_DOUBLE_EQ(play.GetPetTotalDamage(c.index, kind), 35 * 5 * c.per) << c.index;
    EXPECT_EQ(kind, D::NORMAL);
  }
  EXPECT_EQ(random.floatDraws + random.intDraws, 0);
}

}  // namespace
