// The arena opponent: the generated snapshot's random ranges at their extremes, the damage roll
// from the snapshot's figures, its melee hits, and the strict turn order of its skills.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/battle/ArenaRules.h"
#include "game/battle/PlayerNetWork.h"
#include "tests/game/battle/ArenaOpponentWorld.h"

namespace {

// Checks the opponent's figures by replacing chance with scripted draws, and its melee and skill
// turn by calling them directly. The first two tests queue values in a ScriptedRandom, run the
// snapshot generator or the damage roll, and compare the result with hand-worked numbers. The
// queue must follow the code's order of draws, and the seeded source is put back before the script
// goes out of scope. The last two build an opponent on a started stage and call OnAttack or
// AutoSkillStep themselves.
class ArenaOpponentTest : public ArenaOpponentWorld {};

TEST_F(ArenaOpponentTest, GeneratedSnapshotRangesAtTheirExtremes) {
  Build(1);
  struct Case {
    int weaponSlot;
    bool intsAtTop;    // every integer draw at the top of its range, else at the bottom
    bool floatsAtTop;  // every factor likewise
    int weapon;
    int skin;
    int level;
    double hpFactor, damageFactor, chanceFactor;
  };
  // The drawn offset is added to the equipped slot and the sum does not go below 0: slot 26 gives
  // 23 or 27, while slot 0 with -3 stays at 0 and with 1 gives 1.
  const Case cases[] = {
      {26, false, false, 23, 0, 1, 0.6, 0.6, 0.5},
      {26, true, true, 27, 6, 3, 10.0, 3.0, 2.0},
      {0, false, false, 0, 0, 1, 0.6, 0.6, 0.5},
      {0, true, false, 1, 6, 3, 0.6, 0.6, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weaponSlot * 10 + (c.intsAtTop ? 1 : 0));
    data->SetEquipSlot(0, c.weaponSlot);
    data->SetEquipSlot(1, c.weaponSlot);
    // Taken after the equipment is set, because the generated figures are multiples of this hero's
    // own, and before the script is installed, so that it cannot use up scripted draws.
    const PVPINFO own = arena::OwnHeroSnapshot();
    tv::ScriptedRandom script;
    tv::Random::SetSource(&script);
    // Weapon and shield offsets in -3..1, the costume in 0..6, 50 swaps of two positions in
    // 0..18, four skill levels in 1..3.
    for (int i = 0; i < 2; ++i) script.PushInt(c.intsAtTop ? 1 : -3);
    script.PushInt(c.intsAtTop ? 6 : 0);
    // Both positions of each swap are equal, 0 with 0 or 18 with 18, so the shuffle leaves the
    // order as it was and the four skills still have to differ.
    for (int i = 0; i < 2 * 50; ++i) script.PushInt(c.intsAtTop ? 18 : 0);
    for (int i = 0; i < 4; ++i) script.PushInt(c.intsAtTop ? 3 : 1);
    // The order matters: first the hit point factor, then the damage factor, then six factors for
    // the chances and bonus shares. The speed has no draw and is copied unchanged.
    script.PushFloat(c.floatsAtTop ? 10.0f : 0.6f);
    script.PushFloat(c.floatsAtTop ? 3.0f : 0.6f);
    for (int i = 0; i < 6; ++i) script.PushFloat(c.floatsAtTop ? 2.0f : 0.5f);
    const PVPINFO info = arena::GeneratedSnapshot();
    // The source holds a pointer to the local `script`, so it must be replaced before this pass of
    // the loop ends.
    tv::Random::SetSource(&seeded);
    EXPECT_EQ(script.misses, 0) << "every draw was scripted";
    EXPECT_EQ(info.WeaponIndex, c.weapon);
    EXPECT_EQ(info.shiedIndex, c.weapon);
    EXPECT_EQ(info.skinIndex, c.skin);
    ASSERT_EQ(info.skid.size(), 4u);
    ASSERT_EQ(info.sklv.size(), 4u);
    for (std::uint8_t level : info.sklv) EXPECT_EQ(level, c.level);
    EXPECT_EQ(std::set<std::uint8_t>(info.skid.begin(), info.skid.end()).size(), 4u) << "four different skills";
    EXPECT_NEAR(info.myHp, own.myHp * c.hpFactor, 1e-6 * own.myHp);
    EXPECT_NEAR(info.TotalDamage, own.TotalDamage * c.damageFactor, 1e-6 * own.TotalDamage + 1e-9);
    EXPECT_NEAR(info.nCri, own.nCri * c.chanceFactor, 1e-9);
    EXPECT_NEAR(info.pdam, own.pdam * c.chanceFactor, 1e-9);
    EXPECT_EQ(info.TotalSpeed, own.TotalSpeed);
  }
}

TEST_F(ArenaOpponentTest, DamageRollKindsFollowTheSnapshotsChances) {
  Build(1);
  struct Case {
    std::vector<float> rolls;  // critical, [super-critical], piercing
    DMAGE_TEXT_TYPE kind;
    double damage;
  };
  // base 100, ndam 0.5, sdam 0.25, pdam 2; chances 0.5 each: a roll of 0.5 succeeds.
  const Case cases[] = {
      {{0.9f, 0.9f}, DMAGE_TEXT_TYPE::NORMAL, 100.0},
      {{0.9f, 0.5f}, DMAGE_TEXT_TYPE::PIERCE, 300.0},
      {{0.1f, 0.9f, 0.9f}, DMAGE_TEXT_TYPE::FIRSTCRI, 150.0},
      {{0.1f, 0.9f, 0.1f}, DMAGE_TEXT_TYPE::TWOCRI, 350.0},
      {{0.1f, 0.1f, 0.9f}, DMAGE_TEXT_TYPE::SUPERCRI, 175.0},
      {{0.1f, 0.1f, 0.1f}, DMAGE_TEXT_TYPE::SUPERCRI, 375.0},
  };
  PVPINFO info;
  info.TotalDamage = 100.0;
  // Bonuses are added to the base, not multiplied with each other. A critical with piercing gives
  // 100 x (1 + 0.5 + 2) = 350, and a super-critical with piercing gives 100 x (1 + 0.5 + 0.25 + 2)
  // = 375.
  info.nCri = info.sCri = info.pCri = 0.5;
  info.ndam = 0.5;
  info.sdam = 0.25;
  info.pdam = 2.0;
  PlayerNetWork& opponent = MakeOpponent(info);
  for (const Case& c : cases) {
    tv::ScriptedRandom script;
    for (float roll : c.rolls) script.PushFloat(roll);
    tv::Random::SetSource(&script);
    DMAGE_TEXT_TYPE kind;
    const double damage = opponent.GetTotalDamage(kind);
    tv::Random::SetSource(&seeded);
    EXPECT_EQ(kind, c.kind) << c.damage;
    EXPECT_DOUBLE_EQ(damage, c.damage);
    // Two draws when the critical roll fails and three when it succeeds. The super-critical roll
    // is not drawn and thrown away, which would shift every later draw.
    EXPECT_EQ(script.floatDraws, static_cast<int>(c.rolls.size())) << "no second roll without a critical hit";
  }
}

TEST_F(ArenaOpponentTest, MeleeStrikesUpToThreeHeroSideFightersAroundItsTarget) {
  Start(1);
  FreezeHero();
  // The hero stands near these dummies; without its tag it does not take one of the three strikes.
  HeroHealth().gameObject().SetTag("Untagged");
  PVPINFO info;
  info.TotalDamage = 10.0;
  info.nCri = info.sCri = info.pCri = 0.0;
  PlayerNetWork& opponent = MakeOpponent(info);
  tv::GameObject* aimed = Dummy({0.0f, 0.0f, 0.5f});
  tv::GameObject* twin = Dummy({0.0f, 0.0f, 0.5f});
  // This one is 0.8 from the target, so it takes the splash share: 10 x 0.3 = 3, leaving 997. The
  // fourth stands right on the target but was made last and comes too late for the limit of three.
  tv::GameObject* near = Dummy({0.0f, 0.0f, 1.3f});
  tv::GameObject* fourth = Dummy({0.0f, 0.0f, 0.5f});
  opponent.target = aimed->handle();
  opponent.OnAttack();
  EXPECT_DOUBLE_EQ(Health(aimed).GetCurrentHp(), 990.0);
  EXPECT_DOUBLE_EQ(Health(twin).GetCurrentHp(), 990.0) << "distance 0 is struck at full strength";
  EXPECT_DOUBLE_EQ(Health(near).GetCurrentHp(), 997.0) << "splash at 0.3";
  EXPECT_DOUBLE_EQ(Health(fourth).GetCurrentHp(), 1000.0) << "at most three per hit";
}

TEST_F(ArenaOpponentTest, AnEmptySlotStopsTheSkillTurnForTheRestOfTheDuel) {
  Start(1);
  FreezeHero();
  PVPINFO info;
  info.skid = {0, PlayerNetWork::kEmptySlot, 2, 3};
  info.sklv = {1, 1, 1, 1};
  PlayerNetWork& opponent = MakeOpponent(info);
  opponent.SetEnabled(false);  // no per-frame release; each step below starts from a free opponent
  for (int step = 0; step < 30; ++step) {
    // A cast sets StopAI and would block the following steps, so it is cleared before each one.
    opponent.StopAI = false;
    opponent.AutoSkillStep();
  }
  EXPECT_EQ(opponent.AutoSkillSlot(), 1) << "the turn waits at the empty slot";
  // A cast slot has a cooldown above 0. None here means slots 2 and 3 were not reached by skipping
  // the empty one.
  EXPECT_LE(opponent.skillcoolTimeArray[2], 0.0f);
  EXPECT_LE(opponent.skillcoolTimeArray[3], 0.0f);
}

}  // namespace
