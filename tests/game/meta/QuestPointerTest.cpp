// The tutorial pointers: what each step places, the watch that forgets a step once its pointers
// are clicked away, the item-screen slots a step waits for, the reward pointer, a second manager,
// and the steps put back after a load of the game scene.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <vector>

#include "base/Log.h"
#include "game/meta/CountedItemSlot.h"
#include "game/meta/EquipItemSlot.h"
#include "engine/core/Scene.h"
#include "game/scenes/GameScenes.h"
#include "game/battle/StageUIInfo.h"
#include "game/shell/BottomBtn.h"
#include "platform/prefs/PrefStore.h"
#include "tests/game/meta/QuestTestWorld.h"

namespace {

using questtest::QuestWorld;

// Looks at direct children only, which is where a pointer is placed on its target; the size of the
// result is what the tests count.
std::vector<QuestClicker*> PointersOn(const tv::GameObject* target) {
  std::vector<QuestClicker*> found;
  for (tv::GameObject* child : target->children())
    if (auto* pointer = child->GetComponent<QuestClicker>()) found.push_back(pointer);
  return found;
}

// Goes through the pointer's own button, as a player's click would, so the pointer's click
// handling is what removes it.
void ClickAway(QuestClicker* pointer) { tv::Input::Click(*pointer->gameObject().GetComponent<tv::Button>()); }

// Gives the manager stand-alone controls in place of the scene's, so a test can count pointers per
// target index. The three slot handles start empty, which stands for screens not yet opened;
// assigning one plays the part of its screen coming alive.
class QuestPointerTest : public QuestWorld {
 protected:
  // Every pointer target a plain control; the reward pointer's stays the quest bar.
  void BuildWithTargets(int questIndex = 0) {
    // The index has to be stored before Build, since the bar acts on it while being built: a done
    // quest sets the reward step there.
    StoreQuest(questIndex);
    menu = tv::GameObject::Create("BottomBtn")->AddComponent<BottomBtn>();
    Build();
    tv::GameObject* controls = tv::GameObject::Create("Controls", canvas);
    for (int i = 0; i < QuestManager::kTargetCount; ++i) {
      // The reward pointer may already have been placed on the bar during Build, so its entry is
      // kept and only recorded in targets below.
      if (i == QuestManager::kRewardTarget) continue;
      targets[static_cast<size_t>(i)] = tv::GameObject::Create("Control" + std::to_string(i), controls);
      manager->ClickBtnArray[static_cast<size_t>(i)] = targets[static_cast<size_t>(i)]->handle();
    }
    targets[QuestManager::kRewardTarget] = BarObject();
    // The manager asks through these functions each time, so a test can fill a handle after the
    // step was set and have the next frame pick it up.
    manager->SkillSlotTarget = [this] { return skillSlot.Get(); };
    manager->PetSlotTarget = [this] { return petSlot.Get(); };
    manager->EquipSlotTarget = [this] { return equipSlot.Get(); };
    world.Step();  // the bar's first frame, as the scene would have it before any press
  }
  // The global qualifier is needed because this member hides the free function of the same name.
  size_t PointersOn(int target) const { return ::PointersOn(targets[static_cast<size_t>(target)]).size(); }
  void ClickAwayOn(int target) {
    for (QuestClicker* p : ::PointersOn(targets[static_cast<size_t>(target)])) ClickAway(p);
  }
  // A pointer count per target, for the targets that have any.
  std::map<int, size_t> Placed() const {
    std::map<int, size_t> placed;
    for (int i = 0; i < QuestManager::kTargetCount; ++i)
      if (size_t n = PointersOn(i)) placed[i] = n;
    return placed;
  }
  // The frame at the end lets the watch notice the clicks. Pointers on the item slots are outside
  // the target list and must be clicked away separately.
  void ClearAllPointers() {
    for (int i = 0; i < QuestManager::kTargetCount; ++i) ClickAwayOn(i);
    world.Step();
  }
  static tv::Handle<tv::GameObject> ItemSlot(const char* name) { return tv::GameObject::Create(name)->handle(); }

