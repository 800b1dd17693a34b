// The achievement window as laid out in the reward window: progress texts and bars, the step
// boundary of every achievement, claims, held claims and a refused claim.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Input.h"
#include "game/meta/AchievementsWindow.h"
#include "game/scenes/UpgradeLayer.h"
#include "tests/game/meta/MetaTestWorld.h"

namespace {

// Adds the achievement panel to the world's window. A counter written to the store shows on its
// row after Open, WindowRefresh or the panel's own timed refresh, so tests write it first.
class AchievementsTest : public metatest::MetaWorld {
 protected:
  // The base class is already constructed here, so its window can be used, and the panel is in
  // place before a test calls Open.
  AchievementsTest() { achievements = upgrade_layer::BuildAchievementsPanel(window); }

  static std::string Row(int t) { return "AchievementsWindow/AchievementsBtn" + std::to_string(t); }
  tv::Button& Claim(int t) const { return *ButtonAt(Row(t) + "/BuyBtn"); }
  // Writes the store directly, so that a test can put a counter exactly on a step or one short of
  // it.
  static void SetCounter(int t, int value) { StoreInt("AchievementsCn" + std::to_string(t), value); }

  AchievementsWindow* achievements = nullptr;
};

// A claim shows its gems as a toast and the top bar counts them at once.
TEST_F(AchievementsTest, AClaimShowsItsGemToastAndTheTopBarsNewCount) {
  // An empty parent of the test's own, so that the toasts under it can be counted.
  tv::GameObject* toastRows = tv::GameObject::Create("ToastRows");
  toasts->MsgPar = toastRows->handle();
  TopUI* top = MakeTopBar();
  StoreInt("Gem", 40);
  // Draws the 40 gems first; the 65 read later is then the claim's own update, 40 + 25.
  top->OnRefresh();
  SetCounter(3, PlayDataManager::GetAchievementsUpCount(3));
  Open();
  tv::Input::Click(Claim(3));
  ASSERT_EQ(PlayDataManager::GetGem(), 65);
  EXPECT_EQ(top->GemText->text, "65");
  ASSERT_EQ(toastRows->children().size(), 1u);
  tv::GameObject* toast = toastRows->children()[0];
  EXPECT_TRUE(toast->activeSelf());
  EXPECT_EQ(toast->Find("MsgText")->GetComponent<tv::Text>()->text, "Gem x25 Get");
}

TEST_F(AchievementsTest, NewPlayerSeesEmptyRedRows) {
  Open();
  // The step of each row in row order: row 0 needs 1, row 2 needs 500. The loop indexes this by
  // row, so a new row needs a number here.
  const int steps[] = {1, 1, 500, 20, 20, 10, 20, 10, 5, 10, 10, 10, 10};
  for (int t = 0; t < AchievementsBtn::kRowCount; ++t) {
    EXPECT_EQ(TextAt(Row(t) + "/BuyBtn/PriceText"), "0/" + std::to_string(steps[t])) << t;
    EXPECT_EQ(TextWidgetAt(Row(t) + "/BuyBtn/PriceText")->color, tv::Color::red()) << t;
    EXPECT_EQ(ImageAt(Row(t) + "/SliderBar")->fillAmount(), 0.0f) << t;
  }
  EXPECT_EQ(TextAt(Row(0) + "/TitleText"), "Level up");
  EXPECT_EQ(TextAt(Row(12) + "/TitleText"), "Learning skills");
}

TEST_F(AchievementsTest, EveryAchievementPaysAtItsStepAndNotBefore) {
  Open();
  for (int t = 0; t < AchievementsBtn::kRowCount; ++t) {
    const int step = PlayDataManager::GetAchievementsUpCount(t);
    // One short of the step, which is 499 of 500 for row 2.
    SetCounter(t, step - 1);
    achievements->WindowRefresh();
    // Read again for each row, because the row before has paid 25.
    const int gems = PlayDataManager::GetGem();
    tv::Input::Click(Claim(t));
    EXPECT_EQ(PlayDataManager::GetGem(), gems) << t << ": one short of the step";
    EXPECT_EQ(TextWidgetAt(Row(t) + "/BuyBtn/PriceText")->color, tv::Color::red()) << t;

    SetCounter(t, step);
    achievements->WindowRefresh();
    EXPECT_EQ(TextWidgetAt(Row(t) + "/BuyBtn/PriceText")->color, tv::Color::green()) << t;
    EXPECT_EQ(ImageAt(Row(t) + "/SliderBar")->fillAmount(), 1.0f) << t;
    tv::Input::Click(Claim(t));
    EXPECT_EQ(PlayDataManager::GetGem(), gems + 25) << t;
    // The amount already rewarded rises by one step, and the row starts again from 0 towards the
    // next.
    EXPECT_EQ(PlayDataManager::GetAchievCU(t), step) << t;
    EXPECT_EQ(TextAt(Row(t) + "/BuyBtn/PriceText"), "0/" + std::to_string(step)) << t;
  }
}

TEST_F(AchievementsTest, ProgressBeyondAStepCarriesOver) {
  SetCounter(2, 1234);
  Open();
  EXPECT_EQ(TextAt(Row(2) + "/BuyBtn/PriceText"), "1234/500");
  EXPECT_EQ(ImageAt(Row(2) + "/SliderBar")->fillAmount(), 1.0f);  // shown full, never beyond
  // 1234 holds two steps of 500. The first two clicks pay 25 each and the third finds only 234, so
  // it pays nothing: 50 gems in all and a bar at 234 / 500 = 0.468.
  tv::Input::Click(Claim(2));
  tv::Input::Click(Claim(2));
  tv::Input::Click(Claim(2));
  EXPECT_EQ(TextAt(Row(2) + "/BuyBtn/PriceText"), "234/500");
  EXPECT_NEAR(ImageAt(Row(2) + "/SliderBar")->fillAmount(), 0.468f, 1e-6f);
  EXPECT_EQ(PlayDataManager::GetAllGem(), 50);
}

TEST_F(AchievementsTest, HeldClaimPaysEveryDueStepThenWaitsForTheRelease) {
  SetCounter(6, 60);  // three steps of 20
  Open();
  tv::Input::PressDown(Claim(6));
  // The press itself pays the first step, and the hold pays the other two: 25, then 75.
  EXPECT_EQ(PlayDataManager::GetGem(), 25);
  RunSeconds(2.0);
  EXPECT_EQ(PlayDataManager::GetGem(), 75);
  AchievementsBtn* row = achievements->ButtonArray[6].Get();
  EXPECT_TRUE(row->IsRunning("clicking"));  // claiming nothing, until the press ends
  // 60 are rewarded by now, so 80 makes exactly one more step of 20, paid without a new press.
  SetCounter(6, 80);                        // a step comes due during the hold
  RunSeconds(0.2);
  EXPECT_EQ(PlayDataManager::GetGem(), 100);
  tv::Input::PressUp(Claim(6));
  RunSeconds(0.2);
  EXPECT_FALSE(row->IsRunning("clicking"));
}

TEST_F(AchievementsTest, RefusedClaimPaysNothing) {
  // Row 0 has a step of 1, so a claim is due in both cases and only the refusal can hold it back.
  SetCounter(0, 3);
  Open();
  struct Case {
    const char* what;
    const char* key;
  };
  // A claim changes both the achievement records and the gems, so a mismatch in either group has
  // to stop it as a whole.
  for (const Case& c : {Case{"bookkeeping group", "AchievementsCn5"}, Case{"gem group", "cashbuy"}}) {
    SetCounter(0, PlayDataManager::GetAchievements(0));  // all sums in line again
    Tamper(c.key, 1234);
    const int gems = PlayDataManager::GetGem();
    const int rewarded = PlayDataManager::GetAchievCU(0);
    tv::Input::Click(Claim(0));
    EXPECT_EQ(PlayDataManager::GetGem(), gems) << c.what;
    EXPECT_EQ(PlayDataManager::GetAchievCU(0), rewarded) << c.what;
    EXPECT_TRUE(PlayDataManager::IsBanCheck()) << c.what;
    // Clears the ban mark, so that the next case has to raise it by itself, and then the altered
    // value.
    SecurityPrefs::DeleteKey("Ban");
    SecurityPrefs::DeleteKey(c.key);
  }
}

TEST_F(AchievementsTest, CounterRaisedWhileOpenShowsWithinASecond) {
  Open();
  PlayDataManager::AddAchievements(0);
  // Nothing refreshes the window by hand here; the time is just over one period of its own
  // refresh.
  RunSeconds(1.05);
  EXPECT_EQ(TextAt(Row(0) + "/BuyBtn/PriceText"), "1/1");
}

}  // namespace
