// How the director makes monsters: the normal ladder, elites and bosses, field dungeons, the
// soul tower, the template cache, and the demon's growth and score.
#include <gtest/gtest.h>

#include "game/battle/DemonObject.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

// These tests have the director make single monsters and compare their health, damage, rank and
// scale with fixed values. Make swaps a scripted random source in around MonsterSetting, so
// position, turn and elite roll are known, then hands the draws back to the seeded source. The
// stage must be started or built first, because the director's stage kind picks the formula.
// Expected health on normal stages is the ladder value times the reduction factor read from the
// player data. The last tests drive the template cache by its counter and the demon by simulated
// time.
class MonsterStatsTest : public BattleWorld {
 protected:
  // A monster made at the director's stage kind, with its position and elite draws pinned.
  tv::GameObject* Make(int type, int level, bool boss, int eliteDraw) {
    // The values must be queued in the order MonsterSetting draws them: two floats for the
    // position, then the turn, then the elite roll. Swapping the two ints would feed the elite
    // roll to the turn.
    tv::Random::SetSource(&scripted);
    scripted.PushFloat(0.0f);
    scripted.PushFloat(0.0f);
    scripted.PushInt(0);
    scripted.PushInt(eliteDraw);
    tv::GameObject* monster = Director().MonsterSetting(type, level, boss);
    // Goes back to the seeded source so that later frames do not draw from the script.
    tv::Random::SetSource(&seeded);
    return monster;
  }
  // Read at the moment of the check, so the expected health follows whatever reduction the player
  // data holds. Elites use this factor too, while bosses use the one below.
  double MonsterFactor() { return data->GetTotalState(POWERTYPE::HPDEC_MONS); }
  double BossFactor() { return data->GetTotalState(POWERTYPE::HPDEC_BOSS); }

  tv::ScriptedRandom scripted;
};

struct LadderCase {
  int level;
  double hp;
  double damage;
};

// The levels sit on both sides of the steps in the ladder: 3 and 4, 9 and 10, 79 and 80. Health is
// level x 100 x a factor that grows by step, for example 4 x 100 x 10 = 4,000 and 10 x 100 x 50 =
// 50,000. The comparison is exact, so 0.2f is widened to double; the literal 0.2 is a different
// double and would fail.
TEST_F(MonsterStatsTest, NormalLadderByLevel) {
  const LadderCase cases[] = {
      {1, 100.0, 0.1},
      {3, 300.0, 0.1},
      {4, 4000.0, static_cast<double>(0.2f)},
      {9, 9000.0, static_cast<double>(0.2f)},
      {10, 50000.0, 100.0},
      {15, 15.0 * 100 * 85, 1000.0},
      {79, 79.0 * 100 * 20000, 40000.0},
      {80, 960000000.0, 200000.0},
      {85, 2040000000.0, 400000.0},
  };
  for (const LadderCase& c : cases) {
    double hp = 0.0, damage = 0.0;
    ObjectSpawner::NormalCalcHp(c.level, hp, damage);
    EXPECT_EQ(hp, c.hp) << c.level;
    EXPECT_EQ(damage, c.damage) << c.level;
  }
}

TEST_F(MonsterStatsTest, NormalMonstersEliteAndBoss) {
  Start(10);
  FreezeHero();
  // Hurts the hero first, otherwise the refill checked at the end could not be told from a hero
  // who was never hit.
  HeroHealth().OnDamage(10.0);
  const double heroMax = HeroHealth().GetMaxHp();

  // A roll of 10 stays plain and the 9 further down gives an elite, which pins the border between
  // the two.
  tv::GameObject* plain = Make(10, 10, false, 10);
  EXPECT_EQ(Health(plain).BossEnable, HealthObject::kMonster);
  EXPECT_DOUBLE_EQ(Health(plain).GetMaxHp(), 50000.0 * MonsterFactor());
  EXPECT_DOUBLE_EQ(plain->GetComponent<EnemyAI>()->EnemyDamage, 100.0);
  EXPECT_FLOAT_EQ(plain->transform().localScale.x, 1.0f);

  tv::GameObject* elite = Make(10, 10, false, 9);
  EXPECT_EQ(Health(elite).BossEnable, HealthObject::kElite);
  // An elite has three times the plain health and damage: 50,000 x 3 before the reduction, and 100
  // x 3 = 300.
  EXPECT_DOUBLE_EQ(Health(elite).GetMaxHp(), 50000.0 * 3.0 * MonsterFactor());
  EXPECT_DOUBLE_EQ(elite->GetComponent<EnemyAI>()->EnemyDamage, 300.0);
  EXPECT_FLOAT_EQ(elite->transform().localScale.x, 1.6f);
  // The hero is still hurt here, so making plain monsters and elites does not refill him and the
  // later refill belongs to the boss.
  EXPECT_LT(HeroHealth().GetCurrentHp(), heroMax);

  tv::GameObject* boss = Make(10, 10, true, 0);
  EXPECT_EQ(Health(boss).BossEnable, HealthObject::kBoss);
  // A boss has ten times the plain values, 50,000 x 10 and 100 x 10, and takes the boss reduction
  // instead of the monster one.
  EXPECT_DOUBLE_EQ(Health(boss).GetMaxHp(), 500000.0 * BossFactor());
  EXPECT_DOUBLE_EQ(boss->GetComponent<EnemyAI>()->EnemyDamage, 1000.0);
  EXPECT_FLOAT_EQ(boss->transform().localScale.y, 2.2f);
  EXPECT_EQ(HeroHealth().GetCurrentHp(), heroMax) << "the hero is refilled when the boss is made";
  EXPECT_EQ(CamFollow::current->BossTarget.Get(), boss);
}