  BottomBtn* menu = nullptr;
  std::array<tv::GameObject*, QuestManager::kTargetCount> targets{};
  tv::Handle<tv::GameObject> skillSlot, petSlot, equipSlot;
};

// Steps 2, 3 and 13 also wait for an item slot, but the slot handles are empty here, so only their
// fixed controls count. Step 99 places nothing yet refreshes the menu, while 1, 16 and -5 leave it
// alone.
TEST_F(QuestPointerTest, EachStepPlacesItsPointersAndRefreshesTheMenu) {
  struct Case {
    int step;
    std::vector<int> targets;
    bool refresh;
  };
  const Case cases[] = {
      {0, {0, 1}, true},        {1, {2}, false},          {2, {3, 4}, true},        {3, {5, 6}, true},
      {4, {10, 11, 12}, true},  {5, {8, 9}, true},        {6, {13, 14, 15}, true},  {7, {0, 16, 17}, true},
      {8, {18, 19, 20}, true},  {9, {21, 22}, true},      {10, {13, 23, 24}, true}, {11, {13, 25, 26}, true},
      {12, {10, 27, 28}, true}, {13, {29, 30, 31}, true}, {15, {13, 33, 34}, true}, {99, {}, true},
      {16, {}, false},          {-5, {}, false},
  };
  BuildWithTargets();
  for (const Case& c : cases) {
    // Cleared each round so that a true afterwards can only come from the step just set.
    menu->IsActive = false;
    manager->QuestClickBtnSetting(c.step);
    std::map<int, size_t> expected;
    for (const int t : c.targets) expected[t] = 1;
    EXPECT_EQ(Placed(), expected) << "step " << c.step;
    EXPECT_EQ(manager->TutobtnList.size(), c.targets.size()) << "step " << c.step;
    EXPECT_EQ(menu->IsActive, c.refresh) << "step " << c.step;
    EXPECT_EQ(manager->QuestIndex, c.step);
    // A new step does not remove the pointers of the one before, so leftovers would show up in the
    // next round's Placed.
    ClearAllPointers();
  }
}

TEST_F(QuestPointerTest, AStepIsForgottenOnceAllItsPointersAreClickedAway) {
  BuildWithTargets(1);
  // Set to none first, so that the 0 expected after the press can only come from the claim.
  manager->QuestIndex = -1;
  PressBar();  // the claim of quest 0 sets step 0
  ASSERT_EQ(manager->QuestIndex, 0);
  EXPECT_TRUE(menu->IsActive);
  EXPECT_EQ(PointersOn(0), 1u);
  EXPECT_EQ(PointersOn(1), 1u);
  ClickAwayOn(0);
  // Several frames, to show that the watch holds the step as long as one of its pointers is left,
  // not just for one frame.
  world.Step(3);
  EXPECT_EQ(manager->QuestIndex, 0) << "one pointer is left";
  ClickAwayOn(1);
  world.Step();
  EXPECT_EQ(manager->QuestIndex, -1);
  EXPECT_TRUE(manager->TutobtnList.empty());
}

// With an empty list there is nothing to wait for, so the watch drops the step at its first look,
// whether or not the step refreshed the menu.
TEST_F(QuestPointerTest, StepsWithoutPointersAreForgottenOnTheNextFrame) {
  BuildWithTargets();
  for (const int step : {99, 16}) {
    manager->QuestClickBtnSetting(step);
    world.Step();
    EXPECT_EQ(manager->QuestIndex, -1) << step;
  }
}

// Step 3 has two parts: controls 5 and 6 at once, then the first skill slot and control 7 when the
// skill screen appears. Clicking away the first part must not end the step, or the second would
// not come.
TEST_F(QuestPointerTest, TheSkillStepWaitsForTheSkillScreen) {
  BuildWithTargets();
  manager->QuestClickBtnSetting(3);
  EXPECT_EQ(manager->TutobtnList.size(), 2u);
  ClickAwayOn(5);
  ClickAwayOn(6);
  world.Step(10);
  EXPECT_EQ(manager->QuestIndex, 3) << "still waiting for the skill screen";

  skillSlot = ItemSlot("SkillSlot");
  world.Step();
  EXPECT_EQ(::PointersOn(skillSlot.Get()).size(), 1u);
  EXPECT_EQ(PointersOn(7), 1u) << "the skill pad's pointer comes in the same frame";
  // The two clicked pointers keep their entries until the step is forgotten, so the list holds 2
  // old and 2 new ones.
  EXPECT_EQ(manager->TutobtnList.size(), 4u);
  ClickAway(::PointersOn(skillSlot.Get()).front());
  // Control 7 still has its pointer, so the step must survive these frames.
  world.Step(2);
  EXPECT_EQ(manager->QuestIndex, 3);
  ClickAwayOn(7);
  world.Step();
  EXPECT_EQ(manager->QuestIndex, -1);
}

TEST_F(QuestPointerTest, ThePetStepPointsAtAnOpenPetScreenAtOnce) {
  BuildWithTargets();
  petSlot = ItemSlot("PetSlot");
  manager->QuestClickBtnSetting(13);
  // Three fixed controls plus the slot, all placed by the call itself before any frame has run.
  EXPECT_EQ(manager->TutobtnList.size(), 4u);
  EXPECT_EQ(::PointersOn(petSlot.Get()).size(), 1u);
  world.Step(3);
  EXPECT_EQ(::PointersOn(petSlot.Get()).size(), 1u) << "no second pointer from the watch";
  for (const int t : {29, 30, 31}) ClickAwayOn(t);
  ClickAway(::PointersOn(petSlot.Get()).front());
  world.Step();
  EXPECT_EQ(manager->QuestIndex, -1);
}

// Here nothing is clicked before the screen comes, so the slot's pointer joins those already up:
// step 2 goes from 2 to 3 entries and step 13 from 3 to 4.
TEST_F(QuestPointerTest, TheEquipmentAndPetStepsAddTheirSlotWhenTheScreenComes) {
  struct Case {
    int step;
    tv::Handle<tv::GameObject>* slot;
    size_t placedFirst;
  };
  BuildWithTargets();
  for (const Case c : {Case{2, &equipSlot, 2}, Case{13, &petSlot, 3}}) {
    manager->QuestClickBtnSetting(c.step);
    world.Step(3);
    EXPECT_EQ(manager->TutobtnList.size(), c.placedFirst) << c.step;
    *c.slot = ItemSlot("Slot");
    world.Step();
    EXPECT_EQ(manager->TutobtnList.size(), c.placedFirst + 1) << c.step;
    EXPECT_EQ(::PointersOn(c.slot->Get()).size(), 1u) << c.step;
    // Clears only the fixed controls; the slot's pointer still holds the step and is clicked away
    // on the next line.
    ClearAllPointers();
    ClickAway(::PointersOn(c.slot->Get()).front());
    world.Step();
    EXPECT_EQ(manager->QuestIndex, -1) << c.step;
  }
}

// Setting step 1 replaces the watched list, so clicking control 2 alone ends it. The pointers of
// step 2 on controls 3 and 4 remain visible but no longer count.
TEST_F(QuestPointerTest, ANewStepLeavesTheOldPointersUnwatched) {
  BuildWithTargets();
  manager->QuestClickBtnSetting(2);
  manager->QuestClickBtnSetting(1);
  EXPECT_EQ(PointersOn(3), 1u) << "the old step's pointers stay on screen";
  ClickAwayOn(2);
  world.Step();
  EXPECT_EQ(manager->QuestIndex, -1);
  EXPECT_EQ(PointersOn(4), 1u);
}

TEST_F(QuestPointerTest, ControlsTheSceneLacksGetNoPointerAndDoNotHoldTheStep) {
  BuildWithTargets();
  // An empty handle stands for a control the scene does not have; step 0 then gets one pointer, on
  // control 0.
  manager->ClickBtnArray[1].Reset();
  manager->ClickBtnArray.resize(20);  // a short list: entries from 20 on are missing
  manager->QuestClickBtnSetting(0);
  EXPECT_EQ(PointersOn(0), 1u);
  // Replaces the watched list, so the pointer left on control 0 does not hold this step. Of its
  // three targets only 18 and 19 exist, and clicking those two must be enough.
  manager->QuestClickBtnSetting(8);  // 18, 19 and the missing 20
  EXPECT_EQ(PointersOn(18), 1u);
  ClickAwayOn(18);
  ClickAwayOn(19);
  world.Step();
  EXPECT_EQ(manager->QuestIndex, -1);
}

// The step and its pointer live separately: the list stays empty, so the watch forgets the step
// after a frame while the pointer is still on the bar. Asking again must not stack a second one.
TEST_F(QuestPointerTest, TheRewardPointerIsMadeOnceAndOnlyWhenNoneIsLeft) {
  BuildWithTargets(1);  // a done quest at load: the bar sets the reward step
  ASSERT_EQ(PointersOn(QuestManager::kRewardTarget), 1u);
  EXPECT_TRUE(manager->TutobtnList.empty()) << "the reward pointer is kept apart";
  manager->QuestClickBtnSetting(QuestManager::kRewardStep);
  EXPECT_EQ(PointersOn(QuestManager::kRewardTarget), 1u);
  world.Step();
  EXPECT_EQ(manager->QuestIndex, -1);
  ClickAwayOn(QuestManager::kRewardTarget);
  world.Step();
  // The earlier pointer was clicked away and a frame has passed, so this request has to make a new
  // one.
  manager->QuestClickBtnSetting(QuestManager::kRewardStep);
  EXPECT_EQ(PointersOn(QuestManager::kRewardTarget), 1u);
}

TEST_F(QuestPointerTest, ASecondManagerLogsAndStillDrawsItsBar) {
  BuildWithTargets(10);
  tv::LogCapture log;
  tv::GameObject* otherBar = tv::GameObject::Create("OtherBar");
  auto* other = otherBar->AddComponent<QuestButton>();
  other->TitleText = otherBar->AddComponent<tv::Text>()->handle<tv::Text>();
  tv::GameObject* second = tv::GameObject::Create("QuestManager2");
  // Kept inactive until its bar is assigned, because activation is when the manager starts up and
  // draws that bar.
  second->SetActive(false);
  second->AddComponent<QuestManager>()->Questbtn = other->handle<QuestButton>();
  second->SetActive(true);
  EXPECT_TRUE(log.Contains("Not Single QuestManager"));
  // The first manager keeps the shared pointer; the second only serves its own bar, whose title
  // for quest 10 is checked next.
  EXPECT_EQ(QuestManager::current.Get(), manager);
  EXPECT_EQ(other->TitleText->text, "Boss 0");
}

// The game scene itself, loaded and reloaded: the steps of the quest in progress come back.
class QuestSceneReload : public ::testing::Test {
 protected:
  // Stored values, the system language and the scene registry outlive a single test, so each one
  // starts from empty prefs, fixed English texts and registered scenes.
  QuestSceneReload() {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    RegisterGameScenes();
  }
  // The language override is global and would otherwise carry over into later tests.
  ~QuestSceneReload() override { tv::Device::ClearSystemLanguageOverride(); }

