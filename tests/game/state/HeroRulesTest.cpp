// Hero totals, prices, experience and kill rewards read from the stored progress, with the
// x10 reward draws scripted.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "RulesFixture.h"
#include "base/Log.h"
#include "engine/ui/Text.h"

namespace {

using P = POWERTYPE;
using HeroRules = RulesFixture;

// Only the play data exists, so no equipment is in these totals. An empty store does not mean all
// zeros: upgrade tracks start at level 1, and health is 1000 + 1000 from two tracks plus the fixed
// 10 + 10 + 1.
TEST_F(HeroRules, NewPlayerTotalsFromAnEmptyStore) {
  PlayDataManager& play = MakePlayData();
  const std::vector<std::pair<P, double>> cases = {
      {P::BASEDAM_HERO, 35}, {P::BASEDAMPER_HERO, 1}, {P::CRIDAM_HERO, 0.53}, {P::CRIPER_HERO, 0.051},
      {P::SCRIPER_HERO, 0.001}, {P::BASEHP_HERO, 2021}, {P::HPDEC_MONS, 0.99}, {P::EXP_BONUS, 1.01},
  };
  for (const auto& [kind, total] : cases) EXPECT_DOUBLE_EQ(play.GetTotalState(kind), total) << static_cast<int>(kind);
  // The valid kinds are 0 to 21. Both neighbours read as 0 instead of reaching past a table.
  EXPECT_EQ(play.GetTotalState(static_cast<P>(22)), 0.0);
  EXPECT_EQ(play.GetTotalState(static_cast<P>(-1)), 0.0);
  EXPECT_EQ(play.GetPlayerTotalHp(), 2021.0);
  EXPECT_EQ(play.GetMaxExp(), 15);
}

// Each total mixes several stored sources, and each source has a different level here, so a source
// read from the wrong key changes the result.
TEST_F(HeroRules, StoredLevelsRelicsAndCostumesCount) {
  Store("GoldStateLevel0", 5);
  Store("RedGemStateLevel0", 3);
  Store("RelicsLevel15", 2);
  Store("RelicsLevel8", 10);
  Store("SkinLv0", 2);
  Store("SkinLv3", 1);
  Store("SkinLv4", 9);  // only costumes 0 to 3 add to the clover bonus
  Store("GoldStateLevel7", 4);
  Store("RedGemStateLevel5", 2);
  PlayDataManager& play = MakePlayData();
  // A fixed 10, gold track 0 at 5 x 10 and red gem track 0 at 3 x 15.
  EXPECT_DOUBLE_EQ(play.GetTotalState(P::BASEDAM_HERO), 10 + 50 + 45);
  EXPECT_DOUBLE_EQ(play.GetTotalState(P::BASEDAMPER_HERO), 1 + 10);
  // Costume levels add 0.01 each: 2 + 1 levels give 0.03. Relic 8 gives 10 x 0.3 = 3, and 1 is the
  // base. Counting costume 4 would give 4.12.
  EXPECT_DOUBLE_EQ(play.GetTotalState(P::CLOVER_ALL), 0.03 + 3 + 1);
  // Gold track 7 gives 4 x 1000 and red gem track 5 gives 2 x 1000; the 10, 10 and 1 do not grow
  // with a level.
  EXPECT_DOUBLE_EQ(play.GetPlayerTotalHp(), 10 + 4000 + 10 + 2000 + 1);
  EXPECT_DOUBLE_EQ(play.GetGoldUpState(0), 50);
  EXPECT_DOUBLE_EQ(play.GetRedGemUpState(5), 2001);
  EXPECT_DOUBLE_EQ(play.GetTotaRelicsState(15), 10);
  EXPECT_EQ(play.GetRelicsState(15), P::BASEDAMPER_HERO);
}

TEST_F(HeroRules, PricesAtTheirLevelBoundaries) {
  Store("GoldStateLevel0", 50);
  Store("GoldStateLevel3", 49);
  Store("RedGemStateLevel2", 12);
  Store("RelicsLevel4", 50);
  PlayDataManager& play = MakePlayData();
  EXPECT_EQ(play.GetGoldStateUpPrice(0), 2500.0);
  EXPECT_EQ(play.GetGoldStateUpPrice(3), 98.0 * 98.0);
  EXPECT_EQ(play.GetGoldStateUpPrice(5), 30000.0 * 30000.0);  // level 1 by default
  EXPECT_EQ(play.GetRedGemStateUpPrice(2), 144.0);
  // 50 x 0.02 is exactly one full step, so the price is 1500 x 1500 = 2,250,000.
  EXPECT_EQ(play.GetRelicsUpPrice(4), 50 * 0.02 * 1500.0 * 1500.0);
  // Relics start at level 0, unlike the gold tracks, so the price starts at 0 too.
  EXPECT_EQ(play.GetRelicsUpPrice(5), 0.0);  // never raised
  EXPECT_EQ(play.GetRelicsStateMaxLevel(13), 10);
}

TEST_F(HeroRules, ExperienceNeedOfTheStoredLevel) {
  PlayDataManager& play = MakePlayData();
  // The need is the level times a factor that changes with the level: 15 at level 9, 25 at 10, 200
  // at 49 and 500 at 50. At level 20000 the result stops at the largest 32-bit int instead of
  // wrapping.
  const std::vector<std::pair<int, int>> cases = {{9, 135}, {10, 250}, {49, 9800}, {50, 25000}, {20000, 2147483647}};
  for (const auto& [level, need] : cases) {
    // Written after the play data was made: the level is read again on each call and not kept from
    // the start.
    Store("Level", level);
    EXPECT_EQ(play.GetMaxExp(), need) << level;
  }
}

TEST_F(HeroRules, PowerBuffFactor) {
  PlayDataManager& play = MakePlayData();
  EXPECT_EQ(play.GetBuffInfinitPower(), 1.0);
  Store("Buffs1", 30);
  // Any time left gives the full factor of 5; it does not grow with the stored amount, as
  // PowerBuffRaisesTheFactor gets the same 5 from 10.
  EXPECT_EQ(play.GetBuffInfinitPower(), 5.0);
  Store("Buffs1", 0);
  Store("Buffs0", 30);  // the attack-speed buff is not the power buff
  EXPECT_EQ(play.GetBuffInfinitPower(), 1.0);
  PlayDataManager::SetShophave(3);
  // The power buff has run out at this point, so the factor comes from the shop value alone.
  EXPECT_EQ(play.GetBuffInfinitPower(), 5.0);
}

struct RewardCase {
  std::uint8_t objtype;
  float draw;  // the x10 draw (0 to 100), when one is made
  double gold, clover;
  int draws;   // float draws per reward
};

// An elite (kind 2) adds 3 times the base and a boss (kind 3) 10 times, each with its own relic
// factor: boss gold is 101 + 10 x 101 x 1.3 = 1414. The costume factor 1.01 applies to the plain
// clover part only, so elite clover is 21.21 + 100.8 = 122.01.
TEST_F(HeroRules, RewardFactorsByObjectKind) {
  Store("StageLelvel", 2);     // gold base 101, clover base 21
  Store("RelicsLevel9", 1);    // boss gold 1.3
  Store("RelicsLevel12", 2);   // elite clover 1.6
  Store("RelicsLevel13", 10);  // 10x gold chance 0.05
  Store("SkinLv0", 1);         // clover factor 1.01
  PlayDataManager& play = MakePlayData();
  const std::vector<RewardCase> cases = {
      {1, 50.0f, 101, 21 * 1.01, 1},
      {2, 50.0f, 101 + 3 * 101.0, 21 * 1.01 + 3 * 21 * 1.6, 1},
      {3, 50.0f, 101 + 10 * 101 * 1.3, 21 * 1.01 + 10 * 21.0, 1},
      {4, 0.0f, 101, 21 * 1.01, 0},  // the plain amount draws nothing and is never multiplied
      {0, 50.0f, 101, 21 * 1.01, 1},
      {1, 4.99f, 1010, 21 * 1.01, 1},  // below 0.05 x 100: gold x10; clover has no chance
      {3, 0.0f, (101 + 10 * 101 * 1.3) * 10, 21 * 1.01 + 10 * 21.0, 1},
      {1, 5.5f, 101, 21 * 1.01, 1},
  };
  for (const RewardCase& c : cases) {
    tv::ScriptedRandom script;
    tv::Random::SetSource(&script);
    script.PushFloat(c.draw);
    // One draw for the gold call and one for the clover call. Clover makes its draw too although
    // its chance is 0, which is why the count doubles below.
    script.PushFloat(c.draw);
    const double gold = play.CoinReward(c.objtype);
    EXPECT_EQ(script.floatDraws, c.draws) << int(c.objtype);
    const double clover = play.CloverReward(c.objtype);
    EXPECT_EQ(script.floatDraws, 2 * c.draws) << int(c.objtype);
    EXPECT_DOUBLE_EQ(gold, c.gold) << int(c.objtype) << " draw " << c.draw;
    EXPECT_DOUBLE_EQ(clover, c.clover) << int(c.objtype) << " draw " << c.draw;
    EXPECT_EQ(script.intDraws, 0);
  }
  // The last script ended with its loop pass, so the fixture's own source must be back in place
  // before anything draws again.
  tv::Random::SetSource(&random);
}

// With no stage stored the base is 0 x 50 + 1 = 1, so the result is the gold factor alone: relic 7
// at level 3 gives 0.9 on top of 1.
TEST_F(HeroRules, PlainRewardAtStageZeroIsTheFactorItself) {
  Store("RelicsLevel7", 3);
  PlayDataManager& play = MakePlayData();
  EXPECT_DOUBLE_EQ(play.CoinReward(4), 0.3 * 3 + 1);
  EXPECT_EQ(random.floatDraws, 0);
}

// This draw must be below the chance, unlike the critical and piercing draws, which also succeed
// when equal to it. With "at most", a draw of 0 would multiply the reward without any relic.
TEST_F(HeroRules, ZeroChanceNeverMultiplies) {
  PlayDataManager& play = MakePlayData();
  random.PushFloat(0.0f);
  EXPECT_EQ(play.CoinReward(1), 1.0);  // 0 < 0 fails
  EXPECT_EQ(random.floatDraws, 1) << "the x10 draw is made, and at 0 it loses to a zero chance";
  EXPECT_EQ(random.misses, 0);
}

TEST_F(HeroRules, DamagedStageLevelDoesNotWrapTheBase) {
  Store("StageLelvel", 2147483647);
  PlayDataManager& play = MakePlayData();
  // The product is about 107 billion, far beyond a 32-bit int, so the stage level has to be
  // widened before it is multiplied.
  EXPECT_DOUBLE_EQ(play.CoinReward(4), 2147483647.0 * 50 + 1);
}

// The same formatting and grade rules reached through the play data, which the screens' text
// setters rely on.
TEST_F(HeroRules, BigNumberTextAndGradeSetters) {
  PlayDataManager& play = MakePlayData();
  EXPECT_EQ(play.fDoubleToStringNumber(123456), "1234b");
  EXPECT_EQ(play.GetGradeLevel(28), "SSS");
  EXPECT_EQ(play.GetGradeColor(28), tv::Color::red());
  EXPECT_EQ(play.GetGradeLevel(29), "");
  tv::Text* text = tv::GameObject::Create("Grade")->AddComponent<tv::Text>();
  play.GetSkillGradeTextSetting(12, text);
  EXPECT_EQ(text->text, "SS");
  EXPECT_EQ(text->color, tv::Color::pink());
  play.GetPetGradeTextSetting(22, text);
  EXPECT_EQ(text->text, "SS");
  EXPECT_EQ(text->color, tv::Color::violet());
  // Neither this text nor cyan belongs to any band, so a setter that writes anything, even an
  // empty label, is noticed.
  text->text = "keep";
  text->color = tv::Color::cyan();
  play.GetSkillGradeTextSetting(20, text);  // past the last band: left exactly as it was
  play.GetPetGradeTextSetting(28, text);
  EXPECT_EQ(text->text, "keep");
  EXPECT_EQ(text->color, tv::Color::cyan());
  // No widget: nothing to write and nothing to report.
  tv::LogCapture log;
  play.GetSkillGradeTextSetting(0, nullptr);
  play.GetPetGradeTextSetting(0, nullptr);
  EXPECT_TRUE(log.Records().empty());
}

TEST_F(HeroRules, TrackNames) {
  PlayDataManager& play = MakePlayData();
  EXPECT_EQ(play.GetStateName(2), Msg(1051));
  EXPECT_EQ(play.GetRedGemStateName(1), Msg(581));
  EXPECT_EQ(play.GetRelicsName(3), Msg(1061));
  // 8 and 26 lie just past the last name and -1 before the first; each gives an empty name.
  EXPECT_EQ(play.GetStateName(8), "");
  EXPECT_EQ(play.GetRedGemStateName(-1), "");
  EXPECT_EQ(play.GetRelicsName(26), "");
}

}  // namespace
