// The stage selection windows over a battle stage: the field dungeon window's prices, locks,
// sweeps and pages, the chapter window's blocks and moves, the soul tower's steps and the demon
// hunt's ticket.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "base/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "game/battle/DemonWindow.h"
#include "game/battle/DungeonWindow.h"
#include "game/battle/StageFlowManager.h"
#include "game/battle/StageWindow.h"
#include "game/scenes/StageSelectLayer.h"
#include "game/shell/ClearRewardSlot.h"
#include "tests/game/battle/StageWindowsWorld.h"

namespace {

// The suites below call Open with four numbers: the current stage, the count of field dungeons
// cleared, the energy and the dungeon passes. It leaves the dungeon menu open, so a menu that is
// closed afterwards shows that a press was accepted.
class StageWindowsTest : public StageWindowsWorld {};

// A dungeon can be entered when select <= flow and swept when select < flow. With flow 1, dungeon
// 0 can be swept, dungeon 1 can just be entered and dungeon 2 is still locked.
struct ButtonCase {
  int flow, select, energy, passes;
  bool enter, sweep, sweepFive;
};
class FieldDungeonButtons : public StageWindowsTest, public testing::WithParamInterface<ButtonCase> {};

// The window opens with dungeon number flow selected, so the click on c.select is what makes the
// buttons answer for the dungeon under test.
TEST_P(FieldDungeonButtons, FollowEnergyPassesAndProgress) {
  const ButtonCase& c = GetParam();
  Open(3, c.flow, c.energy, c.passes);
  Flow().StageClick(c.select);
  EXPECT_EQ(On(Flow().Buybtnlist[0]), c.enter);
  EXPECT_EQ(On(Flow().Buybtnlist[1]), c.sweep);
  EXPECT_EQ(On(Flow().Buybtnlist[2]), c.sweepFive);
  // The colour is compared with the state the button really has; the three checks above have
  // already tied that state to the table, so a label that disagrees with its own button fails
  // here.
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Flow().Starttext[i]->color, On(Flow().Buybtnlist[i]) ? tv::Color::green() : tv::Color::red());
}

// The rows sit on both sides of each price: 3 energy for an entry, 3 energy and 1 pass for a
// sweep, 15 energy and 5 passes for five. The pairs 15/4 and 14/5 each miss the five-fold price by
// one unit on one side, so neither half of the check can be dropped unnoticed.
INSTANTIATE_TEST_SUITE_P(Prices, FieldDungeonButtons,
                         testing::Values(ButtonCase{1, 0, 3, 1, true, true, false},  // exactly the single sweep's price
                                         ButtonCase{1, 0, 15, 4, true, true, false},  // a pass short of five
                                         ButtonCase{1, 0, 15, 5, true, true, true},
                                         ButtonCase{1, 0, 14, 5, true, true, false},
                                         ButtonCase{1, 0, 2, 9, false, false, false},  // too little energy
                                         ButtonCase{1, 0, 0, 0, false, false, false},
                                         ButtonCase{1, 1, 20, 9, true, false, false},  // next to clear: no sweep
                                         ButtonCase{1, 2, 20, 9, false, false, false}));  // not open yet

// Exactly three energy is the smallest sum that still enters, and it leaves 0. Dungeon 2 with two
// cleared is the next one to clear, so no pass is needed.
TEST_F(StageWindowsTest, EnteringPaysThreeEnergyAndStartsTheDungeonWithItsLimit) {
  Open(6, 2, 3, 0);
  Flow().StageClick(2);
  Flow().EnergyStartClick(0);
  EXPECT_EQ(PlayDataManager::GetEnergy(), 0);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::FLOW);
  EXPECT_EQ(Director().GetCurrentStage(), 2);
  EXPECT_TRUE(Hud().TimerPlayer);
  EXPECT_FLOAT_EQ(Hud().BossTimer, 180.0f);
  EXPECT_FALSE(menu->activeSelf()) << "the window and the menu it sits in close";
  EXPECT_FALSE(On(Flow().Buybtnlist[0])) << "the buttons show the energy left";
}

