// Hit points and death: the killing hit, kill rewards by object kind, the die window and its
// reload, and the arena verdict.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/battle/DieCheckWindow.h"
#include "game/battle/PVPResultWindow.h"
#include "game/battle/PlayerNetWork.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

// Deals damage on a real battle stage and checks what a death sets off, from a single monster's
// body and rewards to the die window, the arena verdict and the stage that follows a boss. Most
// tests freeze the hero first so that the only hits are their own. Some effects land inside the
// OnDamage call and others need frames to run, so the tests check both before and after stepping
// time. Gold, clover and stage level live in the shared store, which BattleWorld empties around
// each test.
class HealthTest : public BattleWorld {};

// OnDamage returns whether the target is dead: 29.5 of 30 leaves 0.5 and gives false, and the last
// 0.5 reaches exactly 0 and gives true.
TEST_F(HealthTest, AHitLeavingExactlyZeroKillsAndTheDeadTakeNoMoreDamage) {
  Start(1);
  FreezeHero();
  tv::GameObject* monster = Monster(1, 1, {0.0f, 0.0f, 5.0f});
  // A handle turns empty once its object is gone, so it can still be tested at the end, when the
  // raw pointer no longer may be.
  const tv::Handle<tv::GameObject> body = monster->handle();
  HealthObject& health = Health(monster);
  health.InitHp(30.0);
  EXPECT_FALSE(health.OnDamage(29.5));
  EXPECT_TRUE(health.OnDamage(0.5));
  EXPECT_EQ(health.GetCurrentHp(), 0.0);
  EXPECT_TRUE(health.m_Die);
  EXPECT_EQ(monster->tag(), "Die");
  EXPECT_TRUE(health.IsDestroyed());
  EXPECT_FALSE(monster->IsDestroyed()) << "the body stays for its death effects";

  tv::GameObject* other = Monster(1, 1, {0.0f, 0.0f, 5.0f});
  HealthObject& second = Health(other);
  second.InitHp(10.0);
  EXPECT_TRUE(second.OnDamage(25.0));
  const int kills = Hud().MonsterKillCount;
  // A hit on the dead still returns true but subtracts nothing: the value stays at 10 - 25 = -15,
  // which also shows that it is not clamped to zero.
  EXPECT_TRUE(second.OnDamage(5.0));
  EXPECT_EQ(second.GetCurrentHp(), -15.0);
  EXPECT_EQ(Hud().MonsterKillCount, kills) << "a second death is never counted";
  RunSeconds(2.1);
  EXPECT_FALSE(body) << "gone 2 s after its death";
}

// When counts is false, the death must leave gold, clover and the kill count all unchanged.
struct RewardCase {
  std::uint8_t kind;
  bool counts;
};

TEST_F(HealthTest, KillRewardsFollowTheObjectKindAndABossIsNoKill) {
  Start(4);
  FreezeHero();
  for (const RewardCase c : {RewardCase{HealthObject::kMonster, true}, RewardCase{HealthObject::kElite, true},
                             RewardCase{HealthObject::kBoss, false}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    Director().Stagemode = STAGETYPE::FLOW;  // a boss death there ends nothing
    tv::GameObject* monster = Monster(1, 1, {0.0f, 0.0f, 5.0f});
    // The monster is always type 1 at level 1, and only its kind changes, so a difference in
    // reward can come from nothing else.
    Health(monster).SetBoss(c.kind);
    // Balances and kills add up over the loop, so each case compares against its own starting
    // values.
    const double gold = PlayDataManager::GetGold();
    const double clover = PlayDataManager::GetClover();
    const int kills = Hud().MonsterKillCount;
    const double expectGold = c.counts ? data->CoinReward(c.kind) : 0.0;
    const double expectClover = c.counts ? data->CloverReward(c.kind) : 0.0;
    Health(monster).OnDamage(1e12);
    EXPECT_DOUBLE_EQ(PlayDataManager::GetGold() - gold, expectGold);
    EXPECT_DOUBLE_EQ(PlayDataManager::GetClover() - clover, expectClover);
    EXPECT_EQ(Hud().MonsterKillCount - kills, c.counts ? 1 : 0);
  }
}

TEST_F(HealthTest, HeroDeathOnANormalStageOpensTheDieWindowOnceAndReloadsElevenSecondsLater) {
  int loads = 0;
  // The scene is registered as a plain counter, so a reload shows up as a number and the stage
  // under test stays in place.
  tv::SceneManager::Register("1.Game", [&loads] { ++loads; });
  SecurityPrefs::SetInt("svd", 11);
  Start(6);
  HeroHealth().OnDamage(HeroHealth().GetMaxHp());
  EXPECT_TRUE(StageEventUI::current->GetDieWindowActive());
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 5);
  EXPECT_TRUE(Hero().IsStopped());
  EXPECT_FALSE(Hero().enabled());
  Hero().ActiveDieWindow();
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 5) << "the level drops once per death";

  DieCheckWindow* window = StageEventUI::current->DieWindow->GetComponent<DieCheckWindow>();
  EXPECT_EQ(TextOf(window->CountText), "10");
  // The text starts at 10 and drops by one each second: nine ticks by 9.5 s leave 1, and 10.5 s
  // shows 0. The load comes one second after that, at 11 s, so 11.1 s in total has passed it.
  RunSeconds(9.5);
  EXPECT_EQ(TextOf(window->CountText), "1");
  RunSeconds(1.0);
  EXPECT_EQ(TextOf(window->CountText), "0");
  EXPECT_EQ(loads, 0);
  RunSeconds(0.6);
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(SecurityPrefs::GetInt("svd", 0), 10) << "the power-save screen opens again after the reload";
}

