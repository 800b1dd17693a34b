// The gold and red-gem upgrade windows as laid out in the growth window: row texts and prices,
// the limit, the super-critical lock, presses and holds, and refused trades.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Input.h"
#include "game/battle/HealthObject.h"
#include "game/battle/Playermovement.h"
#include "game/meta/HoldRepeat.h"
#include "game/meta/RedGemStateUpgrade.h"
#include "game/meta/StateUpgrade.h"
#include "game/scenes/UpgradeLayer.h"
#include "game/shell/HeroWindow.h"
#include "game/shell/ToggleSet.h"
#include "tests/game/meta/MetaTestWorld.h"

namespace {

class UpgradeTest : public metatest::MetaWorld {
 protected:
  UpgradeTest() {
    // The header must exist before the panels are built, since the builder is given it; purchases
    // with red gems later update its text.
    header = window->AddComponent<HeroWindow>();
    header->RedGemText = shelltest::MakeText("RedGemText", window)->handle<tv::Text>();
    panels = upgrade_layer::BuildGrowthPanels(window, header);
  }

  // The row number is part of the object's name, so GoldRow(3) is "StateUpgrade/GoldStateButton3",
  // a path that TextAt, ImageAt and Find take with a child's name appended.
  static std::string GoldRow(int t) { return "StateUpgrade/GoldStateButton" + std::to_string(t); }
  static std::string RedRow(int t) { return "RedGemStateUpgrade/RedGemStateButton" + std::to_string(t); }
  // The button pointer is dereferenced at once, so the path has to exist.
  tv::Button& GoldButton(int t) const { return *ButtonAt(GoldRow(t) + "/BuyBtn"); }
  tv::Button& RedButton(int t) const { return *ButtonAt(RedRow(t) + "/BuyBtn"); }
  // The gold page is the one in front after Open; tests that read or press red-gem rows switch to
  // the other page first.
  void ShowRedGemPage() { panels.tabs->OnClick(1); }

