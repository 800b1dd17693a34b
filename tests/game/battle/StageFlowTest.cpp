// The stage director and the HUD's clock: spawn counts by level, monster types by stage kind,
// the kill counter and the boss button, time-outs, and the special starts.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "game/battle/DemonObject.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

// Drives the stage director and the HUD together on a running stage and checks how control passes
// between them. Kills counted by the HUD fill the bar, and the tenth either offers the boss or
// ends a field dungeon; a boss start or a time-out makes the director change stage and replace its
// monsters. The hero is frozen in the tests that run the fight, so that kills come only from
// explicit calls. Many checks follow a call with no frame between, because the change must be
// complete when the call returns.
class StageFlowTest : public BattleWorld {};

// For a level, alive is level % 10 + 2 and monsterType is level % 100: level 19 keeps 11 monsters
// of type 19, and level 100 keeps 2 of type 0.
struct SpawnCase {
  int level;
  int alive;
  int monsterType;
};

class SpawnCountTest : public BattleWorld, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(SpawnCountTest, NormalStageKeepsLevelModTenPlusTwoMonstersOfTheLevelsType) {
  const SpawnCase c = GetParam();
  Start(c.level);
  FreezeHero();
  RunSeconds(9.0);  // one spawn every 0.6 s: 11 take 6.6 s
  EXPECT_EQ(Director().LiveMonsterCount(), c.alive);
  // Nothing dies under a frozen hero, so the director's list and its live count must agree.
  EXPECT_EQ(static_cast<int>(Director().SpawnObjectList.size()), c.alive);
  ASSERT_EQ(Director().SpawnStagelist.size(), 1u);
  EXPECT_EQ(Director().SpawnStagelist[0], c.monsterType);
  // At 0.6 s a spawn, three more seconds would bring five more monsters if the loop ignored its
  // target.
  RunSeconds(3.0);
  EXPECT_EQ(Director().LiveMonsterCount(), c.alive) << "never more than the target plus two";
}

// Remainders 0 and 9 are the two ends of the range, giving 2 and 11 monsters; level 100 also shows
// the type wrapping to 0.
INSTANTIATE_TEST_SUITE_P(ByLevel, SpawnCountTest,
                         ::testing::Values(SpawnCase{20, 2, 20}, SpawnCase{19, 11, 19}, SpawnCase{9, 11, 9},
                                           SpawnCase{100, 2, 0}));

TEST_F(StageFlowTest, EachStageKindSpawnsItsOwnMonsterType) {
  Build(1);
  struct KindCase {
    STAGETYPE kind;
    int stage;
    std::vector<int> types;
  } cases[] = {{STAGETYPE::NORMAL, 157, {57}}, {STAGETYPE::FLOW, 3, {53}},   {STAGETYPE::FLOW, 47, {52}},
               {STAGETYPE::DEMON, 5, {199}},   {STAGETYPE::PVP, 5, {}},       {STAGETYPE::SOUL, 4, {101}}};
  // One director takes the cases in turn, so each setting must replace the list before it: PVP
  // comes right after the demon's 199 and has to leave the list empty.
  for (const KindCase& c : cases) {
    Director().StageSetting(c.kind, c.stage);
    EXPECT_EQ(Director().SpawnStagelist, c.types) << static_cast<int>(c.kind) << " " << c.stage;
  }
}

TEST_F(StageFlowTest, TenthKillShowsTheBossButtonAndTheEleventhChangesNothingVisible) {
  Start(1);
  FreezeHero();
  for (int kill = 1; kill <= 9; ++kill) Hud().AddKill();
  EXPECT_FALSE(Shown(Hud().BossButton));
  EXPECT_FLOAT_EQ(Hud().ClearSlider->fillAmount(), 0.9f);
  Hud().AddKill();
  EXPECT_TRUE(Shown(Hud().BossButton));
  EXPECT_FLOAT_EQ(Hud().ClearSlider->fillAmount(), 1.0f);
  // Eleven kills of ten would be a fill of 1.1; the bar stays at 1 while the counter itself goes
  // on to 11.
  Hud().AddKill();
  EXPECT_TRUE(Shown(Hud().BossButton));
  EXPECT_FLOAT_EQ(Hud().ClearSlider->fillAmount(), 1.0f);
  EXPECT_EQ(Hud().MonsterKillCount, 11);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
}