// The button is the position handed to EnergyStartClick: 0 enters, 1 sweeps once, 2 sweeps five
// times. The text in what is used just to label a failure.
struct RefusedCase {
  const char* what;
  int flow, select, energy, passes, button;
};
class RefusedEntries : public StageWindowsTest, public testing::WithParamInterface<RefusedCase> {};

// The handler is called directly, past the disabled button, so it has to check price and progress
// itself. Unchanged gold shows that a refused sweep pays no reward, and the open menu that the
// press did not close anything.
TEST_P(RefusedEntries, PayNothingAndStartNothing) {
  const RefusedCase& c = GetParam();
  SCOPED_TRACE(c.what);
  Open(4, c.flow, c.energy, c.passes);
  Flow().StageClick(c.select);
  const double gold = PlayDataManager::GetGold();
  Flow().EnergyStartClick(c.button);
  EXPECT_EQ(PlayDataManager::GetEnergy(), c.energy);
  EXPECT_EQ(PlayDataManager::GetSkipTicketCount(), c.passes);
  EXPECT_EQ(PlayDataManager::GetGold(), gold);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  EXPECT_TRUE(menu->activeSelf());
}

// Each row breaks one condition and satisfies the others. For example, four passes come with 20
// energy, so just the missing fifth pass can refuse the five-fold sweep.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedEntries,
                         testing::Values(RefusedCase{"two energy", 0, 0, 2, 0, 0},
                                         RefusedCase{"a dungeon not open yet", 1, 3, 20, 0, 0},
                                         RefusedCase{"a sweep without a pass", 1, 0, 20, 0, 1},
                                         RefusedCase{"a single sweep with two energy", 1, 0, 2, 3, 1},
                                         RefusedCase{"a five-fold sweep with four passes", 1, 0, 20, 4, 2},
                                         RefusedCase{"a five-fold sweep with fourteen energy", 1, 0, 14, 5, 2},
                                         RefusedCase{"a sweep of the dungeon not yet cleared", 1, 1, 20, 5, 1},
                                         RefusedCase{"a button the window does not have", 1, 0, 20, 5, 3}));

TEST_F(StageWindowsTest, AnEntryTheStoreGuardRefusesStartsNothing) {
  Open(4, 0, 10, 0);
  // A value changed behind the game's back: the guard refuses the next payment from its group.
  SecurityPrefs::SetInt("Energy", 50);
  // Dungeon 0 is open, and both the 10 energy given and the 50 written cover the price of 3, so
  // neither price nor progress can explain the refusal. The entry must start the stage only after
  // the payment has succeeded, or the stage would run unpaid.
  Flow().EnergyStartClick(0);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(PlayDataManager::IsBanCheck());
}

// The parameter is the button's position, 1 for the single sweep and 2 for the five-fold one.
class Sweeps : public StageWindowsTest, public testing::WithParamInterface<int> {};

TEST_P(Sweeps, PayTheRewardWithoutAStageAndLeaveProgressAlone) {
  const int button = GetParam();
  // From 20 energy and 6 passes the single sweep leaves 17 and 5, the five-fold one 5 and 1. Both
  // are affordable, so the test looks at the amounts and not at a refusal.
  const int passesPaid = button == 1 ? 1 : 5, energyPaid = button == 1 ? 3 : 15;
  const double times = button == 1 ? 1.0 : 5.0;
  Open(4, 1, 20, 6);
  // With one dungeon cleared the window opens on dungeon 1, which cannot be swept yet; dungeon 0
  // has to be selected first.
  Flow().StageClick(0);
  const double gold = PlayDataManager::GetGold(), clover = PlayDataManager::GetClover();
  const double redGems = PlayDataManager::GetRedGem();
  Flow().EnergyStartClick(button);
  EXPECT_EQ(PlayDataManager::GetEnergy(), 20 - energyPaid);
  EXPECT_EQ(PlayDataManager::GetSkipTicketCount(), 6 - passesPaid);
  // Rewards are measured as differences, so the balances the world starts with do not matter.
  // Dungeon 0 pays 1000 gold, 1000 clover and 100 red gems, and the five-fold sweep 5000, 5000 and
  // 500.
  EXPECT_DOUBLE_EQ(PlayDataManager::GetGold() - gold, 1000.0 * times);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetClover() - clover, 1000.0 * times);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetRedGem() - redGems, 100.0 * times);
  EXPECT_EQ(PlayDataManager::GetStageFlow(), 1);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  // One slot stands for each of the three currencies, also after five sweeps: the amounts are
  // multiplied, the slots are not repeated.
  EXPECT_EQ(ResultSlots(), 3u);
  EXPECT_TRUE(Shown(results->WindowObject));
}