  HeroWindow* header = nullptr;
  upgrade_layer::GrowthPanels panels{};
};

TEST_F(UpgradeTest, AGoldUpgradeShowsTheGoldLeftOnTheTopBar) {
  TopUI* top = MakeTopBar();
  StoreDouble("Gold", 1000);
  top->OnRefresh();
  Open();
  tv::Input::Click(GoldButton(0));
  // Level 1 to 2 costs 1 gold, so 999 should remain. The top bar is not refreshed by the test
  // after the click, so its new text must come from the purchase itself.
  ASSERT_EQ(PlayDataManager::GoldStateLevel(0), 2);
  EXPECT_LT(PlayDataManager::GetGold(), 1000.0);
  // Compared with the game's own formatting of the gold, so the number format is not fixed here.
  EXPECT_EQ(top->GoldText->text, data->GetGoldText());
  EXPECT_NE(top->GoldText->text, "1000");
}

TEST_F(UpgradeTest, NewPlayerRowsShowLevelOneValues) {
  Open();
  ShowRedGemPage();
  const struct {
    std::string row;
    // The value at the current level, then the value at the next one.
    std::string contents;
  } cases[] = {
      {GoldRow(0), "10 -> 20"},     {GoldRow(1), "52% -> 54%"},   {GoldRow(2), "5.1% -> 5.2%"},
      {GoldRow(6), "0.1% -> 0.2%"}, {GoldRow(7), "1010 -> 2010"}, {RedRow(0), "15 -> 30"},
      {RedRow(1), "1% -> 2%"},      {RedRow(5), "1001 -> 2001"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextAt(c.row + "/LevelText"), "Lv.1") << c.row;
    EXPECT_EQ(TextAt(c.row + "/ContantsText"), c.contents) << c.row;
  }
  EXPECT_EQ(TextAt(GoldRow(0) + "/TitleText"), "Basic Damage");
  EXPECT_EQ(TextAt(RedRow(1) + "/TitleText"), "Attack Speed");
}

TEST_F(UpgradeTest, GoldPricesAndValuesFollowTheLevel) {
  // 900,000,000, the constant price of row 5 below level 50.
  const double kFlat = 30000.0 * 30000.0;
  // Row 0 costs the level squared up to 50 and 0.02 * level times that afterwards. At 50 the
  // factor is exactly 1, so both rules give 2500; at 51 the price is 2653.02. Row 3 squares twice
  // the level, 16 at level 2. Row 5 goes from its constant to 18,000,000 * level, and the two meet
  // at level 50.
  const struct {
    int t;
    int level;
    const char* contents;  // nullptr: not checked
    double price;
  } cases[] = {
      {0, 1, "10 -> 20", 1},
      {0, 2, "20 -> 30", 4},
      {0, 49, "490 -> 500", 2401},
      {0, 50, "500 -> 510", 2500},
      {0, 51, nullptr, 0.02 * 51 * (51.0 * 51.0)},
      {3, 2, nullptr, 16},
      {3, 49, nullptr, 4.0 * 49 * 49},
      {4, 949, "99.9% -> 100%", 0.02 * 949 * (1898.0 * 1898.0)},
      {5, 1, "52% -> 54%", kFlat},
      {5, 49, nullptr, kFlat},
      {5, 50, nullptr, 18000000.0 * 50},
      {5, 51, nullptr, 18000000.0 * 51},
      {7, 2, "2010 -> 3010", 4},
  };
  Open();
  for (const auto& c : cases) {
    StoreInt("GoldStateLevel" + std::to_string(c.t), c.level);
    // The level was written straight to the store, so the row texts are out of date until this
    // refresh.
    panels.gold->WindowRefresh();
    const std::string row = GoldRow(c.t);
    EXPECT_EQ(TextAt(row + "/LevelText"), "Lv." + std::to_string(c.level)) << row;
    if (c.contents) EXPECT_EQ(TextAt(row + "/ContantsText"), c.contents) << row << " at " << c.level;
    EXPECT_EQ(TextAt(row + "/BuyBtn/PriceText"), data->fDoubleToStringNumber(c.price)) << row << " at " << c.level;
  }
}

TEST_F(UpgradeTest, RedGemPricesAreTheLevelSquaredAtEveryLevel) {
  Open();
  ShowRedGemPage();
  // Level 51 is the telling case: 51 * 51 = 2601, without the extra factor that gold prices get
  // past level 50.
  const struct {
    int t;
    int level;
    const char* contents;
    double price;
  } cases[] = {
      {0, 1, "15 -> 30", 1}, {0, 10, "150 -> 165", 100}, {4, 50, "50% -> 51%", 2500}, {5, 51, nullptr, 2601},
  };
  for (const auto& c : cases) {
    StoreInt("RedGemStateLevel" + std::to_string(c.t), c.level);
    panels.redGem->WindowRefresh();
    const std::string row = RedRow(c.t);
    if (c.contents) EXPECT_EQ(TextAt(row + "/ContantsText"), c.contents) << row;
    EXPECT_EQ(TextAt(row + "/BuyBtn/PriceText"), data->fDoubleToStringNumber(c.price)) << row;
  }
}

TEST_F(UpgradeTest, LimitedRowsShowMaxFromLevel950AndIgnorePresses) {
  // Far more than any price here, so a press that buys nothing is stopped by the limit and not by
  // lack of gold.
  StoreDouble("Gold", 1e30);
  Open();
  for (const int t : {2, 4, 6}) {
    // 949 is the last level that can still be raised; 951 checks that the limit also holds for a
    // level beyond it.
    for (const int level : {949, 950, 951}) {
      StoreInt("GoldStateLevel" + std::to_string(t), level);
      panels.gold->WindowRefresh();
      tv::Text* price = TextWidgetAt(GoldRow(t) + "/BuyBtn/PriceText");
      if (level < 950) {
        EXPECT_NE(price->text, "MAX") << t;
        continue;
      }
      EXPECT_EQ(price->text, "MAX") << t << " at " << level;
      EXPECT_EQ(price->color, tv::Color::green());
      EXPECT_EQ(ImageAt(GoldRow(t) + "/BuyBtn")->color, tv::Color(0.3f, 0.3f, 0.3f, 0.3f));
      const double gold = PlayDataManager::GetGold();
      tv::Input::Click(GoldButton(t));
      // Leaves time for a delayed or repeated purchase to show itself.
      RunSeconds(1.0);
      EXPECT_EQ(PlayDataManager::GoldStateLevel(t), level) << t;
      EXPECT_EQ(PlayDataManager::GetGold(), gold);
    }
  }
}

TEST_F(UpgradeTest, PriceColourShowsWhetherTheGoldReaches) {
  StoreInt("GoldStateLevel0", 10);  // the next level costs 100
  Open();
  tv::Text* price = TextWidgetAt(GoldRow(0) + "/BuyBtn/PriceText");
  tv::Image* face = ImageAt(GoldRow(0) + "/BuyBtn");
  // One below the price and exactly the price: having just enough counts as affordable.
  for (const double gold : {99.0, 100.0}) {
    StoreDouble("Gold", gold);
    panels.gold->WindowRefresh();
    const bool affordable = gold >= 100.0;
    EXPECT_EQ(price->color, affordable ? tv::Color::white() : tv::Color::red()) << gold;
    EXPECT_EQ(face->color, affordable ? tv::Color::white() : tv::Color(0.3f, 0.3f, 0.3f, 0.3f)) << gold;
  }
}

TEST_F(UpgradeTest, HeldPressBuysUntilTheGoldRunsOutAndNotOneLevelMore) {
  // 29 gold in all. The three purchases take 1 + 4 + 9 = 14 and leave 15, one short of the next
  // price.
  StoreDouble("Gold", 1 + 4 + 9 + 15);  // levels 2, 3 and 4; level 5 would cost 16
  Open();
  tv::Input::PressDown(GoldButton(0));
  // Much longer than three purchases need, so it is the gold that ends the buying.
  RunSeconds(3.0);
  EXPECT_EQ(PlayDataManager::GoldStateLevel(0), 4);
  EXPECT_EQ(PlayDataManager::GetGold(), 15.0);
  // This counter goes up by one for each gold level bought.
  EXPECT_EQ(PlayDataManager::GetAchievements(3), 3);
  auto* row = panels.gold->ButtonArray[0].Get();
  EXPECT_FALSE(row->BtnActive);
  EXPECT_FALSE(row->IsRunning("clicking"));  // the hold ended by itself
  EXPECT_EQ(TextAt(GoldRow(0) + "/LevelText"), "Lv.4");
  EXPECT_EQ(TextWidgetAt(GoldRow(0) + "/BuyBtn/PriceText")->color, tv::Color::red());
  tv::Input::PressUp(GoldButton(0));
}

TEST_F(UpgradeTest, ReleaseBeforeHalfASecondBuysOneLevel) {
  StoreDouble("Gold", 1e9);
  Open();
  tv::Input::PressDown(GoldButton(1));
  RunSeconds(0.4);
  tv::Input::PressUp(GoldButton(1));
  // Runs well past the half second after the release, when a hold that was still alive would have
  // bought again.
  RunSeconds(2.0);
  EXPECT_EQ(PlayDataManager::GoldStateLevel(1), 2);
}

TEST_F(UpgradeTest, HoldRepeatsFasterFromTheTenthRepeat) {
  StoreDouble("Gold", 1e30);
  Open();
  tv::Input::PressDown(GoldButton(0));
  EXPECT_EQ(PlayDataManager::GoldStateLevel(0), 2);  // the press acts at once
  RunSeconds(0.45);
  EXPECT_EQ(PlayDataManager::GoldStateLevel(0), 2);  // nothing more before half a second
  RunSeconds(0.55);
  // The first repeat is due at 0.5 s and the others follow 0.1 s apart, so about five are expected
  // by now. The check below asks for four, which leaves room for frame rounding.
  const int atOne = PlayDataManager::GoldStateLevel(0);
  RunSeconds(0.5);
  const int atOneAndHalf = PlayDataManager::GoldStateLevel(0);
  RunSeconds(0.5);
  const int atTwo = PlayDataManager::GoldStateLevel(0);
  tv::Input::PressUp(GoldButton(0));
  EXPECT_GE(atOne - 2, 4);                                   // 0.1 s apart after the first wait
  // The tenth repeat falls near 1.4 s, so the half second after 1.5 s runs wholly at the quick
  // pace and holds about ten repeats against roughly six before it. The 1 again allows for
  // rounding.
  EXPECT_GT(atTwo - atOneAndHalf, atOneAndHalf - atOne - 1);  // and 0.05 s apart later on
  // Level counts depend on frames, so the exact waits are checked directly. The change comes after
  // repeat 10, and only at the pace that speeds up.
  EXPECT_EQ(hold_repeat::WaitAfterRepeat(9, hold_repeat::Pace::SpeedsUp), 0.1f);
  EXPECT_EQ(hold_repeat::WaitAfterRepeat(10, hold_repeat::Pace::SpeedsUp), 0.05f);
  EXPECT_EQ(hold_repeat::WaitAfterRepeat(10, hold_repeat::Pace::Steady), 0.1f);
}

TEST_F(UpgradeTest, SuperCriticalRowsUnlockWhenPierceRateReachesItsLimit) {
  // One level below the limit, so a single purchase is enough to open rows 5 and 6.
  StoreInt("GoldStateLevel4", 949);
  StoreDouble("Gold", 1e30);
  Open();
  for (const int t : {5, 6}) {
    EXPECT_TRUE(Find(GoldRow(t) + "/LockImage")->activeSelf()) << t;
    EXPECT_FALSE(GoldButton(t).IsInteractable()) << t;
  }
  tv::Input::PressDown(GoldButton(5));  // covered by the lock: nothing happens
  RunSeconds(0.2);
  EXPECT_EQ(PlayDataManager::GoldStateLevel(5), 1);

  // A hold started at 949 buys level 950 and stops there.
  tv::Input::PressDown(GoldButton(4));
  // Long enough for many more repeats, and the gold would pay for them; reaching 950 is what ends
  // the hold.
  RunSeconds(2.0);
  EXPECT_EQ(PlayDataManager::GoldStateLevel(4), 950);
  EXPECT_FALSE(panels.gold->ButtonArray[4]->IsRunning("clicking"));
  tv::Input::PressUp(GoldButton(4));
  EXPECT_EQ(TextAt(GoldRow(4) + "/BuyBtn/PriceText"), "MAX");
  // The test does not refresh the window, so the purchase in row 4 has to update its neighbours as
  // well.
  for (const int t : {5, 6}) {
    EXPECT_FALSE(Find(GoldRow(t) + "/LockImage")->activeSelf()) << t;
    EXPECT_TRUE(GoldButton(t).IsInteractable()) << t;
  }
  tv::Input::Click(GoldButton(6));
  EXPECT_EQ(PlayDataManager::GoldStateLevel(6), 2);
}

TEST_F(UpgradeTest, RefusedTradeTakesNoGoldAndGrantsNoLevel) {
  StoreDouble("Gold", 1000);
  Open();
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*tamper)();
  };
  const Case cases[] = {
      {"level group", [] { metatest::MetaWorld::Tamper("GoldStateLevel3", 7); }},
      {"gold group", [] { SecurityPrefs::SetDouble("Gold", 2000); }},
  };
  for (const Case& c : cases) {
    StoreDouble("Gold", 1000);
    c.tamper();
    // Read after the change, so in the second case the amount that must stay is the altered 2000,
    // not 1000.
    const double gold = PlayDataManager::GetGold();
    tv::Input::Click(GoldButton(0));
    EXPECT_EQ(PlayDataManager::GetGold(), gold) << c.what;
    EXPECT_EQ(PlayDataManager::GoldStateLevel(0), 1) << c.what;
    EXPECT_TRUE(PlayDataManager::IsBanCheck()) << c.what;
    // Cleared so that the next case has to raise the flag by itself.
    SecurityPrefs::DeleteKey("Ban");
  }
}

