// The quest chain on the bar: each goal at its boundary, the texts in progress and done, the
// index parity, the end of the chain, a refused advance, and the lock overlays.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "game/battle/StageUIInfo.h"
#include "game/meta/QuestLockDisable.h"
#include "tests/game/meta/QuestTestWorld.h"

namespace {

using questtest::QuestWorld;

// Raw writes leave the stored sums behind, so FirstAllDataSet follows to bring them back in line;
// otherwise the guard could refuse the advance the test is waiting for.
void SetInt(const std::string& key, int value) {
  SecurityPrefs::SetInt(key, value);
  PlayDataManager::FirstAllDataSet();
}

// Both steps act on the same store, one after the other, so at builds on what below left. Quest 18
// first writes 3 to AchievementsCn5, then 1 to AchievementsCn6, and only the two together meet the
// goal.
struct GoalCase {
  const char* name;
  int index;
  std::function<void()> below;  // one short of the goal (nothing when the default is)
  std::function<void()> at;     // the goal just met
};

// Key and value are captured by copy because the table is built before any test runs, while the
// write must wait until the test body calls the function.
std::function<void()> Int(const std::string& key, int value) {
  return [key, value] { SetInt(key, value); };
}
std::function<void()> Nothing() {
  return [] {};
}
// The threshold is the highest value that still falls short: Best(16, 2) expects no advance at
// StageMaxLv 2 and an advance at 3.
GoalCase Best(int index, int threshold) {
  return {nullptr, index, Int("StageMaxLv", threshold), Int("StageMaxLv", threshold + 1)};
}
// Same strict bound as Best, on StageFw: Flow(56, 2) stays in progress at 2 and is done at 3.
GoalCase Flow(int index, int threshold) {
  return {nullptr, index, Int("StageFw", threshold), Int("StageFw", threshold + 1)};
}

class GoalBoundary : public QuestWorld, public ::testing::WithParamInterface<GoalCase> {};

// An even index is a quest in progress and the next odd one is the same quest done, so reaching
// the goal must raise the index by exactly one.
TEST_P(GoalBoundary, DoneAtTheGoalAndNotOneShort) {
  const GoalCase& c = GetParam();
  StoreQuest(c.index);
  c.below();
  Build();
  // Long enough for the once-a-second goal test to run more than once, so a value one short is
  // turned down repeatedly and not just missed.
  RunSeconds(2.5);
  EXPECT_EQ(Quest(), c.index) << "one short";
  EXPECT_EQ(TitleColor(), tv::Color::white());
  c.at();
  RunSeconds(1.05);
  EXPECT_EQ(Quest(), c.index + 1) << "within a second of the goal";
  EXPECT_EQ(TitleColor(), tv::Color::green());
  EXPECT_NE(Title().find("(complete)"), std::string::npos) << Title();
  // The goal is still met during these seconds; a routine that kept running would push the index
  // past the odd value and skip the reward.
  RunSeconds(3.0);
  EXPECT_EQ(Quest(), c.index + 1) << "a done quest waits for its claim";
}

// Test names must be unique within the suite, and indexes 6, 12, 24 and 62 occur twice. The suffix
// separates them, as in Quest6_Weapon and Quest6_Shield, and has to stay within letters, digits
// and underscores.
std::string CaseName(const ::testing::TestParamInfo<GoalCase>& info) {
  return "Quest" + std::to_string(info.param.index) + (info.param.name ? std::string("_") + info.param.name : "");
}

// Where a row pair shares an index, either way of meeting the goal has to be enough. In the
// EQSkill, EQPet and PVRANT rows the value that meets the goal is 0, so a zero there counts as
// filled and the untouched default must not.
INSTANTIATE_TEST_SUITE_P(
    Table, GoalBoundary,
    ::testing::Values(
        GoalCase{nullptr, 2, Nothing(), Int("GoldStateLevel0", 2)}, Best(4, 0),
        GoalCase{"Weapon", 6, Int("ItemLv1_2", 5), Int("ItemLv0_1", 2)}, GoalCase{"Shield", 6, Nothing(), Int("ItemLv1_1", 2)},
        Best(10, 1), GoalCase{nullptr, 12, Nothing(), Int("EQSkill3", 0)},
        GoalCase{"FirstSkillSlot", 12, Nothing(), Int("EQSkill0", 0)}, Best(16, 2),
        GoalCase{nullptr, 18, Int("AchievementsCn5", 3), Int("AchievementsCn6", 1)}, Best(22, 3),
        GoalCase{"LevelUps", 24, Int("AchievementsCn0", 4), Int("AchievCU0", 1)},
        GoalCase{"BestStages", 24, Nothing(), Int("AchievCU1", 1)}, Best(28, 4), Flow(30, 0),
        GoalCase{nullptr, 32, Int("GoldStateLevel0", 9), Int("RedGemStateLevel0", 2)}, Best(36, 6),
        GoalCase{nullptr, 38, Nothing(), Int("SoulKill", 1)},
        GoalCase{nullptr, 40, Int("BattlePa1_0", 3), Int("BattlePa1_1", 1)},
        GoalCase{nullptr, 42, Int("AchievementsCn11", 3), Int("AchievementsCn12", 1)}, Best(46, 8), Flow(48, 1),
        Best(52, 13), GoalCase{nullptr, 54, Int("RelicsLevel15", 4), Int("RelicsLevel14", 1)}, Flow(56, 2), Best(60, 17),
        GoalCase{nullptr, 62, Nothing(), Int("EQPet2", 0)}, GoalCase{"FirstPetSlot", 62, Nothing(), Int("EQPet0", 0)},
        Best(66, 23),
        GoalCase{nullptr, 68, Nothing(),
                 [] {
                   // The score is stored as a double, so the SetInt helper does not fit; 0.5 also
                   // shows that a score below 1 is enough.
                   SecurityPrefs::SetDouble("BestScore", 0.5);
                   PlayDataManager::FirstAllDataSet();
                 }},
        Best(72, 27), GoalCase{nullptr, 74, Nothing(), Int("PVRANT", 0)}),
    CaseName);

struct TextCase {
  int index;
  const char* title;
  const char* goal;
};

// The bar is built once and then redrawn for each index. No frame runs inside the loop, so the
// texts, colours and effect checked are those QuestInfoSetting sets by itself.
TEST_F(QuestWorld, TextsInProgressAndDone) {
  const TextCase cases[] = {
      {0, "Kill enemies", "Kill the enemy. (0/10)"},
      {1, "Kill enemies (complete)", "Kill the enemy. (10/10)"},
      {10, "Boss 0", "Fight the boss."},
      {11, "Boss 0 (complete)", "Fight the boss."},
      {34, "Kill enemies", "Kill the enemy. (0/40)"},
      {35, "Kill enemies (complete)", "Kill the enemy. (40/40)"},
      {46, "Boss", "8Stage Defeat the boss."},
      {48, "2Stage Dungeon", "2Stage Clear the dungeon."},
      {57, "3Stage Dungeon (complete)", "3Stage Clear the dungeon."},
      {74, "Arena", "Play against other users in the arena."},
  };
  StoreQuest(0);
  Build();
  for (const TextCase& c : cases) {
    StoreQuest(c.index);
    bar->QuestInfoSetting();
    EXPECT_EQ(Title(), c.title) << c.index;
    EXPECT_EQ(Goal(), c.goal) << c.index;
    // Compared with zero rather than one, the usual way to test for odd numbers; here it picks the
    // green title and the playing effect.
    const bool done = c.index % 2 != 0;
    EXPECT_EQ(TitleColor(), done ? tv::Color::green() : tv::Color::white()) << c.index;
    EXPECT_EQ(bar->QuestText->color, TitleColor()) << c.index;
    EXPECT_EQ(bar->ComplateactiveFx->isPlaying(), done) << c.index;
  }
}

// 76 is the index the last claim leaves behind. The negative values cover both parities, since -1
// % 2 is -1 in C++ and would pass for a done quest if parity alone decided.
TEST_F(QuestWorld, PastTheEndOfTheChainTheBarGoesAndStartsNothing) {
  for (const int index : {76, 77, 1000, -1, -2}) {
    StoreQuest(index);
    Build();
    EXPECT_FALSE(BarShown()) << index;
    EXPECT_FALSE(bar->IsRunning("Quest76")) << index;
    const double gold = PlayDataManager::GetGold();
    PressBar();
    RunSeconds(1.0);
    EXPECT_EQ(Quest(), index) << index;
    EXPECT_EQ(PlayDataManager::GetGold(), gold) << index;
    // Build runs again for the next index, so this round's bar, manager and window have to go
    // first, and the short run lets frames pass in between.
    tv::Destroy(BarObject());
    tv::Destroy(&manager->gameObject());
    tv::Destroy(Window());
    RunSeconds(0.1);
  }
}

TEST_F(QuestWorld, AGoalAlreadyMetIsDoneInTheStepItStarts) {
  StoreQuest(10);
  // Well past the bound of quest 10, which is done from StageMaxLv 2 on, so the very first goal
  // test succeeds.
  SetInt("StageMaxLv", 5);
  Build();
  EXPECT_EQ(Quest(), 11);
  EXPECT_EQ(Title(), "Boss 0 (complete)");
  world.Step(2);  // the routine ends one frame after its advance
  EXPECT_FALSE(bar->IsRunning("Quest10"));
  EXPECT_EQ(Quest(), 11);
}

// Quests 0 and 8 share the routine for ten kills, while 34 has its own for forty. The names are
// looked up as strings, so a renamed routine shows up here.
TEST_F(QuestWorld, EachQuestStartsItsOwnRoutineByName) {
  std::vector<std::pair<int, std::string>> cases = {{0, "MonsterQuestLoop"}, {8, "MonsterQuestLoop"}, {34, "MonsterQuestLoop40"}};
  // The 27 goal quests, each named after its in-progress index.
  for (const int index : {2, 4, 6, 10, 12, 16, 18, 22, 24, 28, 30, 32, 36, 38, 40, 42, 46, 48, 52, 54, 56, 60, 62, 66, 68, 72, 74})
    cases.emplace_back(index, "Quest" + std::to_string(index));
  StoreQuest(1);
  Build();
  for (const auto& [index, name] : cases) {
    StoreQuest(index);
    bar->QuestInfoSetting();
    EXPECT_TRUE(bar->IsRunning(name)) << index;
    // Without this, a routine started for an earlier index could still be running and satisfy the
    // check for a later one that shares its name.
    bar->StopAllCoroutines();
  }
  tv::LogCapture log;
  // 3 is a done index and has no routine; an unknown name must return false and be logged instead
  // of passing silently.
  EXPECT_FALSE(bar->StartQuestRoutine("Quest3"));
  EXPECT_TRUE(log.Contains("no quest routine named Quest3"));
}

// No StageUIInfo exists here, so there is no counter to read; the routine has to stay alive rather
// than end or count.
TEST_F(QuestWorld, AKillQuestWithoutAStageHudWaits) {
  StoreQuest(0);
  Build();
  RunSeconds(5.0);
  EXPECT_EQ(Quest(), 0);
  EXPECT_EQ(Goal(), "Kill the enemy. (0/10)");
  EXPECT_TRUE(bar->IsRunning("MonsterQuestLoop"));
}

// The kill quests follow the stage HUD's counter, cleared one second after the routine starts.
TEST_F(QuestWorld, KillQuestsCountWhatTheHudCounts) {
  for (const int target : {10, 40}) {
    const int index = target == 10 ? 0 : 34;
    StoreQuest(index);
    StageUIInfo* hud = tv::GameObject::Create("StageHUD")->AddComponent<StageUIInfo>();
    hud->QuestKillCount = 7;  // kills before the routine's first second do not count
    Build();
    // 0.9 and then 0.2 more seconds bracket the clear at one second: the 7 must survive the first
    // check and be gone at the second.
    RunSeconds(0.9);
    EXPECT_EQ(hud->QuestKillCount, 7) << target;
    RunSeconds(0.2);
    EXPECT_EQ(hud->QuestKillCount, 0) << target;
    EXPECT_EQ(Goal(), "Kill the enemy. (0/" + std::to_string(target) + ")");

    hud->QuestKillCount = target - 3;
    RunSeconds(1.0);
    EXPECT_EQ(Goal(), "Kill the enemy. (" + std::to_string(target - 3) + "/" + std::to_string(target) + ")");
    hud->QuestKillCount = target - 1;
    RunSeconds(1.0);
    EXPECT_EQ(Quest(), index) << "one kill short of " << target;
    // A boss time-out counts twice (the time-out and the stage restart): past the target.
    hud->QuestKillCount += 2;
    RunSeconds(1.0);
    EXPECT_EQ(Quest(), index + 1) << target;
    // For target 10 the counter stands at 9 + 2 = 11, yet the text reads 10/10, so the done text
    // shows the target and not the raw count.
    EXPECT_EQ(Goal(), "Kill the enemy. (" + std::to_string(target) + "/" + std::to_string(target) + ")");
    EXPECT_EQ(Title(), "Kill enemies (complete)");
    EXPECT_FALSE(bar->IsRunning(target == 10 ? "MonsterQuestLoop" : "MonsterQuestLoop40"));

    // The HUD goes along with the rest so that the next round's routine finds the new counter, not
    // this one.
    for (tv::GameObject* o : {BarObject(), &manager->gameObject(), Window(), &hud->gameObject()}) tv::Destroy(o);
    RunSeconds(0.1);
  }
}

TEST_F(QuestWorld, ARefusedAdvanceIsTriedAgainLaterWithoutRedrawing) {
  StoreQuest(2);
  // Must come before the tampering: SetInt redoes the sums and would otherwise accept the changed
  // value.
  SetInt("GoldStateLevel0", 2);
  Tamper("Gem", 777);  // the quest index's group no longer matches its sum
  // The capture starts before Build because the first goal test, and with it the refusal, can
  // happen there.
  tv::LogCapture log;
  Build();
  RunSeconds(3.0);
  EXPECT_EQ(Quest(), 2);
  EXPECT_EQ(Title(), "Growth");
  int refusals = 0;
  for (const tv::LogRecord& r : log.Records())
    if (r.text.find("quest index was not advanced") != std::string::npos) ++refusals;
  EXPECT_EQ(refusals, 1);

  // Nothing restarts the quest here; the routine that was refused is still running and gets
  // through on its next test.
  PlayDataManager::FirstAllDataSet();  // the sums match again
  RunSeconds(1.05);
  EXPECT_EQ(Quest(), 3);
}

// The overlay stays while the quest index is below OpenIndex and goes at equality: 11 of 12 keeps
// it, 12 of 12 removes it.
TEST_F(QuestWorld, ALockOverlayGoesOnceItsQuestIsReached) {
  struct Case {
    int open, quest;
    bool shown;
  };
  for (const Case c : {Case{12, 11, true}, Case{12, 12, false}, Case{12, 40, false}, Case{0, 0, false}}) {
    StoreQuest(c.quest);
    tv::GameObject* lock = tv::GameObject::Create("Lock");
    // Inactive while the component is added, so that OpenIndex is already set when activation runs
    // the check.
    lock->SetActive(false);
    lock->AddComponent<QuestLockDisable>()->OpenIndex = c.open;
    lock->SetActive(true);
    EXPECT_EQ(lock->activeSelf(), c.shown) << c.open << " at " << c.quest;
    // It never shows itself again, even when the index drops back.
    if (!c.shown) {
      // Index 0 is below OpenIndex 12 and would call for the overlay on a fresh check, so this
      // tells a lasting removal from a live comparison.
      StoreQuest(0);
      EXPECT_FALSE(lock->activeSelf());
    }
    tv::Destroy(lock);
  }
}

}  // namespace
