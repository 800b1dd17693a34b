// The offline-time reward window: when it pays, what it shows, and what a refused grant and a
// later reading in the same scene do to the banked minutes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/ui/Text.h"
#include "game/meta/QuestComplateWindow.h"
#include "game/meta/RewardSlotTemplate.h"
#include "game/meta/TimeRewardWindow.h"
#include "game/shell/ClearRewardSlot.h"
#include "game/state/BigNumberText.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "tests/game/meta/RewardTestWorld.h"

namespace {

using PDM = PlayDataManager;

class TimeRewardTest : public ::testing::Test {
 protected:
  TimeRewardTest() {
    // The slot prefab named below must be registered before OpenWindow creates slots from it.
    EnsureRewardSlotTemplate();
    root = tv::GameObject::Create("TimeRewardWindow");
    reward = root->AddComponent<TimeRewardWindow>();
    tv::GameObject* windowObject = tv::GameObject::Create("QuestComplateWindow", root);
    // The inner window stays hidden until a reward is paid, so its active state tells the tests
    // whether anything was shown.
    windowObject->SetActive(false);
    window = windowObject->AddComponent<QuestComplateWindow>();
    window->TitleText = shelltest::MakeText("Title", windowObject)->handle<tv::Text>();
    window->TimeText = shelltest::MakeText("Time", windowObject)->handle<tv::Text>();
    slots = tv::GameObject::Create("ResultSlotItem", windowObject);
    window->ResultSlotItem = slots->handle();
    window->ResultSlotItemPrefab = meta_templates::kRewardSlot;
    reward->questWindow = window->handle<QuestComplateWindow>();
  }

  // Reads the slots in child order, which the tests expect to be gold, clover, experience.
  std::vector<std::string> SlotTexts() const {
    std::vector<std::string> texts;
    for (tv::GameObject* slot : slots->children()) texts.push_back(slot->GetComponent<ClearRewardSlot>()->GetText());
    return texts;
  }
  static void SetBestStage(int stage) {
    // The stage is raised one step at a time through the game's own call, so the count equals the
    // best stage only from a fresh save. A failed ASSERT leaves this helper alone, not the calling
    // test.
    for (int i = 0; i < stage; ++i) ASSERT_TRUE(PDM::AddMaxStageLevel());
  }

