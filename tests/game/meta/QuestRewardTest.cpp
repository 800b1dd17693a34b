// Claims on the quest bar: each kind of reward granted once with its slot and popup, the
// completion window's 4-second close (on game time), two claims in quick succession, the last
// quest, and claims the checksum guard refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/game/meta/QuestTestWorld.h"

namespace {

using questtest::QuestWorld;

// The field order matters: Now and the deltas in the reward table fill it by position. A delta of
// {30000, 0, 0, 300, 0, 0, 0} means 30000 gold and 300 gems.
struct Balances {
  double gold, clover, stones;
  int gems, duel, skill0, pet0;
  static Balances Now() {
    return {PlayDataManager::GetGold(),      PlayDataManager::GetClover(),    PlayDataManager::GetRevamp(),
            PlayDataManager::GetGem(),       PlayDataManager::GetPVPTicketCount(), PlayDataManager::GetSkillItem(0),
            PlayDataManager::GetPetItem(0)};
  }
};

class QuestRewardTest : public QuestWorld {
 protected:
  // Handles whose object is gone are skipped, so the count covers popups that still exist and not
  // the raw length of the list.
  std::vector<tv::GameObject*> Popups() const {
    std::vector<tv::GameObject*> popups;
    for (const tv::Handle<tv::GameObject>& h : bar->RewardMsgList)
      if (h) popups.push_back(h.Get());
    return popups;
  }
  static std::string PopupText(tv::GameObject* popup) { return popup->Find("MsgText")->GetComponent<tv::Text>()->text; }
};

// The done field is the odd index before the claim; a successful claim moves it to the next even
// one.
struct RewardCase {
  int done;
  Balances delta;
  std::vector<std::string> slots;  // slot texts in order
  int step;                        // pointer step after the claim, -1 none
};

// Every claim of the chain but the last (which has its own test below), in order.
TEST_F(QuestRewardTest, EveryRewardIsGrantedOnceWithItsSlotAndPopup) {
  // Slot texts follow the order in which the claim hands things out, which is not the field order
  // of Balances: claim 53 lists gems before gold. Amounts from 10000 up use the shortened form, so
  // 30000 reads x3000a while 8000 stays x8000.
  const RewardCase cases[] = {
      {1, {100, 0, 0, 0, 0, 0, 0}, {"x100"}, 0},
      {3, {100, 0, 0, 0, 0, 0, 0}, {"x100"}, 1},
      {5, {200, 0, 1000, 0, 0, 0, 0}, {"x200", "x1000"}, 2},
      {7, {1000, 1000, 0, 0, 0, 0, 0}, {"x1000", "x1000"}, -1},
      {9, {100, 0, 0, 0, 0, 0, 0}, {"x100"}, 1},
      {11, {0, 0, 0, 0, 0, 1, 0}, {"C"}, 3},
      {13, {3000, 0, 0, 0, 0, 0, 0}, {"x3000"}, -1},
      {15, {3000, 0, 0, 0, 0, 0, 0}, {"x3000"}, 1},
      {17, {0, 0, 0, 100, 0, 0, 0}, {"x100"}, 4},
      {19, {5000, 0, 0, 0, 0, 0, 0}, {"x5000"}, -1},
      {21, {8000, 0, 0, 0, 0, 0, 0}, {"x8000"}, 1},
      {23, {8000, 0, 0, 0, 0, 0, 0}, {"x8000"}, 5},
      {25, {8000, 0, 0, 0, 0, 0, 0}, {"x8000"}, -1},
      {27, {10000, 0, 0, 0, 0, 0, 0}, {"x1000a"}, 1},
      {29, {10000, 0, 0, 0, 0, 0, 0}, {"x1000a"}, 6},
      {31, {20000, 0, 0, 0, 0, 0, 0}, {"x2000a"}, 7},
      {33, {20000, 0, 0, 0, 0, 0, 0}, {"x2000a"}, -1},
      {35, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 1},
      {37, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 10},
      {39, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 8},
      {41, {50000, 0, 0, 0, 0, 0, 0}, {"x5000a"}, 12},
      {43, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, -1},
      {45, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 1},
      {47, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 6},
      {49, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, -1},
      {51, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 1},
      {53, {30000, 0, 0, 300, 0, 0, 0}, {"x300", "x3000a"}, 9},
      {55, {50000, 0, 0, 0, 0, 0, 0}, {"x5000a"}, 6},
      {57, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, -1},
      {59, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 1},
      {61, {0, 0, 0, 0, 0, 0, 1}, {"D"}, 13},
      {63, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, -1},
      {65, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, -1},
      {67, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, 11},
      {69, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, -1},
      {71, {30000, 0, 0, 0, 0, 0, 0}, {"x3000a"}, -1},
      {73, {50000, 0, 0, 0, 1, 0, 0}, {"x5000a", "x1"}, 15},
  };
  StoreQuest(0);
  Build();
  for (const RewardCase& c : cases) {
    StoreQuest(c.done);
    bar->QuestInfoSetting();
    // Reset so that a row expecting -1 proves that its claim set no step, rather than finding one
    // left by an earlier row.
    manager->QuestIndex = -1;
    const Balances before = Balances::Now();
    PressBar();
    // The balances are read after both presses, so a reward paid twice would double the
    // difference.
    PressBar();  // the second press finds a quest in progress
    const Balances after = Balances::Now();
    EXPECT_EQ(Quest(), c.done + 1) << c.done;
    // Exact comparison works for these doubles because the amounts are whole numbers, which a
    // double holds without rounding.
    EXPECT_EQ(after.gold - before.gold, c.delta.gold) << c.done;
    EXPECT_EQ(after.clover - before.clover, c.delta.clover) << c.done;
    EXPECT_EQ(after.stones - before.stones, c.delta.stones) << c.done;
    EXPECT_EQ(after.gems - before.gems, c.delta.gems) << c.done;
    EXPECT_EQ(after.duel - before.duel, c.delta.duel) << c.done;
    EXPECT_EQ(after.skill0 - before.skill0, c.delta.skill0) << c.done;
    EXPECT_EQ(after.pet0 - before.pet0, c.delta.pet0) << c.done;

    EXPECT_TRUE(WindowShown()) << c.done;
    EXPECT_EQ(canvas->Find("QuestComplateWindow/TitleText")->GetComponent<tv::Text>()->text, "Quest complete");
    ASSERT_EQ(Slots(), c.slots.size()) << c.done;
    for (size_t s = 0; s < c.slots.size(); ++s) EXPECT_EQ(SlotText(s), c.slots[s]) << c.done << " slot " << s;
    const std::vector<tv::GameObject*> popups = Popups();
    ASSERT_EQ(popups.size(), c.slots.size()) << c.done;
    // Popups are created with the claim but held back while the completion window is up.
    for (tv::GameObject* popup : popups) EXPECT_FALSE(popup->activeSelf()) << c.done;
    EXPECT_EQ(manager->QuestIndex, c.step) << c.done;
    EXPECT_EQ(Title().find("(complete)"), std::string::npos) << "the bar shows the next quest";

    // Outlasts the four-second window; otherwise the next claim would share it and its slots would
    // add to this row's.
    RunSeconds(4.2);
    EXPECT_FALSE(WindowShown()) << c.done;
    EXPECT_EQ(Slots(), 0u) << c.done;
  }
}

// Popups come in the same order as the slots, so the first belongs to the gold and the second to
// the clover.
TEST_F(QuestRewardTest, PopupsNameTheirGrants) {
  StoreQuest(7);
  Build();
  PressBar();
  const std::vector<tv::GameObject*> popups = Popups();
  ASSERT_EQ(popups.size(), 2u);
  EXPECT_EQ(PopupText(popups[0]), "gold x1000 Get");
  EXPECT_EQ(PopupText(popups[1]), "clover x1000 Get");
}

TEST_F(QuestRewardTest, TheWindowClosesAfterFourSecondsAndReleasesThePopups) {
  StoreQuest(5);
  Build();
  RunSeconds(0.5);
  PressBar();
  ASSERT_TRUE(WindowShown());
  EXPECT_FLOAT_EQ(bar->CloseSlider->maxValue(), 4.0f);
  const std::vector<tv::GameObject*> popups = Popups();
  ASSERT_EQ(popups.size(), 2u);
  // 3.9 seconds is just inside the window's four; the following 0.15 carries it to 4.05, just past
  // them.
  RunSeconds(3.9);
  EXPECT_TRUE(WindowShown());
  EXPECT_FALSE(popups[0]->activeSelf());
  RunSeconds(0.15);
  EXPECT_FALSE(WindowShown());
  EXPECT_TRUE(bar->RewardMsgList.empty());
  for (tv::GameObject* popup : popups) EXPECT_TRUE(popup->activeSelf());
  // A handle is needed from here on, since it turns empty when the object is destroyed and a raw
  // pointer would not show that.
  const tv::Handle<tv::GameObject> first = popups[0]->handle();
  // A second period of four seconds starts when the popup is released, so it is checked at 3.9 and
  // again at 4.1 seconds after the close.
  RunSeconds(3.9);
  EXPECT_TRUE(first);
  RunSeconds(0.2);
  EXPECT_FALSE(first) << "a released popup goes 4 seconds later";
}

// At half speed the four game seconds take eight seconds of running: 7.8 gives 3.9 on the slider's
// clock and leaves the window up, 8.1 gives 4.05 and closes it.
TEST_F(QuestRewardTest, TheCountdownRunsOnGameTime) {
  StoreQuest(3);
  Build();
  RunSeconds(0.5);
  tv::Time::SetTimeScale(0.5f);
  PressBar();
  RunSeconds(7.8);
  EXPECT_TRUE(WindowShown());
  RunSeconds(0.3);
  EXPECT_FALSE(WindowShown());
  // The scale is global, so it has to be put back for the tests that follow.
  tv::Time::SetTimeScale(1.0f);
}

TEST_F(QuestRewardTest, TwoClaimsInQuickSuccessionShareTheWindowAndItsSlider) {
  StoreQuest(1);
  // Written before Build, so that quest 2 is already met when the first claim starts it and a
  // second claim is possible while the window is still open.
  StoreInt("GoldStateLevel0", 2);  // the next quest's goal is met already
  Build();
  RunSeconds(0.5);
  PressBar();
  EXPECT_EQ(Quest(), 3) << "quest 2 is done the moment it starts";
  RunSeconds(1.0);
  PressBar();
  EXPECT_EQ(Quest(), 4);
  EXPECT_EQ(Slots(), 2u);
  EXPECT_EQ(bar->RewardMsgList.size(), 2u);
  // The second claim fills the slider again from about 3, and one frame of 1/64 second has been
  // taken off by the time it is read.
  EXPECT_FLOAT_EQ(bar->CloseSlider->value(), 4.0f - 1.0f / 64.0f);
  // Both countdowns lower the one slider: it empties in about 2 seconds.
  RunSeconds(1.9);
  EXPECT_TRUE(WindowShown());
  RunSeconds(0.2);
  EXPECT_FALSE(WindowShown());
  EXPECT_TRUE(bar->RewardMsgList.empty());
  // Claims 1 and 3 pay 100 each; sharing the window must not lose or repeat either.
  EXPECT_EQ(PlayDataManager::GetGold(), 200.0);
  RunSeconds(3.0);
  EXPECT_FALSE(WindowShown()) << "the second countdown finds nothing left to close";
}

// The claim of 75 leads to 76, past the end, so there is no next quest to draw: the gold is paid,
// but the bar goes and no window, slot, popup or pointer step appears.
TEST_F(QuestRewardTest, TheLastClaimPaysAndEndsTheChainWithoutAWindow) {
  StoreQuest(75);
  Build();
  manager->QuestIndex = -1;
  const double gold = PlayDataManager::GetGold();
  PressBar();
  EXPECT_EQ(Quest(), 76);
  EXPECT_EQ(PlayDataManager::GetGold(), gold + 50000.0);
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(Slots(), 0u);
  EXPECT_TRUE(bar->RewardMsgList.empty());
  EXPECT_EQ(manager->QuestIndex, -1);
}

// Quest 74 is done the moment it starts for a player who already has a duel rating, so the last
// claim can come while claim 73 still counts down; the bar that goes with the last claim must
// not leave claim 73's window up with its popups held back.
TEST_F(QuestRewardTest, TheLastClaimDuringACountdownStillReleasesThatClaim) {
  StoreQuest(73);
  StoreInt("PVRANT", 1200);
  Build();
  RunSeconds(0.5);
  PressBar();
  const std::vector<tv::GameObject*> popups = Popups();
  ASSERT_EQ(popups.size(), 2u);
  RunSeconds(1.1);
  ASSERT_EQ(Quest(), 75) << "quest 74 is done at its first test";
  PressBar();
  EXPECT_EQ(Quest(), 76);
  EXPECT_FALSE(BarShown());
  RunSeconds(0.1);
  for (tv::GameObject* popup : popups) EXPECT_TRUE(popup->activeSelf()) << "claim 73's popups are shown";
  EXPECT_EQ(PopupText(popups[0]), "gold x5000a Get");
  // Longer than the remainder of the countdown, so a window still open now would be one that
  // nothing closes any more.
  RunSeconds(4.5);
  EXPECT_FALSE(WindowShown());
  EXPECT_EQ(Slots(), 0u);
  EXPECT_TRUE(bar->RewardMsgList.empty());
  // The single ticket comes from claim 73; releasing its popups early must not grant it again.
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 1);
}