TEST_F(UpgradeTest, HoldEndsWithItsWindowAndASecondPressReplacesTheFirst) {
  StoreDouble("Gold", 1e30);
  Open();
  tv::Input::PressDown(GoldButton(0));
  RunSeconds(0.7);
  // Past the half second, so the hold is already repeating when the window closes.
  const int beforeClose = PlayDataManager::GoldStateLevel(0);
  Close();  // the finger never came up: the window went away under it
  RunSeconds(1.0);
  Open();
  RunSeconds(1.0);
  // Neither the second spent closed nor the one after reopening adds a level, so the hold does not
  // resume with the window.
  EXPECT_EQ(PlayDataManager::GoldStateLevel(0), beforeClose);
  EXPECT_FALSE(panels.gold->ButtonArray[0]->BtnActive);

  // A release and a new press before the first hold's next step: the first hold ends, the
  // second runs alone (one purchase per press, nothing from the first hold at 0.5 s).
  tv::Input::PressDown(GoldButton(1));
  RunSeconds(0.3);
  tv::Input::PressUp(GoldButton(1));
  tv::Input::PressDown(GoldButton(1));
  RunSeconds(0.4);  // past the first press's half second, before the second's
  // Level 1 plus one purchase for each press. 0.7 s have passed since the first press, so its hold
  // would have bought a third time by now had it survived.
  EXPECT_EQ(PlayDataManager::GoldStateLevel(1), 3);
  tv::Input::PressUp(GoldButton(1));
}