INSTANTIATE_TEST_SUITE_P(SingleAndFiveFold, Sweeps, testing::Values(1, 2));

// Dungeon s pays 1000 x (s + 1) of kinds 1 and 2, and 100 x (s / 4 + 1) of special kind 3 + s % 4,
// with whole-number division. For s = 9 that is 10000, and 300 of kind 4.
TEST_F(StageWindowsTest, RewardTableCyclesTheSpecialKindAndRisesEveryFourDungeons) {
  struct Case {
    int s;
    double gold;
    int special;
    double amount;
  };
  const Case cases[] = {{0, 1000, 3, 100}, {1, 2000, 4, 100}, {2, 3000, 5, 100}, {3, 4000, 6, 100},
                        {4, 5000, 3, 200}, {5, 6000, 4, 200}, {9, 10000, 4, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.s);
    const auto amounts = StageFlowManager::RewardInfo(c.s);
    // Every kind is checked, with 0 expected for those the dungeon does not pay, so an amount that
    // lands under a wrong kind fails as well as a missing one.
    for (int kind = 0; kind < StageFlowManager::kRewardKinds; ++kind) {
      double expected = 0.0;
      if (kind == 1 || kind == 2) expected = c.gold;
      if (kind == c.special) expected = c.amount;
      EXPECT_DOUBLE_EQ(amounts[static_cast<size_t>(kind)], expected) << "kind " << kind;
    }
  }
}

// ArrowBtn[0] leads to the next page and ArrowBtn[1] to the previous one; each is hidden where no
// such page exists.
TEST_F(StageWindowsTest, PagesStayWithinThoseThatExist) {
  Open(4, 0, 20, 0);
  ASSERT_EQ(Flow().StageList.size(), 3u);
  // Five taps over three pages must stop at index 2. The surplus taps must not be counted either:
  // an index that had run on to 5 would need several taps back before the page changed.
  for (int tap = 0; tap < 5; ++tap) Flow().StageMove(true);
  EXPECT_EQ(Flow().CurrentStageIndex, 2);
  EXPECT_TRUE(Flow().StageList[2]->activeSelf());
  EXPECT_FALSE(Flow().ArrowBtn[0]->activeSelf()) << "no next arrow on the last page";
  EXPECT_TRUE(Flow().ArrowBtn[1]->activeSelf());
  Flow().StageMove(false);
  EXPECT_EQ(Flow().CurrentStageIndex, 1) << "one tap back shows the previous page";
  EXPECT_TRUE(Flow().StageList[1]->activeSelf());
  EXPECT_FALSE(Flow().StageList[2]->activeSelf());
  for (int tap = 0; tap < 4; ++tap) Flow().StageMove(false);
  EXPECT_EQ(Flow().CurrentStageIndex, 0);
  EXPECT_FALSE(Flow().ArrowBtn[1]->activeSelf());
}