  // A negative index leaves the stored quest as it is, which is how a reload during the same quest
  // is played.
  void Load(int questIndex) {
    if (questIndex >= 0) {
      SecurityPrefs::SetInt("QuestId", questIndex);
      PlayDataManager::FirstAllDataSet();
    }
    tv::SceneManager::LoadScene(kGameSceneName);
    for (int i = 0; i < 3; ++i) runtime.Step();
    // The old canvas belongs to the scene just replaced, so it is looked up afresh; only a Canvas
    // without a parent is accepted.
    canvas = nullptr;
    for (tv::Component* c : tv::AllComponents())
      if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) canvas = &c->gameObject();
    ASSERT_NE(canvas, nullptr);
  }
  // A path that is not found counts as zero pointers, the same as a control without any.
  size_t PointersAt(const char* path) const {
    tv::GameObject* control = canvas->Find(path);
    return control ? PointersOn(control).size() : 0u;
  }

  tv::Runtime runtime;
  tv::GameObject* canvas = nullptr;
};

// The step is not stored but worked out from the quest index: quest 2 gives step 0, whose controls
// are 0 and 1. So the pointer clicked away before the reload is back after it.
TEST_F(QuestSceneReload, PointerStepsComeBackAfterAReload) {
  Load(2);
  EXPECT_EQ(PointersAt("BottomBtn/MenuBtn0"), 1u);
  EXPECT_EQ(PointersAt("Window0/StateUpgrade/GoldStateButton0/BuyBtn"), 1u);
  ClickAway(PointersOn(canvas->Find("BottomBtn/MenuBtn0")).front());
  runtime.Step();
  EXPECT_EQ(PointersAt("BottomBtn/MenuBtn0"), 0u);

  Load(-1);  // the reload after the hero's death: same quest
  EXPECT_EQ(PointersAt("BottomBtn/MenuBtn0"), 1u);
  EXPECT_EQ(PointersAt("Window0/StateUpgrade/GoldStateButton0/BuyBtn"), 1u);
  ASSERT_TRUE(QuestManager::current);
  EXPECT_EQ(QuestManager::current->QuestIndex, 0);
}