TEST_F(UpgradeTest, RedGemHoldSpendsRedGemsAndRefreshesTheHeader) {
  // The two levels cost 1 + 4 = 5 and leave 2.
  PlayDataManager::AddRedGem(1 + 4 + 2);  // levels 2 and 3; level 4 would cost 9
  Open();
  ShowRedGemPage();
  tv::Input::PressDown(RedButton(0));
  RunSeconds(2.0);
  tv::Input::PressUp(RedButton(0));
  EXPECT_EQ(PlayDataManager::RedGemStateLevel(0), 3);
  EXPECT_EQ(PlayDataManager::GetRedGem(), 2.0);
  // Red-gem levels have a counter of their own, separate from the one for gold levels.
  EXPECT_EQ(PlayDataManager::GetAchievements(4), 2);
  // Changed by the purchases alone; the test does not refresh the header.
  EXPECT_EQ(header->RedGemText->text, "2");

  Tamper("RedGemStateLevel2", 9);  // the level group refuses: the red gems stay
  PlayDataManager::AddRedGem(100);
  tv::Input::Click(RedButton(1));
  // The 2 left over plus the 100 added, with nothing taken for the refused level.
  EXPECT_EQ(PlayDataManager::GetRedGem(), 102.0);
  EXPECT_EQ(PlayDataManager::RedGemStateLevel(1), 1);
}