  rewardtest::World world;
  tv::GameObject* root = nullptr;
  TimeRewardWindow* reward = nullptr;
  QuestComplateWindow* window = nullptr;
  tv::GameObject* slots = nullptr;
};

// One row gives the banked minutes, the best stage that scales the experience, and the time text
// that is expected.
struct Banked {
  int minutes;
  int bestStage;
  const char* wantTime;  // empty: nothing is shown
};
void PrintTo(const Banked& b, std::ostream* os) { *os << b.minutes << " minutes, best stage " << b.bestStage; }

class BankedMinutesTest : public TimeRewardTest, public ::testing::WithParamInterface<Banked> {};

TEST_P(BankedMinutesTest, PaysOnlyAboveThirtyMinutes) {
  const Banked& b = GetParam();
  SetBestStage(b.bestStage);
  // The stored number is in minutes: 31 is later shown as "0h 31m".
  SecurityPrefs::SetInt("RewardSeond", b.minutes);
  // Taken before the window opens, because the checks below compare against these balances.
  const double gold = PDM::GetGold(), clover = PDM::GetClover();
  const int level = PDM::GetLevel(), exp = PDM::GetExp();
  // Gold and clover grow in proportion to the minutes: 31 minutes give 310 times the reward rate.
  const double goldReward = 10.0 * b.minutes * world.data->CoinReward(4);
  const double cloverReward = 10.0 * b.minutes * world.data->CloverReward(4);

  reward->OpenWindow();

  const bool pays = *b.wantTime != '\0';
  if (!pays) {
    // Minutes that do not pay are not lost; they stay banked and can add up to a later reward.
    EXPECT_EQ(PDM::GetTimeRewardSeond(), b.minutes);
    EXPECT_EQ(PDM::GetGold(), gold);
    EXPECT_FALSE(reward->questWindow);  // nothing to show: the window took itself away
    EXPECT_EQ(rewardtest::World::Plays("QUEST"), 0);
    return;
  }
  EXPECT_TRUE(window->gameObject().activeSelf());
  EXPECT_EQ(window->TitleText->text, "Time reward");
  EXPECT_EQ(window->TimeText->text, b.wantTime);
  // Experience is minutes times best stage, 31 * 2 = 62 for the third case. A best stage of 0
  // still gets its slot, reading "x0".
  EXPECT_EQ(SlotTexts(), (std::vector<std::string>{"x" + BigNumberText(goldReward), "x" + BigNumberText(cloverReward),
                                                   "x" + BigNumberText(b.minutes * b.bestStage)}));
  EXPECT_DOUBLE_EQ(PDM::GetGold(), gold + goldReward);
  EXPECT_DOUBLE_EQ(PDM::GetClover(), clover + cloverReward);
  // The first level needs 15 experience; a grant that reaches it gives one level and keeps the rest.
  const int gained = exp + b.minutes * b.bestStage;
  // Starting from 0 experience, a gain of 62 gives one level and leaves 47; the rest is not turned
  // into further levels here, even when it is well above 15.
  EXPECT_EQ(PDM::GetLevel(), gained >= 15 ? level + 1 : level);
  EXPECT_EQ(PDM::GetExp(), gained >= 15 ? gained - 15 : gained);
  // The payment empties the bank, so the same minutes cannot be paid twice.
  EXPECT_EQ(PDM::GetTimeRewardSeond(), 0);
  EXPECT_EQ(rewardtest::World::Plays("QUEST"), 1);
  // The reward stays on screen until the player's press takes it away.
  ASSERT_TRUE(root->GetComponent<TimeRewardWindow>());
  // The press removes the component and the inner window but leaves root in place, which is why
  // root can still be searched after the frame.
  reward->GetRewardClick();
  world.Step();
  EXPECT_EQ(root->GetComponent<TimeRewardWindow>(), nullptr);
  EXPECT_EQ(root->Find("QuestComplateWindow"), nullptr);
}

// 30 and 31 stand on either side of the threshold. 125 minutes is 2 * 60 + 5, and the minutes are
// printed without a leading zero.
INSTANTIATE_TEST_SUITE_P(Minutes, BankedMinutesTest,
                         ::testing::Values(Banked{30, 2, ""}, Banked{0, 2, ""}, Banked{31, 2, "0h 31m"},
                                           Banked{125, 1, "2h 5m"}, Banked{480, 3, "8h 0m"},
                                           Banked{60, 0, "1h 0m"}));

TEST_F(TimeRewardTest, ARefusedGrantKeepsTheMinutesBanked) {
  // Just enough to pay, so only the refusal can keep the reward back.
  SecurityPrefs::SetInt("RewardSeond", 31);
  SecurityPrefs::SetDouble("Gold", 777.0);  // behind the guard's back: the double sums no longer match
  tv::LogCapture log;

  reward->OpenWindow();

  // The altered amount is neither raised by the reward nor reset.
  EXPECT_EQ(PDM::GetGold(), 777.0);
  EXPECT_EQ(PDM::GetTimeRewardSeond(), 31);
  EXPECT_TRUE(log.Contains("TimeRewardWindow: the offline reward was refused; the minutes stay banked"));
  // Nothing was paid, so nothing is shown as paid.
  EXPECT_FALSE(window->gameObject().activeSelf());
  EXPECT_NE(window->TitleText->text, "Time reward");
  EXPECT_TRUE(slots->children().empty());
  EXPECT_EQ(rewardtest::World::Plays("QUEST"), 0);
}

TEST_F(TimeRewardTest, ALaterReadingWithFewMinutesClosesTheWindowWithoutANewReward) {
  // The first reading pays these 90 minutes and empties the bank, so the 20 added below are all
  // that the second one finds.
  SecurityPrefs::SetInt("RewardSeond", 90);
  reward->OpenWindow();
  ASSERT_TRUE(window->gameObject().activeSelf());
  // Read after the first payment, so any further gold would come from the second reading.
  const double gold = PDM::GetGold();
  PDM::AddRewardSeond(20);

  reward->OpenWindow();
  world.Step();

  EXPECT_EQ(PDM::GetGold(), gold);
  EXPECT_EQ(PDM::GetTimeRewardSeond(), 20);
  // The second reading takes down the window still open from the first, without a press from the
  // player.
  EXPECT_EQ(root->GetComponent<TimeRewardWindow>(), nullptr);
  EXPECT_EQ(root->Find("QuestComplateWindow"), nullptr);
}

}  // namespace