// Slots are grouped by ten: index 12 lies on page 12 / 10 = 1, and index 27 is labelled "2-7".
// With 12 dungeons cleared, slots 0 to 11 are done, 12 is open and 13 is the first locked one,
// which also hides its reward picture.
TEST_F(StageWindowsTest, TheWindowOpensOnTheNextDungeonToClearWithLabelsAndLocks) {
  Open(4, 12, 20, 0);
  EXPECT_EQ(Flow().CurrentSelectIndex, 12);
  EXPECT_EQ(Flow().CurrentStageIndex, 1);
  EXPECT_TRUE(Flow().StageList[1]->activeSelf());
  EXPECT_TRUE(Flow().slotlist[12]->FocuseImage->activeSelf());
  EXPECT_FALSE(Flow().slotlist[11]->FocuseImage->activeSelf());
  EXPECT_EQ(Flow().slotlist[27]->StageText->text, "2-7");
  EXPECT_EQ(Flow().slotlist[0]->StageText->text, "0-0");
  EXPECT_FALSE(Flow().slotlist[12]->LockImage->activeSelf());
  EXPECT_TRUE(Flow().slotlist[13]->LockImage->activeSelf());
  EXPECT_FALSE(Flow().slotlist[13]->RewardImage->gameObject().activeSelf());
  // The preview shows dungeon 12's gold, clover and red gems.
  EXPECT_EQ(Flow().RewardSlotArray[0]->PriceText->text, "x1300a");
  // Dungeon 12 has 12 % 4 = 0, which selects the same special kind as dungeon 0, and the amount is
  // 100 x (12 / 4 + 1) = 400.
  EXPECT_EQ(Flow().RewardSlotArray[2]->PriceText->text, "x400");
}

// The highest stage reached is max, the stage being played is cur, and tab picks a hundred stages.
// Block k starts at stage 100 x tab + 10 x k, so states holds ten letters, one per block.
struct ChapterCase {
  int max, cur, tab;
  const char* states;  // per block: P passed, R in progress, r in progress with its mark, L locked with a move button, l locked
};
class ChapterBlocks : public StageWindowsTest, public testing::WithParamInterface<ChapterCase> {};

// A block that holds cur is in progress, with the mark if max lies beyond the block. Other blocks
// are passed when they end below max, and locked from max's block on; that first locked block
// still has a move button. With max 125 and cur 20, block 20 is r, block 110 is P, block 120 is L
// and block 130 is l.
TEST_P(ChapterBlocks, ShowPassedInProgressAndLocked) {
  const ChapterCase& c = GetParam();
  Open(c.cur, 0, 20, 0);
  for (int i = 0; i < c.max; ++i) ASSERT_TRUE(PlayDataManager::AddMaxStageLevel());
  auto* window = canvas->Find("StageWindow")->GetComponent<StageWindow>();
  // The tap fills the ten blocks for the chosen tab, so the highest stage has to be raised before
  // it.
  window->StageTapClick(c.tab);
  for (int k = 0; k < 10; ++k) {
    const StageSelectBtn& block = *window->StageBtn[static_cast<size_t>(k)];
    SCOPED_TRACE(k);
    const char state = c.states[k];
    EXPECT_EQ(block.SettingStage, 100 * c.tab + 10 * k);
    EXPECT_EQ(block.StageText->text, "Stage " + std::to_string(100 * c.tab + 10 * k));
    // A block in progress has no move button because the hero is already there.
    EXPECT_EQ(block.MoveBtn->activeSelf(), state == 'P' || state == 'L');
    EXPECT_EQ(block.RewardCheck->activeSelf(), state == 'P' || state == 'r');
    // Both kinds of locked block share one word; just the move button tells L from l.
    const std::string word = state == 'P' ? "" : state == 'R' || state == 'r' ? Msg(1110) : Msg(1111);
    EXPECT_EQ(block.ProgressText->text, word);
  }
}

INSTANTIATE_TEST_SUITE_P(Tabs, ChapterBlocks,
                         testing::Values(ChapterCase{125, 20, 0, "PPrPPPPPPP"}, ChapterCase{125, 20, 1, "PPLlllllll"},
                                         ChapterCase{125, 20, 2, "llllllllll"}, ChapterCase{125, 125, 1, "PPRlllllll"}));