// 15 is a done index and only needs its claim; 14 is a kill quest, for which RestartStep gives -1
// and no pointer is placed.
TEST_F(QuestSceneReload, ADoneQuestGetsOnlyTheRewardPointerAndAKillQuestNone) {
  Load(15);
  EXPECT_EQ(PointersAt("QuestButton"), 1u);
  EXPECT_EQ(PointersAt("BottomBtn/MenuBtn0"), 0u);
  Load(14);
  EXPECT_EQ(PointersAt("QuestButton"), 0u);
  ASSERT_TRUE(QuestManager::current);
  EXPECT_EQ(QuestManager::current->QuestIndex, -1);
}

// A control renamed or moved by its screen would silently lose its pointers.
TEST_F(QuestSceneReload, EveryControlThePointersLeadToIsInTheScene) {
  Load(0);
  ASSERT_TRUE(QuestManager::current);
  const std::vector<tv::Handle<tv::GameObject>>& targets = QuestManager::current->ClickBtnArray;
  // Checked with an assert because the loop below indexes the list directly and must not run past
  // its end.
  ASSERT_EQ(targets.size(), static_cast<size_t>(QuestManager::kTargetCount));
  for (const int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                          28, 29, 30, 31, 32, 33, 34})
    EXPECT_TRUE(targets[static_cast<size_t>(index)]) << "pointer target " << index;
  EXPECT_EQ(targets[QuestManager::kRewardTarget].Get(), canvas->Find("QuestButton"));
}