TEST_F(StageFlowTest, FieldDungeonsTenthKillOpensItsResultAndStartsTheNormalStageInTheSameCall) {
  Start(7);
  FreezeHero();
  Director().StageStart(STAGETYPE::FLOW, 12);
  // A running clock is needed here, so that the check on TimerPlayer below shows the clear
  // stopping it.
  Hud().LimitTimer(180.0f);
  for (int kill = 1; kill <= 9; ++kill) Hud().AddKill();
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::FLOW);
  EXPECT_EQ(ResultSlots(), 0u);
  Hud().AddKill();
  EXPECT_EQ(ResultSlots(), 3u) << "the field dungeon's result lists its three rewards";
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  // The return is to the player's own level 7, not to dungeon 12.
  EXPECT_EQ(Director().GetCurrentStage(), 7);
  EXPECT_FALSE(Hud().TimerPlayer);
  EXPECT_EQ(Hud().MonsterKillCount, 0);
}

TEST_F(StageFlowTest, BossButtonClearsTheMapStopsSpawningAndStartsTheTenSecondClock) {
  Start(3);
  FreezeHero();
  RunSeconds(4.0);
  // A copy of the handles, because the director's own list is refilled with the boss. A handle
  // reads false once its object is destroyed.
  const std::vector<tv::Handle<tv::GameObject>> before = Director().SpawnObjectList;
  // Level 3 keeps 3 + 2 = 5 monsters, and at 0.6 s each they are all out after 3 of the 4 seconds.
  ASSERT_EQ(before.size(), 5u);
  for (int kill = 1; kill <= 10; ++kill) Hud().AddKill();
  ASSERT_TRUE(Shown(Hud().BossButton));

  tv::Input::Click(*Hud().BossButton->GetComponent<tv::Button>());
  for (const auto& monster : before) EXPECT_FALSE(monster) << "every earlier monster is gone at once";
  ASSERT_EQ(Director().SpawnObjectList.size(), 1u);
  tv::GameObject* boss = Director().SpawnObjectList[0].Get();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(Health(boss).BossEnable, HealthObject::kBoss);
  EXPECT_FALSE(Director().IsRunning("SpawnLoop"));
  EXPECT_TRUE(Hud().TimerPlayer);
  EXPECT_FLOAT_EQ(Hud().BossTimer, 10.0f);
  EXPECT_EQ(Hud().MonsterKillCount, 0);
  EXPECT_FALSE(Shown(Hud().BossButton));
  EXPECT_EQ(TextOf(Hud().StageUIText), Msg(1118));
  EXPECT_EQ(TextOf(Hud().BossProgressText), "??");

  // The clock's text is written by a frame, not by the click.
  Step();
  EXPECT_EQ(TextOf(Hud().BossTimeText), "10s");
  RunSeconds(4.0);
  EXPECT_EQ(Director().SpawnObjectList.size(), 1u) << "no monster spawns during the boss fight";
  EXPECT_EQ(TextOf(Hud().BossProgressText), "??") << "until the boss is first hit";
  Health(boss).OnDamage(1.0);
  EXPECT_NE(TextOf(Hud().BossProgressText), "??");
}

TEST_F(StageFlowTest, BossTimeOutRestartsTheSameStageWithOneKillAndTheQuestCounterUpByTwo) {
  Start(3);
  FreezeHero();
  for (int kill = 1; kill <= 10; ++kill) Hud().AddKill();
  Hud().BossSpawn();
  // Read after the boss has started, so the rise of two belongs to the time-out alone.
  const int questBefore = Hud().QuestKillCount;
  // The clock runs on game time, which the boss intro slows: step until its last half second,
  // which reads 0 with its suffix, and then past its end.
  int frames = 0;
  while (Hud().BossTimer >= 0.5f && frames++ < 64 * 30) Step();
  // The loop leaves the clock just under half a second. One more frame makes sure the text is
  // written from such a value, with the clock still running.
  Step();
  EXPECT_EQ(TextOf(Hud().BossTimeText), "0s");
  EXPECT_TRUE(Hud().TimerPlayer);
  while (Hud().TimerPlayer && frames++ < 64 * 30) Step();
  // Both loops share one limit of 1920 frames so that a stuck clock cannot hang the test; this
  // check tells a real time-out from a spent limit.
  EXPECT_FALSE(Hud().TimerPlayer);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 3);
  EXPECT_EQ(Hud().MonsterKillCount, 1);
  EXPECT_EQ(Hud().QuestKillCount, questBefore + 2);
  EXPECT_TRUE(Director().IsRunning("SpawnLoop"));
}

