// The skill pad on a real stage: the slot-swap rule, change mode from the skill screen's
// panel, the cooldown's texts and overlays, and auto-skill taking the slots in turn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Input.h"
#include "game/battle/SkillButton.h"
#include "game/meta/SkillList.h"
#include "game/battle/SkillPadGroup.h"
#include "game/scenes/ItemScreensLayer.h"
#include "game/scenes/StageViewLayer.h"
#include "BattleWorld.h"

namespace {

TEST(SlotSwapRule, EquipsSwapsOrTakesOff) {
  struct Case {
    std::vector<int> before;
    int chosen, tapped;
    std::vector<int> after;
  };
  const std::vector<Case> cases = {
      {{3, 7, -1, 5}, 7, 0, {7, 3, -1, 5}},     // held elsewhere: the two slots swap
      {{3, 7, -1, 5}, 7, 1, {3, -1, -1, 5}},    // the slot that holds it: taken off
      {{3, 7, -1, 5}, 9, 2, {3, 7, 9, 5}},      // held nowhere, empty slot: put there
      {{3, 7, -1, 5}, 9, 3, {3, 7, -1, 9}},     // held nowhere: replaces what the slot held
      {{3, -1, -1, 5}, 5, 1, {3, 5, -1, -1}},   // swapped with an empty slot
      {{3, 7, -1, 5}, 3, 2, {-1, 7, 3, 5}},     // held in the first slot: moved, never doubled
      {{3, 7, -1, 5}, 7, 4, {3, 7, -1, 5}},     // no such slot: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(SlotsAfterEquip(c.before, c.chosen, c.tapped), c.after);
}

class SkillPadTest : public BattleWorld {
 protected:
  // A stage with the pad and the slots holding `slots`; no frame has run. As in the game scene,
  // the skill window lies under the pad, so that change mode's pad is pressed over the window.
  void BuildWithPad(const std::vector<int>& slots) {
    for (int i = 0; i < 4; ++i) PlayDataManager::SetEquipSkill(i, slots[static_cast<size_t>(i)]);
    Build(0);
    skillWindow = tv::GameObject::Create("SkillWindow", canvas);
    pad = stage_view::BuildSkillPad(canvas);
  }
  SkillButton& Slot(int i) { return *pad->SkillSlot[static_cast<size_t>(i)]; }
  tv::Button& ButtonOf(int i) { return *Slot(i).btn; }
  std::vector<int> Stored() const {
    std::vector<int> out;
    for (int i = 0; i < 4; ++i) out.push_back(PlayDataManager::GetEquipSkill(i));
    return out;
  }

  SkillPadGroup* pad = nullptr;
  tv::GameObject* skillWindow = nullptr;
};

TEST_F(SkillPadTest, FirstFrameNumbersTheSlotsShowsTheSkillsAndTurnsAutoOn) {
  BuildWithPad({3, -1, 12, 5});
  Step();
  EXPECT_TRUE(pad->IsSkillAuto);
  EXPECT_TRUE(pad->autoparticle->isPlaying());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Slot(i).slotNum, i);
  EXPECT_EQ(Slot(0).SkillIndex, 3);
  EXPECT_TRUE(ButtonOf(0).interactable);
  EXPECT_FALSE(ButtonOf(1).interactable) << "an empty slot cannot be tapped";
  EXPECT_FALSE(Slot(1).SkillIcon->gameObject().activeSelf());
  // No cooldown has run: the overlays read full, never a division by a zero length.
  EXPECT_FLOAT_EQ(Slot(0).DelaySlider[0]->fillAmount(), 1.0f);
  EXPECT_FALSE(Slot(0).DelaySlider[0]->gameObject().activeSelf());

  pad->AutoBtnClick();
  EXPECT_FALSE(pad->IsSkillAuto);
  EXPECT_FALSE(pad->autoparticle->isPlaying());
}

TEST_F(SkillPadTest, ACooldownCountsDownInWholeSecondsAndEmptiesTheOverlay) {
  BuildWithPad({0, -1, -1, -1});  // skill 0 cools for 8 seconds
  Step();
  pad->AutoStop();
  tv::Input::Click(ButtonOf(0));
  ASSERT_TRUE(Slot(0).IsCoolTimePlaying);
  EXPECT_FLOAT_EQ(Slot(0).timerMax, 8.0f);
  EXPECT_FALSE(ButtonOf(0).interactable);
  EXPECT_TRUE(Slot(0).DelaySlider[0]->gameObject().activeSelf());
  Step();
  EXPECT_EQ(Slot(0).TimeText->text, "8");
  EXPECT_NEAR(Slot(0).DelaySlider[0]->fillAmount(), 1.0f, 0.01f);
  RunSeconds(3.5);
  EXPECT_EQ(Slot(0).TimeText->text, "5");
  EXPECT_NEAR(Slot(0).DelaySlider[0]->fillAmount(), 4.5f / 8.0f, 0.01f);
  RunSeconds(4.0);  // the last second
  EXPECT_EQ(Slot(0).TimeText->text, "1");
  EXPECT_FALSE(ButtonOf(0).interactable);
  Step(32);  // 8 seconds are over
  EXPECT_FLOAT_EQ(Slot(0).DelaySlider[0]->fillAmount(), 0.0f);
  Step(2);
  EXPECT_TRUE(ButtonOf(0).interactable);
  EXPECT_FALSE(Slot(0).IsCoolTimePlaying);
  EXPECT_FALSE(Slot(0).DelaySlider[0]->gameObject().activeSelf());
}

TEST_F(SkillPadTest, ARefusedStartLeavesTheSlotReady) {
  BuildWithPad({0, 3, -1, -1});
  Step();
  pad->AutoStop();
  tv::Input::Click(ButtonOf(0));
  ASSERT_TRUE(Hero().StopAI) << "skill 0 plays";
  tv::Input::Click(ButtonOf(1));
  EXPECT_FALSE(Slot(1).IsCoolTimePlaying);
  EXPECT_TRUE(ButtonOf(1).interactable);
}

TEST_F(SkillPadTest, AutoTriesOneSlotASecondInTurnAndRetriesARefusedSlotFourSecondsLater) {
  // Skill animations of 1.2 to 1.4 s: the next slot's turn comes while the last skill plays.
  BuildWithPad({0, 1, 2, 3});
  Step();
  const auto cooling = [&] {
    std::string marks;
    for (int i = 0; i < 4; ++i) marks += Slot(i).IsCoolTimePlaying ? 'C' : '-';
    return marks;
  };
  RunSeconds(1.5);
  EXPECT_EQ(cooling(), "C---") << "slot 0 at 1 s";
  RunSeconds(1.0);
  EXPECT_EQ(cooling(), "C---") << "slot 1 at 2 s: refused, skill 0 still plays";
  RunSeconds(1.0);
  EXPECT_EQ(cooling(), "C-C-") << "slot 2 at 3 s";
  RunSeconds(1.0);
  EXPECT_EQ(cooling(), "C-C-") << "slot 3 at 4 s: refused";
  RunSeconds(2.0);
  EXPECT_EQ(cooling(), "CCC-") << "slot 0 at 5 s is cooling; slot 1 again at 6 s";
  RunSeconds(2.0);
  EXPECT_EQ(cooling(), "CCCC") << "slot 3 again at 8 s";
}

TEST_F(SkillPadTest, PressingAutoOffAndOnRestartsTheTurnAtSlotZeroASecondLater) {
  BuildWithPad({-1, 0, -1, -1});
  Step();
  RunSeconds(1.5);  // slot 0 (empty) was tried
  pad->AutoBtnClick();
  pad->AutoBtnClick();
  RunSeconds(1.5);
  EXPECT_FALSE(Slot(1).IsCoolTimePlaying) << "the turn began again at slot 0";
  RunSeconds(1.0);
  EXPECT_TRUE(Slot(1).IsCoolTimePlaying);
}

TEST_F(SkillPadTest, ChangeModeFromTheSkillPanelEquipsByTheRuleAndRefreshesTheList) {
  BuildWithPad({3, 7, -1, 5});
  const item_screens::SkillScreen screen = item_screens::BuildSkillScreen(skillWindow);
  SkillItemInfo* panel = screen.info;
  Step();
  // The equipped marks of the list's slots of skills 3, 5, 7 and 9.
  const auto marked = [&] {
    std::vector<bool> out;
    for (const int skill : {3, 5, 7, 9})
      out.push_back(screen.list->SKillslotlist[static_cast<size_t>(skill)]->gameObject().Find("EQICON")->activeSelf());
    return out;
  };

  panel->OnRefresh(9);
  panel->OnEquip();
  EXPECT_EQ(pad->currentSkillIndex, 9);
  EXPECT_TRUE(pad->PlayPar[1]->activeSelf());
  EXPECT_EQ(pad->MoveSkillSet->parent(), pad->PlayPar[1].Get());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ButtonOf(i).IsInteractable()) << "slot " << i << " in change mode";

