// The player's quest habit in the real game scene: it claims a done quest from the bar, follows
// the pointers of the next quest into the window they lead to, uses the control they mark, and
// closes the window once nothing in it points anywhere; pointers on controls it does not know
// it leaves alone.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "app/QuestHabit.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/meta/QuestManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

class QuestHabitTest : public ::testing::Test {
 protected:
  QuestHabitTest() {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    RegisterGameScenes();
  }
  ~QuestHabitTest() override { tv::Device::ClearSystemLanguageOverride(); }

  void Load(int questIndex) {
    SecurityPrefs::SetInt("QuestId", questIndex);
    PlayDataManager::FirstAllDataSet();
    tv::SceneManager::LoadScene(kGameSceneName);
    runtime.Step();
    for (auto* c : tv::AllComponents())
      if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) canvas = &c->gameObject();
    ASSERT_NE(canvas, nullptr);
  }
  void Play(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64.0); ++i) {
      runtime.Step();
      habit.Tick(tv::Time::unscaledTimeAsDouble());
    }
  }

  tv::Runtime runtime;
  tv::GameObject* canvas = nullptr;
  std::mt19937_64 random{20};
  tolvarin::QuestHabit habit{random};
};

TEST_F(QuestHabitTest, ClaimsFollowsTheGrowthPointersAndClosesTheWindow) {
  Load(1);
  Play(15.0);
  EXPECT_EQ(PlayDataManager::GoldStateLevel(0), 2);
  EXPECT_EQ(PlayDataManager::GetQuestId(), 4) << "quest 2 done by the upgrade and claimed";
  EXPECT_FALSE(canvas->Find("Window0")->activeSelf());
}

// The dungeon quest: the habit opens the dungeon menu and its field-dungeon tab through their
// pointers; the entry button's pointer it leaves, and it does not keep the window open for it.
TEST_F(QuestHabitTest, ClosesTheWindowItOpenedWhenOnlyUnknownControlsArePointedAt) {
  Load(30);
  Play(10.0);
  tv::GameObject* enter = canvas->Find("Window5/StageFlowWindow/EnterBtn");
  ASSERT_NE(enter, nullptr);
  EXPECT_FALSE(canvas->Find("Window5")->activeSelf());
  EXPECT_EQ(canvas->Find("BottomBtn/MenuBtn5")->children().size(), canvas->Find("BottomBtn/MenuBtn4")->children().size())
      << "the menu entry's pointer was tapped away";
  int pointers = 0;
  for (const tv::GameObject* child : enter->children())
    if (child->GetComponent<QuestClicker>()) ++pointers;
  EXPECT_EQ(pointers, 1);
  EXPECT_FALSE(habit.Tick(tv::Time::unscaledTimeAsDouble() + 1.0)) << "the habit is not left busy";
}