TEST_F(HealthTest, ArenaTimeOutWithEqualHitPointsIsAWinReportedOnce) {
  Start(1);
  FreezeHero();
  tv::GameObject* opponentObject = tv::GameObject::Create("Opponent");
  opponentObject->AddComponent<HealthObject>();
  auto* opponent = opponentObject->AddComponent<PlayerNetWork>();
  PVPINFO info;
  info.myHp = 500.0;
  opponent->Init(info);
  StageEventUI::current->SetPVPPlayer(opponent);
  // Set to the same 500 as the opponent, because the tie is the case being decided.
  HeroHealth().InitHp(500.0);

  StageEventUI::current->OpenPVPWindow(2);
  auto* window = StageEventUI::current->PVPResultWindow->GetComponent<PVPResultWindow>();
  EXPECT_EQ(window->verdict, 1);
  EXPECT_TRUE(opponent->stopped);
  EXPECT_TRUE(Hero().IsStopped());
  StageEventUI::current->OpenPVPWindow(1);
  EXPECT_EQ(window->verdict, 1) << "a second verdict in the same scene life is ignored";
}

}  // namespace

namespace {

// No frame runs between the killing hit and the checks, so the result, the return to stage 8 and
// the removal of the boss all happen inside OnDamage. The boss pointer must not be used after that
// call.
TEST_F(HealthTest, SoulTowerBossDeathOpensItsResultAndReturnsToTheNormalStageInTheSameFrame) {
  Start(8);
  FreezeHero();
  Hud().BossDungenSpawn(STAGETYPE::SOUL, 1);
  tv::GameObject* boss = Director().SpawnObjectList.at(0).Get();
  const tv::Handle<tv::GameObject> body = boss->handle();
  EXPECT_TRUE(Health(boss).OnDamage(1e30));
  EXPECT_EQ(PlayDataManager::GetSoulDunKill(), 1) << "the soul tower's result counted the kill";
  EXPECT_FALSE(Shown(results->WindowObject)) << "a soul tower clear hands over to the roulette";
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  EXPECT_EQ(Director().GetCurrentStage(), 8);
  EXPECT_FALSE(body) << "the restart cleared the boss away";
  EXPECT_FALSE(Hud().TimerPlayer);
  // Nothing is checked after these frames; they run whatever the death left pending against the
  // restarted stage.
  Step(3);
}

TEST_F(HealthTest, NormalBossDeathRunsTheClearSequenceToTheNextStage) {
  Start(8);
  FreezeHero();
  // Ten kills come before the boss is called, as in a normal run of the stage.
  for (int kill = 1; kill <= 10; ++kill) Hud().AddKill();
  Hud().BossSpawn();
  tv::GameObject* boss = Director().SpawnObjectList.at(0).Get();
  boss->GetComponent<EnemyAI>()->SetEnabled(false);
  EXPECT_TRUE(Health(boss).OnDamage(1e30));
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 8) << "the level rises at the end of the slow motion";
  // Four seconds outlast the whole clear sequence, so the level has gone from 8 to 9 and the time
  // scale is back at 1.
  RunSeconds(4.0);
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 9);
  EXPECT_EQ(Director().GetCurrentStage(), 9);
  EXPECT_EQ(ResultSlots(), 2u) << "the boss clear's result lists gold and clover";
  EXPECT_FALSE(Hud().TimerPlayer);
  EXPECT_EQ(tv::Time::timeScale(), 1.0f);
}

TEST_F(HealthTest, ClearSequenceLeavesAStageStartedMeanwhileAlone) {
  Start(8);
  FreezeHero();
  Hud().BossSpawn();
  tv::GameObject* boss = Director().SpawnObjectList.at(0).Get();
  boss->GetComponent<EnemyAI>()->SetEnabled(false);
  Health(boss).OnDamage(1e30);
  // A field dungeon chosen during the slow motion keeps running.
  Director().StageStart(STAGETYPE::FLOW, 3);
  // Waits past the point where the clear would have raised the level and started stage 9; neither
  // may happen once another stage is running.
  RunSeconds(4.0);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::FLOW);
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 8);
}

}  // namespace