TEST_F(StageFlowTest, SoulTowerStartLeavesTheMapAndTheQuestCounterAsTheyWere) {
  Start(5);
  FreezeHero();
  const int quest = Hud().QuestKillCount;
  maps->mapNum = 1234;  // a refresh would put -1 (the level's map) here
  Hud().BossDungenSpawn(STAGETYPE::SOUL, 2);
  EXPECT_EQ(Hud().QuestKillCount, quest);
  EXPECT_EQ(maps->mapNum, 1234);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::SOUL);
  ASSERT_EQ(Director().SpawnObjectList.size(), 1u);
  EXPECT_EQ(Health(Director().SpawnObjectList[0].Get()).GetMaxHp(), 90000000.0);
  // No frame has run since the start, so the clock still reads its full length.
  EXPECT_FLOAT_EQ(Hud().BossTimer, 360.0f);
  EXPECT_EQ(TextOf(Hud().StageUIText), Msg(1117));
}

TEST_F(StageFlowTest, DemonHuntTimeOutStoresTheWholeScoreAndOpensTheResult) {
  Start(5);
  FreezeHero();
  Director().StageStart(STAGETYPE::DEMON, 1);
  Hud().BossDemonSpawn();
  ASSERT_EQ(Director().SpawnObjectList.size(), 1u);
  tv::GameObject* demon = Director().SpawnObjectList[0].Get();
  // The demon must not act during the six minutes that follow.
  demon->GetComponent<EnemyAI>()->SetEnabled(false);
  // Stops just short of the end of the clock; the half second after the last blow then carries it
  // past.
  RunSeconds(359.75);
  // Damage dealt after the panel's last refresh still counts.
  Health(demon).OnDamage(1234.0);
  RunSeconds(0.5);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetCurretScore(), 1234.0);
  EXPECT_TRUE(Shown(StageEventUI::current->DemonResultWindow));
  EXPECT_TRUE(Hero().IsStopped());
}

// A death in a fight's last seconds: the die window counts down to its reload with the clock
// stopped, so no time-out restarts the stage behind it (a boss fight's 10 s always run out
// within the window's 11).
class LateDeathTest : public BattleWorld, public ::testing::WithParamInterface<STAGETYPE> {};

TEST_P(LateDeathTest, StopsTheFightsClock) {
  const STAGETYPE kind = GetParam();
  Start(5);
  FreezeHero();
  if (kind == STAGETYPE::NORMAL) {
    for (int kill = 1; kill <= 10; ++kill) Hud().AddKill();
    Hud().BossSpawn();
  } else {
    Hud().BossDungenSpawn(kind, 1);
  }
  ASSERT_EQ(Director().SpawnObjectList.size(), 1u);
  Director().SpawnObjectList[0]->GetComponent<EnemyAI>()->SetEnabled(false);
  Hud().BossTimer = 5.0f;
  const int questKills = Hud().GetQuestKillCount();
  HeroHealth().OnDamage(HeroHealth().GetMaxHp() * 2.0);
  ASSERT_TRUE(StageEventUI::current->GetDieWindowActive());
  EXPECT_FALSE(Shown(Hud().BossTimerObj));
  RunSeconds(8.0);
  EXPECT_EQ(Director().GetStageMode(), kind);
  EXPECT_EQ(Director().LiveMonsterCount(), 1) << "the boss alone";
  EXPECT_EQ(Hud().GetQuestKillCount(), questKills);
}

INSTANTIATE_TEST_SUITE_P(Fights, LateDeathTest, ::testing::Values(STAGETYPE::NORMAL, STAGETYPE::SOUL),
                         [](const ::testing::TestParamInfo<STAGETYPE>& info) {
                           return info.param == STAGETYPE::NORMAL ? "StageBoss" : "SoulTower";
                         });

// Every special boss brings the hero back to full hit points as it appears, whatever the start
// before it refilled.
TEST_F(StageFlowTest, TheHeroIsRefilledAsASpecialBossAppears) {
  Start(5);
  FreezeHero();
  for (const STAGETYPE kind : {STAGETYPE::DEMON, STAGETYPE::SOUL}) {
    SCOPED_TRACE(static_cast<int>(kind));
    if (kind == STAGETYPE::DEMON) Director().StageStart(STAGETYPE::DEMON, 1);
    HeroHealth().Hp = 1.0;
    if (kind == STAGETYPE::DEMON)
      Hud().BossDemonSpawn();
    else
      Hud().BossDungenSpawn(STAGETYPE::SOUL, 2);
    EXPECT_EQ(HeroHealth().GetCurrentHp(), HeroHealth().GetMaxHp());
    EXPECT_GT(HeroHealth().GetMaxHp(), 1.0);
  }
}