TEST_F(UpgradeTest, HitPointRowsRaiseTheHeroMaximumWithoutHealing) {
  PlayDataManager::AddRedGem(10);
  StoreDouble("Gold", 10);
  Open();
  // Without a hero the purchase still goes through.
  tv::Input::Click(GoldButton(7));
  EXPECT_EQ(PlayDataManager::GoldStateLevel(7), 2);

  tv::GameObject* heroObject = tv::GameObject::Create("Hero");
  // Both components are in place before the hero is activated, after which it is the current one
  // and its maximum matches the player's total.
  heroObject->SetActive(false);
  auto* health = heroObject->AddComponent<HealthObject>();
  heroObject->AddComponent<Playermovement>();
  heroObject->SetActive(true);
  ASSERT_TRUE(Playermovement::current);
  const double fullHp = data->GetPlayerTotalHp();
  ASSERT_EQ(health->MaxHp, fullHp);
  // At full health a purchase that heals could be mistaken for one that only raises the maximum;
  // half health makes the difference visible.
  health->Hp = fullHp / 2;

  const struct {
    const char* row;
    bool redGemPage;
    int t;
  } cases[] = {{"gold row 7", false, 7}, {"red-gem row 5", true, 5}};
  for (const auto& c : cases) {
    if (c.redGemPage) ShowRedGemPage();
    // Taken again for each row, because the first purchase has already raised the maximum when the
    // second is checked.
    const double before = health->MaxHp;
    tv::Input::Click(c.redGemPage ? RedButton(c.t) : GoldButton(c.t));
    EXPECT_GT(health->MaxHp, before) << c.row;
    // The maximum must equal the recomputed total, so a rise by the wrong amount fails too.
    EXPECT_EQ(health->MaxHp, data->GetPlayerTotalHp()) << c.row;
    EXPECT_EQ(health->Hp, fullHp / 2) << c.row;  // no healing
  }
}

}  // namespace