// An even index has no reward waiting, so the press must not touch the index, the gold or the
// window.
TEST_F(QuestRewardTest, APressOnAQuestInProgressChangesNothing) {
  StoreQuest(4);
  Build();
  const Balances before = Balances::Now();
  PressBar();
  EXPECT_EQ(Quest(), 4);
  EXPECT_EQ(Balances::Now().gold, before.gold);
  EXPECT_FALSE(WindowShown());
}

// A claim that cannot write all it touches writes nothing: the reward keeps waiting, and is paid
// in full once the stored sums match again.
TEST_F(QuestRewardTest, ARefusedClaimPaysNothingAndStaysClaimable) {
  struct Case {
    int done;
    const char* tampered;  // a value of a group the claim writes, changed behind the guard's back
  };
  // The changed value need not be one the reward raises: claim 5 pays gold and stones, yet a
  // PVPTicket out of line stops it too, because the check covers whole groups.
  const Case cases[] = {{5, "Gold"}, {5, "PVPTicket"}, {11, "Skill3"}, {17, "AllGem"}, {61, "Pet5"}, {73, "Energy"}};
  StoreQuest(0);
  Build();
  for (const Case& c : cases) {
    StoreQuest(c.done);
    bar->QuestInfoSetting();
    const Balances before = Balances::Now();
    // Gold is stored as a double and so is changed through SetDouble, by one, to put it out of
    // line with its sum.
    if (std::string(c.tampered) == "Gold") {
      SecurityPrefs::SetDouble("Gold", before.gold + 1.0);
    } else {
      Tamper(c.tampered, 7);
    }
    // Read after the tampering, since the Gold case has itself raised the balance by one and the
    // earlier snapshot would no longer match.
    const double goldShown = PlayDataManager::GetGold();
    PressBar();
    EXPECT_EQ(Quest(), c.done) << c.done << " " << c.tampered;
    EXPECT_EQ(PlayDataManager::GetGold(), goldShown) << c.done << " " << c.tampered;
    EXPECT_EQ(PlayDataManager::GetRevamp(), before.stones) << c.done << " " << c.tampered;
    EXPECT_EQ(PlayDataManager::GetGem(), before.gems) << c.done << " " << c.tampered;
    EXPECT_EQ(PlayDataManager::GetSkillItem(0), before.skill0) << c.done << " " << c.tampered;
    EXPECT_EQ(PlayDataManager::GetPetItem(0), before.pet0) << c.done << " " << c.tampered;
    EXPECT_FALSE(WindowShown()) << c.done << " " << c.tampered;
    EXPECT_TRUE(bar->RewardMsgList.empty()) << c.done << " " << c.tampered;

    // Redoing the sums accepts the changed values as they stand, and the same claim then goes
    // through without the quest being set again.
    PlayDataManager::FirstAllDataSet();
    PressBar();
    EXPECT_EQ(Quest(), c.done + 1) << c.done << " " << c.tampered;
    // Lets the window of the paid claim close, so the next case's check for a hidden window starts
    // from a closed one.
    RunSeconds(4.2);
  }
}

}  // namespace