TEST_F(StageFlowTest, AKillThatEndsTheStageInsideASplashHitSkipsTheClearedMonsters) {
  Start(5);
  FreezeHero();
  Director().StageStart(STAGETYPE::FLOW, 0);
  // Without the spawn loop, no further monster joins the three placed by hand.
  Director().StopCoroutine("SpawnLoop");
  tv::GameObject* aimed = Monster(50, 0, {0.0f, 0.0f, 0.5f});
  tv::GameObject* near1 = Monster(50, 0, {0.5f, 0.0f, 0.5f});
  tv::GameObject* near2 = Monster(50, 0, {-0.5f, 0.0f, 0.5f});
  ASSERT_TRUE(aimed && near1 && near2);
  // Half a hit point lets the hero's one attack kill the target, and the nine kills added next
  // make that kill the tenth.
  Health(aimed).InitHp(0.5);
  for (int kill = 1; kill <= 9; ++kill) Hud().AddKill();
  Hero().target = aimed->handle();
  Hero().OnAttack();  // the target's kill ends the dungeon and clears the other two mid-walk
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  // The new stage reset the counter during the attack, so a kill counted later in the same splash
  // would show here.
  EXPECT_EQ(Hud().MonsterKillCount, 0);
  EXPECT_TRUE(near1->IsDestroyed());
  EXPECT_TRUE(near2->IsDestroyed());
  EXPECT_FALSE(Hero().target);
  // Two frames run on, so anything still holding a cleared monster would meet it here.
  Step(2);
}

TEST_F(StageFlowTest, MonsterTypeOutsideTheCacheLogsAndMakesNoMonster) {
  Start(1);
  FreezeHero();
  const size_t listed = Director().SpawnObjectList.size();
  // The values just below and just above the range, and one far beyond it.
  for (int type : {-1, 200, 100000}) {
    // A fresh capture for each type, so that an earlier type's message cannot satisfy the check.
    tv::LogCapture log;
    EXPECT_FALSE(Director().GetMonsterPrefab(type).has_value());
    EXPECT_EQ(Director().AddMonster(type, 1, false), nullptr);
    EXPECT_TRUE(log.Contains("outside 0..199")) << type;
  }
  EXPECT_EQ(Director().SpawnObjectList.size(), listed);
}

// The battle scene lays its HUD out before the HUD comes alive, so the kill bar it draws then is
// the fresh stage's: empty, in its panel, with the boss bar put away.
TEST_F(StageFlowTest, TheLaidOutHudDrawsAnEmptyKillBarAsItComesAlive) {
  Build(3);
  ASSERT_TRUE(StageUIInfo::current);
  EXPECT_EQ(Hud().ClearSlider->fillAmount(), 0.0f);
  EXPECT_TRUE(Hud().ClearSlider->gameObject().parent()->activeSelf());
  EXPECT_FALSE(Hud().BossSlider->gameObject().parent()->activeSelf());
  EXPECT_FALSE(Hud().BossButton->activeSelf());
}

// The HUD shows the kill bar of a fresh stage from its first frame on, whatever state its
// scene left the panels in; a second HUD does too, though it does not become current.
TEST(StageUIInfoAliveTest, ComingAliveRefreshesTheKillBar) {
  tv::Runtime runtime;
  // The first HUD stays alive while the second is made, which is what keeps the second from
  // becoming current.
  for (int instance = 0; instance < 2; ++instance) {
    SCOPED_TRACE(instance);
    tv::GameObject* hud = tv::GameObject::Create("Hud");
    // Inactive while it is put together: the HUD must come alive only when its fields are set, at
    // SetActive(true) below.
    hud->SetActive(false);
    auto* info = hud->AddComponent<StageUIInfo>();
    tv::GameObject* bossButton = tv::GameObject::Create("BossButton", hud);
    tv::GameObject* killPanel = tv::GameObject::Create("KillPanel", hud);
    tv::GameObject* bossPanel = tv::GameObject::Create("BossPanel", hud);
    // The kill panel starts hidden and its bar full, the opposite of what a fresh stage shows, so
    // the checks cannot pass unless the HUD refreshes them.
    killPanel->SetActive(false);
    info->BossButton = bossButton->handle();
    // The HUD's fields are given the two sliders but not the panels, yet it must switch the panel
    // around each.
    info->ClearSlider = tv::GameObject::Create("ClearSlider", killPanel)->AddComponent<tv::Image>()->handle<tv::Image>();
    info->BossSlider = tv::GameObject::Create("BossSlider", bossPanel)->AddComponent<tv::Image>()->handle<tv::Image>();
    info->ClearSlider->SetFillAmount(1.0f);
    hud->SetActive(true);
    EXPECT_EQ(StageUIInfo::current.Get() == info, instance == 0);
    EXPECT_FALSE(bossButton->activeSelf());
    EXPECT_TRUE(killPanel->activeSelf());
    EXPECT_FALSE(bossPanel->activeSelf());
    EXPECT_EQ(info->ClearSlider->fillAmount(), 0.0f);
  }
}

}  // namespace