// The quests of the item screens, the shop and the mission pass, each from its stored index with
// what the claim before it granted: the habit follows the pointers into the screen and does what
// the quest asks, and the quest is done and claimed.
TEST_F(QuestHabitTest, FollowsThePointersOfTheItemScreenQuests) {
  using PDM = PlayDataManager;
  struct Case {
    const char* quest;
    int index;
    const char* window;             // the menu window the pointers lead into
    std::function<void()> granted;  // what the player holds by then (the claim before's reward)
    std::function<bool()> done;     // what the quest asks, as stored
  };
  const auto anySlotHolds = [](int (*slotOf)(int), int slots) {
    for (int slot = 0; slot < slots; ++slot)
      if (slotOf(slot) != -1) return true;
    return false;
  };
  const Case cases[] = {
      {"equipment enhancement", 6, "Window1", [] {
         PDM::AddEquipItem(0, 1);  // the first weapon, as the first sign-in gives it
         PDM::AddRevamp(1000);
       },
       [] { return PDM::GetEquipItemLevel(0, 1) > 1; }},
      {"skill equip", 12, "Window2", [] { PDM::AddSkillItem(0); }, [&] { return anySlotHolds(PDM::GetEquipSkill, 4); }},
      {"equipment draw", 18, "Window3", [] { PDM::AddGem(100); }, [] { return PDM::GetAchievements(6) > 0; }},
      {"mission pass", 40, "Window6", [] { SecurityPrefs::SetInt("Level", 10); }, [] { return PDM::GetBattlePass(1, 1) > 0; }},
      {"skill draw", 42, "Window3", [] { PDM::AddGem(200); }, [] { return PDM::GetAchievements(12) > 0; }},
      {"relic box", 54, "Window7", [] { PDM::AddGem(300); }, [] {
         for (int relic = 0; relic < 15; ++relic)
           if (PDM::GetRelicsLevel(relic) > 0) return true;
         return false;
       }},
      {"pet slot", 62, "Window8", [] { PDM::AddPetItem(0); }, [&] { return anySlotHolds(PDM::GetEquipPet, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quest);
    tv::Prefs().DeleteAll();
    SecurityPrefs::SetInt("QuestId", c.index);
    PlayDataManager::FirstAllDataSet();
    // A player named already: from the nickname quest on, the name window lies over the menu
    // windows until it is answered, and answering it is another habit's work.
    PlayDataManager::SetUserName("Tester");
    c.granted();
    Load(c.index);
    for (double t = 0.0; t < 30.0 && PlayDataManager::GetQuestId() < c.index + 2; t += 0.5) Play(0.5);
    Play(3.0);
    EXPECT_TRUE(c.done());
    EXPECT_GE(PlayDataManager::GetQuestId(), c.index + 2) << "done and claimed";
    EXPECT_FALSE(canvas->Find(c.window)->activeSelf()) << "the window it opened is closed";
  }
}

// The arena quest: its pointers lead through the dungeon menu's arena tab to the start button,
// which the habit presses; without a ranking server that only shows a toast, so no ticket is
// spent and the window is closed again.
TEST_F(QuestHabitTest, FollowsTheArenaPointersToTheStartButton) {
  Load(74);
  PlayDataManager::AddPVPTicketCount(1);
  tv::GameObject* start = canvas->Find("Window5/PVPStageWindow/PVPStartBtn");
  ASSERT_NE(start, nullptr);
  auto pointersOn = [](const tv::GameObject* control) {
    int pointers = 0;
    for (const tv::GameObject* child : control->children())
      if (child->GetComponent<QuestClicker>()) ++pointers;
    return pointers;
  };
  ASSERT_EQ(pointersOn(start), 1);
  ASSERT_EQ(pointersOn(canvas->Find("Window5/PVPTabBtn")), 1);
  Play(10.0);
  EXPECT_EQ(pointersOn(canvas->Find("Window5/PVPTabBtn")), 0);
  EXPECT_EQ(pointersOn(start), 0);
  EXPECT_EQ(QuestManager::current->QuestIndex, -1) << "every pointer of the step was followed";
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 1);
  EXPECT_FALSE(canvas->Find("Window5")->activeSelf());
}

TEST_F(QuestHabitTest, LeavesPointersOnUnknownControlsAlone) {
  Load(16);
  // A pointer placed by hand on a control the habit does not know how to use.
  ASSERT_TRUE(QuestManager::current);
  tv::GameObject* quit = canvas->Find("BottomBtn/QuitBtn");
  ASSERT_NE(quit, nullptr);
  QuestManager::current->ClickBtnArray[34] = quit->handle();
  QuestManager::current->QuestClickSetting(34);
  quit->SetActive(true);
  Play(5.0);
  EXPECT_FALSE(canvas->Find("QuitWindow")->activeSelf());
  int pointers = 0;
  for (const tv::GameObject* child : quit->children())
    if (child->GetComponent<QuestClicker>()) ++pointers;
  EXPECT_EQ(pointers, 1) << "the pointer is still there";
}

}  // namespace