  tv::Input::Click(ButtonOf(2));  // the empty slot takes the chosen skill
  EXPECT_EQ(Stored(), (std::vector<int>{3, 7, 9, 5}));
  EXPECT_FALSE(pad->PlayPar[1]->activeSelf());
  EXPECT_EQ(pad->MoveSkillSet->parent(), pad->PlayPar[0].Get());
  EXPECT_EQ(marked(), (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(panel->PrintWindow->activeSelf()) << "the detail panel closes";
  EXPECT_EQ(Slot(2).SkillIndex, 9);
  EXPECT_FALSE(Slot(2).IsChanging);

  panel->OnRefresh(7);
  panel->OnEquip();
  tv::Input::Click(ButtonOf(1));  // the slot that holds it: taken off
  EXPECT_EQ(Stored(), (std::vector<int>{3, -1, 9, 5}));
  EXPECT_EQ(marked(), (std::vector<bool>{true, true, false, true}));
  EXPECT_FALSE(ButtonOf(1).interactable);
}

TEST_F(SkillPadTest, ASecondPadIsLoggedAndTheFirstStays) {
  BuildWithPad({-1, -1, -1, -1});
  tv::LogCapture log;
  tv::GameObject::Create("Other")->AddComponent<SkillPadGroup>();
  EXPECT_TRUE(log.Contains("Not Single SkillPadGroup"));
  EXPECT_EQ(SkillPadGroup::current.Get(), pad);
}

}  // namespace