// The equipment, skill and pet steps point at the first slot of their screen's list once the
// screen has come alive.
TEST_F(QuestSceneReload, TheSlotStepsPointAtTheFirstSlotOfEachScreen) {
  Load(0);
  ASSERT_TRUE(QuestManager::current);
  QuestManager& manager = *QuestManager::current;
  const struct {
    const char* window;
    std::function<tv::GameObject*()> target;
    // Equipment slots start at 1 here, skill and pet slots at 0, so the expected index differs per
    // screen.
    int firstIndex;
  } cases[] = {{"Window1", manager.EquipSlotTarget, 1}, {"Window2", manager.SkillSlotTarget, 0}, {"Window8", manager.PetSlotTarget, 0}};
  for (const auto& c : cases) {
    // The window needs to be active for a frame before its list has a first slot to return.
    canvas->Find(c.window)->SetActive(true);
    runtime.Step();
    tv::GameObject* slot = c.target();
    ASSERT_NE(slot, nullptr) << c.window;
    const auto* equip = slot->GetComponent<EquipItemSlot>();
    const auto* counted = slot->GetComponent<CountedItemSlot>();
    ASSERT_TRUE(equip || counted) << c.window;
    EXPECT_EQ(equip ? equip->m_index : counted->m_index, c.firstIndex) << c.window;
    canvas->Find(c.window)->SetActive(false);
  }
}

// The stage director's own count: a boss time-out and the stage restart it causes each raise the
// counter the kill quests read, besides every monster killed meanwhile.
TEST_F(QuestSceneReload, ATimeOutRaisesTheQuestKillCounterByTwo) {
  Load(0);
  for (int i = 0; i < 70; ++i) runtime.Step();  // past the kill routine's clear
  StageUIInfo* hud = StageUIInfo::current.Get();
  ASSERT_NE(hud, nullptr);
  const int counted = hud->QuestKillCount;
  const int killed = PlayDataManager::GetDayMonsterKill();
  // Shortens the boss timer so that it runs out within the next few frames.
  hud->LimitTimer(0.05f);
  for (int i = 0; i < 12; ++i) runtime.Step();
  // Monsters may die during those frames too, so their kills are added to the expected rise: with
  // one kill meanwhile the counter must go up by 3.
  EXPECT_EQ(hud->QuestKillCount - counted, 2 + (PlayDataManager::GetDayMonsterKill() - killed));
  EXPECT_TRUE(QuestManager::current->Questbtn->IsRunning("MonsterQuestLoop"));
}

// These steps have to agree with the ones the claims themselves set: claim 47 sets step 6, so
// quest 48 restarts at 6. Done indexes, kill quests, goal quests whose preceding claim sets no
// step, and values outside the chain must all give -1.
TEST(QuestRestartMap, EachQuestInProgressGetsTheStepOfTheClaimBeforeIt) {
  const std::map<int, int> map = {{2, 0},  {4, 1},  {10, 1}, {16, 1},  {22, 1}, {28, 1}, {36, 1}, {46, 1},
                                  {52, 1}, {60, 1}, {6, 2},  {12, 3},  {18, 4}, {24, 5}, {30, 6}, {48, 6},
                                  {56, 6}, {32, 7}, {40, 8}, {54, 9},  {38, 10}, {68, 11}, {42, 12}, {62, 13},
                                  {74, 15}};
  for (int index = -2; index <= 78; ++index) {
    const auto it = map.find(index);
    EXPECT_EQ(quest_table::RestartStep(index), it == map.end() ? -1 : it->second) << index;
  }
}

}  // namespace