TEST_F(MonsterStatsTest, ElitesAreDrawnOnlyOnNormalStages) {
  Start(1);
  FreezeHero();
  Director().StageStart(STAGETYPE::FLOW, 1);
  // The queued roll of 0 would make an elite on a normal stage, so a plain monster shows that the
  // roll was not used.
  tv::GameObject* monster = Make(51, 1, false, 0);
  EXPECT_EQ(Health(monster).BossEnable, HealthObject::kMonster);
  EXPECT_EQ(scripted.intDraws, 1) << "only the turn is drawn";
}

struct KindCase {
  STAGETYPE kind;
  int level;
  bool boss;
  double hp;
  double damage;
};

// The field dungeon rows can be traced by hand. Level 1 gives (50 + 1 x 100) x 100 x 1.5 = 22,500
// health and 100 x 1 x 3 = 300 damage. Level 4 gives 6,450 x 100 x 1.5 x 1.5 = 1,451,250 health
// and 3,600 damage. No reduction factor is applied to any of these kinds.
TEST_F(MonsterStatsTest, FieldDungeonSoulTowerAndDemonValues) {
  Start(1);
  FreezeHero();
  const KindCase cases[] = {
      {STAGETYPE::FLOW, 0, false, 7500.0, 0.0},
      {STAGETYPE::FLOW, 1, false, 22500.0, 300.0},
      {STAGETYPE::FLOW, 4, false, (50.0 + 4 * (100 * 16)) * 100 * 1.5 * 1.5, 100.0 * 4 * 3 * 3},
      {STAGETYPE::SOUL, 1, true, 400000.0, 2000.0},
      {STAGETYPE::SOUL, 2, true, 90000000.0, 4000100.0},
      {STAGETYPE::DEMON, 1, true, std::numeric_limits<double>::max(), 10000.0},
  };
  for (const KindCase& c : cases) {
    // Sets only the kind, without a StageStart, so each row tests the value formula and not the
    // stage's own spawning.
    Director().Stagemode = c.kind;
    tv::GameObject* monster = Make(c.kind == STAGETYPE::DEMON ? 199 : 100, c.level, c.boss, 50);
    ASSERT_NE(monster, nullptr);
    EXPECT_DOUBLE_EQ(Health(monster).GetMaxHp(), c.hp) << static_cast<int>(c.kind) << " " << c.level;
    EXPECT_DOUBLE_EQ(monster->GetComponent<EnemyAI>()->EnemyDamage, c.damage) << static_cast<int>(c.kind) << " " << c.level;
    if (c.boss) EXPECT_EQ(Health(monster).BossEnable, HealthObject::kBoss);
  }
}

TEST_F(MonsterStatsTest, EveryTenthLookupEmptiesTheCache) {
  Build(1);
  // Pins the counter so the lookups can be counted from here: type 6 is the first, the loop makes
  // the second to ninth, and the one after it is the tenth, which empties the list before it loads
  // type 5.
  Director().Prefabcount = 0;
  ASSERT_TRUE(Director().GetMonsterPrefab(6).has_value());
  for (int i = 0; i < 8; ++i) ASSERT_TRUE(Director().GetMonsterPrefab(5).has_value());
  EXPECT_TRUE(Director().MonsterPrefabList[6].has_value()) << "held for nine further lookups";
  ASSERT_TRUE(Director().GetMonsterPrefab(5).has_value());  // the 10th
  EXPECT_FALSE(Director().MonsterPrefabList[6].has_value());
  EXPECT_TRUE(Director().MonsterPrefabList[5].has_value()) << "the 10th reloads its own type";
  EXPECT_EQ(Director().Prefabcount, 0);
}

TEST_F(MonsterStatsTest, DemonDamageDoublesFromSevenSecondsAndItsScoreShowsEveryHalfSecond) {
  Start(1);
  FreezeHero();
  Director().StageStart(STAGETYPE::DEMON, 1);
  Hud().BossDemonSpawn();
  tv::GameObject* demon = Director().SpawnObjectList.at(0).Get();
  // The demon must not act on its own, yet its damage still grows below, so the growth does not
  // depend on this component being enabled.
  demon->GetComponent<EnemyAI>()->SetEnabled(false);
  EnemyAI& ai = *demon->GetComponent<EnemyAI>();
  Step();  // the demon's first frame starts its clocks
  Health(demon).OnDamage(5000.0);
  EXPECT_EQ(TextOf(Hud().demonpoint->CurrentScore), "0");
  RunSeconds(0.5);
  EXPECT_EQ(TextOf(Hud().demonpoint->CurrentScore), "5000");
  EXPECT_DOUBLE_EQ(PlayDataManager::GetCurretScore(), 5000.0);
  // Times are counted from the first frame, and half a second has already run, hence the
  // subtraction. The checks fall at 6.4, 7.0 and 12.0 seconds, with one doubling between each
  // pair: 10,000, 20,000, 40,000.
  RunSeconds(6.4 - 0.5);
  EXPECT_DOUBLE_EQ(ai.EnemyDamage, 10000.0);
  RunSeconds(0.6);
  EXPECT_DOUBLE_EQ(ai.EnemyDamage, 20000.0);
  RunSeconds(5.0);
  EXPECT_DOUBLE_EQ(ai.EnemyDamage, 40000.0);
}

}  // namespace