// A move stores the block's first stage, except in the block that holds max, where it stores max
// itself. With max 125, block 30 stores 30, but block 120 stores 125.
struct MoveCase {
  int max, block, stored;
};
class ChapterMoves : public StageWindowsTest, public testing::WithParamInterface<MoveCase> {};

TEST_P(ChapterMoves, StoreTheBlocksStageAndReloadTheScene) {
  const MoveCase& c = GetParam();
  int loads = 0;
  // The registered loader does nothing but count, so the reload can be seen without building a
  // scene. It holds loads by reference and must therefore not run after the test body ends.
  tv::SceneManager::Register("1.Game", [&loads] { ++loads; });
  Open(5, 0, 20, 0);
  for (int i = 0; i < c.max; ++i) ASSERT_TRUE(PlayDataManager::AddMaxStageLevel());
  auto* window = canvas->Find("StageWindow")->GetComponent<StageWindow>();
  window->StageTapClick(c.block / 100);
  // Block 120 is on tab 120 / 100 = 1, at position 120 % 100 / 10 = 2.
  window->StageBtn[static_cast<size_t>(c.block % 100 / 10)]->OnClick();
  EXPECT_EQ(PlayDataManager::GetStageLevel(), c.stored);
  // The reload is given one frame to happen before it is counted; a count of exactly 1 also rules
  // out a press that asks for it twice.
  Step();
  EXPECT_EQ(loads, 1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ChapterMoves,
                         testing::Values(MoveCase{125, 120, 125}, MoveCase{125, 30, 30}, MoveCase{120, 120, 120}));

// The HUD's two entry buttons say where they lead and open it.
TEST_F(StageWindowsTest, TheHudsEntryButtonsOpenTheChaptersAndTheDungeonMenu) {
  Open(4, 0, 20, 0);
  // Open leaves the menu showing, while the loop expects each target to be closed before its
  // button is pressed.
  menu->SetActive(false);
  const struct {
    const char* button;
    const char* label;
    tv::GameObject* opens;
  } cases[] = {{"StageMenuBtn", "Stage", canvas->Find("StageWindow")},
               {"DungeonMenuBtn", "Dungeon", menu}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    tv::GameObject* button = canvas->Find(std::string("StageHUD/BtnHide/") + c.button);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(c.opens, nullptr);
    EXPECT_EQ(button->Find("Label")->GetComponent<tv::Text>()->text, c.label);
    EXPECT_FALSE(c.opens->activeSelf());
    // The click goes through the input layer and not straight to a handler, so the button must
    // also be reachable on the screen.
    tv::Input::Click(*button->GetComponent<tv::Button>());
    EXPECT_TRUE(c.opens->activeSelf());
    c.opens->SetActive(false);  // an open window covers the HUD's other button
  }
}

// Tab i opens at level 25 x i, so the first is open from the start and the second needs level 25.
// Labels count from one: TabList[1] reads "2".
TEST_F(StageWindowsTest, SoulTowerStepsOpenEveryTwentyFiveLevels) {
  Open(4, 0, 20, 0);
  // The player starts at level 1, so 23 level-ups reach 24, one short of the second step.
  for (int level = 1; level < 24; ++level) ASSERT_TRUE(PlayDataManager::AddLevel());
  tv::GameObject* window = Window("SoulTowerWindow");
  window->SetActive(true);
  auto* tower = window->GetComponent<DungeonWindow>();
  ASSERT_EQ(tower->TabList.size(), 10u);
  EXPECT_TRUE(tower->TabList[0]->ClickBtn->interactable);
  EXPECT_FALSE(tower->TabList[1]->ClickBtn->interactable);
  EXPECT_EQ(tower->TabList[1]->StageText->text, "2" + Msg(1241));
  EXPECT_EQ(tower->TabList[1]->LockText->text, "25" + Msg(1242));
  EXPECT_TRUE(tower->TabList[1]->LockText->gameObject().activeSelf());
  EXPECT_EQ(tower->TabList[1]->StageText->color, tv::Color::grey());
  // A locked step is refused even when selected by code.
  tower->OnClick(1);
  // The 0 is the position of the enter button, not a step. Energy 20 is more than the entry's 5,
  // so it is the lock that refuses.
  tower->OnStartClick(0);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  EXPECT_EQ(PlayDataManager::GetEnergy(), 20);

  ASSERT_TRUE(PlayDataManager::AddLevel());  // 25
  // Closing and opening the window makes it read the new level and redraw its locks.
  window->SetActive(false);
  window->SetActive(true);
  EXPECT_TRUE(tower->TabList[1]->ClickBtn->interactable);
  EXPECT_FALSE(tower->TabList[1]->LockText->gameObject().activeSelf());
  EXPECT_FALSE(tower->TabList[2]->ClickBtn->interactable);
}

class SoulTowerEntry : public StageWindowsTest, public testing::WithParamInterface<int> {};

// Values 4 and 5 stand on both sides of the price. No tab is clicked, so the entry uses the first
// one, which starts stage 1 and not 0.
TEST_P(SoulTowerEntry, NeedsFiveEnergy) {
  const int energy = GetParam();
  Open(4, 0, energy, 0);
  tv::GameObject* window = Window("SoulTowerWindow");
  window->SetActive(true);
  auto* tower = window->GetComponent<DungeonWindow>();
  EXPECT_EQ(tower->Buybtnlist[0]->interactable, energy >= 5);
  tower->OnStartClick(1);  // only the enter button's position enters
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::NORMAL);
  tower->OnStartClick(0);
  EXPECT_EQ(Director().GetStageMode(), energy >= 5 ? STAGETYPE::SOUL : STAGETYPE::NORMAL);
  EXPECT_EQ(PlayDataManager::GetEnergy(), energy >= 5 ? energy - 5 : energy);
  if (energy >= 5) {
    EXPECT_EQ(Director().GetCurrentStage(), 1);
    EXPECT_FALSE(menu->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Energy, SoulTowerEntry, testing::Values(0, 1, 4, 5));

class DemonHuntEntry : public StageWindowsTest, public testing::WithParamInterface<int> {};

TEST_P(DemonHuntEntry, NeedsADevilTicket) {
  const int tickets = GetParam();
  Open(4, 0, 20, 0);
  // Adding the difference sets the count to exactly tickets, whatever the world started with.
  ASSERT_TRUE(PlayDataManager::AddDevilTicketCount(tickets - PlayDataManager::GetDevilTicketCount()));
  tv::GameObject* window = Window("DemonWindow");
  window->SetActive(true);
  auto* demon = window->GetComponent<DemonWindow>();
  EXPECT_EQ(demon->StartButton->interactable, tickets > 0);
  EXPECT_EQ(demon->TicketText->color, tickets > 0 ? tv::Color::white() : tv::Color::red());
  demon->OnStartClick();
  EXPECT_EQ(Director().GetStageMode(), tickets > 0 ? STAGETYPE::DEMON : STAGETYPE::NORMAL);
  // A hunt costs one ticket, so 2 becomes 1 and 1 becomes 0; with none the count stays at 0 and
  // does not go negative.
  EXPECT_EQ(PlayDataManager::GetDevilTicketCount(), tickets > 0 ? tickets - 1 : 0);
  EXPECT_EQ(menu->activeSelf(), tickets == 0);
}

INSTANTIATE_TEST_SUITE_P(Tickets, DemonHuntEntry, testing::Values(0, 1, 2));

// A press whose manager is missing logs and changes nothing: above all, it takes no payment for
// a stage or a reward that cannot come.
enum class Missing { Director, Results, Hud };
// The press is matched by its exact text in the test body. A text that matches no branch presses
// nothing, and the check of the log then fails.
struct MissingManagerCase {
  const char* press;
  Missing missing;
};
class MissingManager : public StageWindowsTest, public testing::WithParamInterface<MissingManagerCase> {};

TEST_P(MissingManager, APressPaysNothingAndStartsNothing) {
  const MissingManagerCase& c = GetParam();
  const std::string press = c.press;
  // Energy 20, 6 passes, 2 tickets and the cleared dungeon 0 meet the conditions of all the
  // presses, so the missing manager is the one reason left to refuse.
  Open(4, 1, 20, 6);
  ASSERT_TRUE(PlayDataManager::AddDevilTicketCount(2 - PlayDataManager::GetDevilTicketCount()));
  Flow().StageClick(0);
  tv::GameObject* tower = Window("SoulTowerWindow");
  tv::GameObject* demon = Window("DemonWindow");
  tower->SetActive(true);
  demon->SetActive(true);
  const double gold = PlayDataManager::GetGold();
  // The mode is read, and the object to remove is looked up, while the managers still exist; both
  // go through accessors that need them.
  const STAGETYPE mode = Director().GetStageMode();
  tv::GameObject* gone = c.missing == Missing::Director  ? &Director().gameObject()
                         : c.missing == Missing::Results ? &results->gameObject()
                                                          : &Hud().gameObject();
  const char* goneName = c.missing == Missing::Director ? "ObjectSpawner" : c.missing == Missing::Results ? "ResultWindow" : "StageUIInfo";
  tv::Destroy(gone);
  // The capture starts after the destruction, so the name it must contain comes from the press
  // itself.
  tv::LogCapture log;
  if (press == "sweep") Flow().EnergyStartClick(1);
  if (press == "five-fold sweep") Flow().EnergyStartClick(2);
  if (press == "enter") Flow().EnergyStartClick(0);
  if (press == "soul tower") tower->GetComponent<DungeonWindow>()->OnStartClick(0);
  if (press == "demon hunt") demon->GetComponent<DemonWindow>()->OnStartClick();
  EXPECT_TRUE(log.Contains(goneName)) << "the refusal names what is missing";
  EXPECT_EQ(PlayDataManager::GetEnergy(), 20);
  EXPECT_EQ(PlayDataManager::GetSkipTicketCount(), 6);
  EXPECT_EQ(PlayDataManager::GetDevilTicketCount(), 2);
  EXPECT_EQ(PlayDataManager::GetGold(), gold);
  // The HUD and the director are asked only in the cases that did not destroy them.
  if (c.missing != Missing::Hud) EXPECT_FALSE(Hud().TimerPlayer) << "no stage clock started";
  if (c.missing != Missing::Director) EXPECT_EQ(Director().GetStageMode(), mode) << "no stage started";
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_TRUE(tower->activeSelf());
  EXPECT_TRUE(demon->activeSelf());
  // A further frame runs with the manager gone, so trouble left behind by the press would still
  // show within this test.
  Step();
}

// Sweeps need the result window, the field dungeon's entry is tried without the director, and the
// tower and the hunt are tried without either the director or the HUD.
INSTANTIATE_TEST_SUITE_P(Presses, MissingManager,
                         testing::Values(MissingManagerCase{"sweep", Missing::Results},
                                         MissingManagerCase{"five-fold sweep", Missing::Results},
                                         MissingManagerCase{"enter", Missing::Director},
                                         MissingManagerCase{"soul tower", Missing::Director},
                                         MissingManagerCase{"demon hunt", Missing::Director},
                                         MissingManagerCase{"soul tower", Missing::Hud},
                                         MissingManagerCase{"demon hunt", Missing::Hud}),
                         [](const testing::TestParamInfo<MissingManagerCase>& info) {
                           // Test names may not contain spaces or hyphens, so just letters and
                           // digits are kept: "five-fold sweep" becomes
                           // fivefoldsweepWithoutResults. The ending keeps names unique, since
                           // "soul tower" and "demon hunt" each occur twice.
                           std::string name;
                           for (const char c : std::string(info.param.press))
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           const Missing m = info.param.missing;
                           return name + (m == Missing::Director ? "WithoutDirector" : m == Missing::Results ? "WithoutResults" : "WithoutHud");
                         });

}  // namespace
