// The relic window as laid out in the artifact window: A rows levelled with clover up to their
// limits, B rows enhanced with copies by chance, the box buttons, and refused trades.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Input.h"
#include "game/battle/HealthObject.h"
#include "game/battle/Playermovement.h"
#include "game/meta/EquipItemBox.h"
#include "game/meta/RelicsWindow.h"
#include "game/scenes/UpgradeLayer.h"
#include "tests/game/meta/MetaTestWorld.h"

namespace {

// Drives the relic panel through its buttons and checks the stored player values against the
// texts, colours and reveal it shows. A test stores levels, copies and currency, then lets Open or
// WindowRefresh bring them into the panel before it clicks and reads the results back. The
// fixture's scripted random source is shared by the whole test, so numbers must be queued before
// the click that consumes them, in the order of the draws. Held buttons and box reveals need
// simulated time, which the tests pass in measured portions.
class RelicsTest : public metatest::MetaWorld {
 protected:
  RelicsTest() {
    relics = upgrade_layer::BuildRelicsPanel(window);
    // The source is held by address, so the script has to live as long as it is installed.
    tv::Random::SetSource(&draws);
  }
  // Uninstalls the script while it still exists: a destructor body runs before the members are
  // destroyed, so no later draw can reach a dead object.
  ~RelicsTest() override { tv::Random::SetSource(nullptr); }

  // Relic numbers run on from the A list into the B list without restarting. Row(14) ends in
  // RelicsA/BtsPar/RelicsStateButton14, while Row(15) ends in RelicsB/BtsPar2/RelicsStateButton15.
  static std::string Row(int r) {
    return std::string(r < RelicsWindow::MaxRelics ? "RelicsWindow/RelicsA/BtsPar" : "RelicsWindow/RelicsB/BtsPar2") +
           "/RelicsStateButton" + std::to_string(r);
  }
  tv::Button& Press(int r) const { return *ButtonAt(Row(r) + "/BuyBtn"); }
  void ShowBPage() { relics->OnClickTab(1); }
  // Writes the stored level behind the panel's back, so a panel that is already open needs
  // WindowRefresh before its row shows the value.
  static void SetLevel(int r, int level) { StoreInt("RelicsLevel" + std::to_string(r), level); }
  static void SetCopies(int r, int copies) { StoreInt("RelicsCount" + std::to_string(r), copies); }

  tv::ScriptedRandom draws;
  RelicsWindow* relics = nullptr;
};

// An A relic's row stays hidden while its level is 0, but B rows are listed even without a copy.
// Their price text holds the copies owned and the chance, hence "0\n100%" at level 0, and the
// button is dimmed because there is nothing to spend.
TEST_F(RelicsTest, NewPlayerSeesOnlyTheBRowsEmpty) {
  Open();
  for (int r = 0; r < RelicsWindow::MaxRelics; ++r) EXPECT_FALSE(Find(Row(r))->activeSelf()) << r;
  ShowBPage();
  for (int r = RelicsWindow::MaxRelics; r < RelicsWindow::MaxRelicsB; ++r) {
    EXPECT_TRUE(Find(Row(r))->activeSelf()) << r;
    EXPECT_EQ(TextAt(Row(r) + "/LevelText"), "Lv.0") << r;
    EXPECT_EQ(TextAt(Row(r) + "/BuyBtn/PriceText"), "0\n100%") << r;
    EXPECT_EQ(ImageAt(Row(r) + "/BuyBtn")->color, tv::Color(0.3f, 0.3f, 0.3f, 0.3f)) << r;
  }
  EXPECT_EQ(TextAt(Row(15) + "/TitleText"), "canine");
  EXPECT_EQ(TextAt(Row(15) + "/ContantsText"), "Damage \n0% -> 500%");
  EXPECT_EQ(TextAt("RelicsWindow/GemBuyBtn/GemBuyBtnCountText"), "Getting artifacts 0/15");
}

// The expected price is (30 * level) squared, multiplied by 0.02 * level from level 50 on. Level
// 49 gives 1470 * 1470 = 2160900; at level 50 the factor is exactly 1, giving 1500 * 1500 =
// 2250000. At level 499 the factor has grown to 9.98.
TEST_F(RelicsTest, CloverLevelsPayTheRulesPriceUntilTheLimit) {
  const struct {
    int relic;
    int level;
    double price;  // of the next level; 0 at the limit
  } cases[] = {
      {0, 1, 900},           {0, 49, 2160900},  {0, 50, 2250000}, {0, 499, 0.02 * 499 * (14970.0 * 14970.0)},
      {0, 500, 0},           {5, 99, 0.02 * 99 * (2970.0 * 2970.0)}, {5, 100, 0}, {13, 9, 72900},
      {13, 10, 0},           {14, 11, 0},
  };
  Open();
  for (const auto& c : cases) {
    SetLevel(c.relic, c.level);
    // With this much clover a refusal at the limit can't come from a lack of money, and the
    // unchanged balance shows that nothing was charged.
    StoreDouble("Clover", 1e30);
    relics->WindowRefresh();
    const std::string row = Row(c.relic);
    if (c.price == 0) {
      EXPECT_EQ(TextAt(row + "/LevelText"), "Lv.Max") << c.relic << " at " << c.level;
      EXPECT_EQ(TextAt(row + "/BuyBtn/PriceText"), "MAX");
      EXPECT_EQ(ImageAt(row + "/BuyBtn")->color, tv::Color(0.3f, 0.3f, 0.3f, 0.3f));
      tv::Input::Click(Press(c.relic));
      EXPECT_EQ(PlayDataManager::GetRelicsLevel(c.relic), c.level);
      EXPECT_EQ(PlayDataManager::GetClover(), 1e30);
      continue;
    }
    EXPECT_EQ(TextAt(row + "/BuyBtn/PriceText"), data->fDoubleToStringNumber(c.price)) << c.relic << " at " << c.level;
    // The balance must end at exactly 0.0, so the table has to yield the very double the game
    // computes. Regrouping the multiplications in the table could change the rounding and fail the
    // test.
    StoreDouble("Clover", c.price);  // exactly enough
    tv::Input::Click(Press(c.relic));
    EXPECT_EQ(PlayDataManager::GetRelicsLevel(c.relic), c.level + 1) << c.relic;
    EXPECT_EQ(PlayDataManager::GetClover(), 0.0) << c.relic;
  }
  // Six of the ten cases have a price and so a completed level-up; the four clicks at a limit
  // don't count.
  EXPECT_EQ(PlayDataManager::GetAchievements(7), 6);
}

// Level 1 costs 900, so 899 is one short. The repeating press must survive failed attempts, or
// clover that arrives later would go unused until the player pressed again.
TEST_F(RelicsTest, CloverShortfallDoesNothingButTheHoldGoesOn) {
  SetLevel(2, 1);
  StoreDouble("Clover", 899);
  Open();
  EXPECT_EQ(TextAt(Row(2) + "/ContantsText"), "Critical Damage \n15% -> 30%");
  tv::Input::PressDown(Press(2));
  RunSeconds(1.0);
  EXPECT_EQ(PlayDataManager::GetRelicsLevel(2), 1);
  EXPECT_TRUE(relics->ButtonArray[2]->IsRunning("clicking"));
  StoreDouble("Clover", 900);  // the clover arrives while the finger is still down
  // One level is the most that 900 clover can buy here: the next would cost 60 * 60 = 3600, so
  // extra repeats within this time change nothing.
  RunSeconds(0.2);
  EXPECT_EQ(PlayDataManager::GetRelicsLevel(2), 2);
  tv::Input::PressUp(Press(2));
}

// The chance is 100 minus the level, never less than 1, and a draw succeeds when it is at most the
// chance. Level 50 succeeds on 50 and fails on 51; level 150 still has the 1% of level 99.
TEST_F(RelicsTest, EnhancementChanceFallsWithTheLevel) {
  const struct {
    int level;
    int draw;
    bool succeeds;
    const char* shown;
  } cases[] = {
      // The draw reaches 100: at level 1 that top value is the one failure (a draw that stopped at
      // 99 would always succeed there).
      {0, 100, true, "100%"},  {1, 100, false, "99%"}, {1, 99, true, "99%"},
      {50, 50, true, "50%"}, {50, 51, false, "50%"},
      {99, 1, true, "1%"},     {99, 2, false, "1%"},  {150, 1, true, "1%"},
      {150, 2, false, "1%"},
  };
  Open();
  ShowBPage();
  for (const auto& c : cases) {
    SetLevel(20, c.level);
    // A single copy limits the click to one try, and the count must fall to 0 whether that try
    // succeeds or fails.
    SetCopies(20, 1);
    relics->WindowRefresh();
    EXPECT_EQ(TextAt(Row(20) + "/BuyBtn/PriceText"), std::string("1\n") + c.shown) << c.level;
    draws.PushInt(c.draw);
    tv::Input::Click(Press(20));
    EXPECT_EQ(PlayDataManager::GetRelicsCount(20), 0) << c.level;
    EXPECT_EQ(PlayDataManager::GetRelicsLevel(20), c.level + (c.succeeds ? 1 : 0)) << c.level << " draw " << c.draw;
    EXPECT_EQ(toasts->shownMsgs.back(), c.succeeds ? "Enhancement Succesful!" : "Enhancement Failed");
  }
  // Counts successes, not tries: five of the nine cases raise the level.
  EXPECT_EQ(PlayDataManager::GetAchievements(8), 5);
}

// The draws of 0 succeed at levels 0, 1 and 2, so three copies become three levels. The hold makes
// further passes after the last copy, which must neither draw nor take the count below 0.
TEST_F(RelicsTest, HeldBRowSpendsEveryCopyThenKeepsGoingUntilRelease) {
  SetCopies(17, 3);
  Open();
  ShowBPage();
  for (int i = 0; i < 3; ++i) draws.PushInt(0);
  tv::Input::PressDown(Press(17));
  RunSeconds(0.55);
  EXPECT_EQ(PlayDataManager::GetRelicsCount(17), 1);  // tries at 0 and 0.5 s
  RunSeconds(1.0);
  EXPECT_EQ(PlayDataManager::GetRelicsCount(17), 0);
  EXPECT_EQ(PlayDataManager::GetRelicsLevel(17), 3);
  EXPECT_EQ(draws.intDraws, 3);
  EXPECT_TRUE(relics->ButtonArray[17]->IsRunning("clicking2"));
  tv::Input::PressUp(Press(17));
  // The repeat gets a little time to notice the release before the test looks for it.
  RunSeconds(0.2);
  EXPECT_FALSE(relics->ButtonArray[17]->IsRunning("clicking2"));
}

// A level and a copy count are guarded by the same sum, so one altered level of an unrelated relic
// blocks both the clover trade and the enhancement. The altering follows Open, so the panel is
// already showing valid values when the clicks come.
TEST_F(RelicsTest, RefusedTradesKeepTheirPrice) {
  SetLevel(0, 1);
  SetCopies(16, 2);
  StoreDouble("Clover", 5000);
  Open();
  Tamper("RelicsLevel9", 4);  // the relic group no longer matches its sum
  tv::Input::Click(Press(0));
  EXPECT_EQ(PlayDataManager::GetClover(), 5000.0);
  EXPECT_EQ(PlayDataManager::GetRelicsLevel(0), 1);
  ShowBPage();
  tv::Input::Click(Press(16));
  EXPECT_EQ(PlayDataManager::GetRelicsCount(16), 2);
  // The guard is checked before the chance is rolled, so a refused try leaves the random sequence
  // untouched.
  EXPECT_EQ(draws.intDraws, 0);
  EXPECT_TRUE(PlayDataManager::IsBanCheck());
}

// Each price is met exactly by one case: 300, 450 and 4500, with 299 as the near miss.
TEST_F(RelicsTest, BoxButtonsFollowTheGemsAndTheOwnedRelics) {
  const struct {
    int gems;
    bool a, b, c;
  } cases[] = {{299, false, false, false}, {300, true, false, false}, {450, true, true, false}, {4500, true, true, true}};
  Open();
  for (const auto& c : cases) {
    StoreInt("Gem", c.gems);
    relics->WindowRefresh();
    EXPECT_EQ(ButtonAt("RelicsWindow/GemBuyBtn")->interactable, c.a) << c.gems;
    EXPECT_EQ(ButtonAt("RelicsWindow/GemBuyBtnB")->interactable, c.b) << c.gems;
    EXPECT_EQ(ButtonAt("RelicsWindow/GemBuyBtnC")->interactable, c.c) << c.gems;
    EXPECT_EQ(TextWidgetAt("RelicsWindow/GemBuyBtnB/GemBuyBtnBText")->color, c.b ? tv::Color::white() : tv::Color::red());
  }
  EXPECT_EQ(TextAt("RelicsWindow/GemBuyBtnC/GemBuyBtnCText"), "4500");
  for (int r = 0; r < RelicsWindow::MaxRelics; ++r) SetLevel(r, 1);
  // The levels were stored directly, so the ownership check and then the refresh must run before
  // the button can read "Complete". The 4500 gems of the last case remain, which leaves ownership
  // as the reason for the disabled button.
  relics->FullRelicsCheck();
  relics->WindowRefresh();
  EXPECT_FALSE(ButtonAt("RelicsWindow/GemBuyBtn")->interactable);
  EXPECT_EQ(TextAt("RelicsWindow/GemBuyBtn/GemBuyBtnText"), "Complete");
  EXPECT_EQ(TextAt("RelicsWindow/GemBuyBtn/GemBuyBtnCountText"), "Getting artifacts 15/15");
  for (int r = 0; r < RelicsWindow::MaxRelics; ++r) EXPECT_TRUE(Find(Row(r))->activeSelf()) << r;
}

TEST_F(RelicsTest, HitPointRelicsRaiseTheHeroMaximumWithoutHealing) {
  SetLevel(4, 1);
  SetCopies(19, 1);
  StoreDouble("Clover", 900);
  tv::GameObject* heroObject = tv::GameObject::Create("Hero");
  // Kept inactive while the components are added, so the movement component finds the health
  // component when both come alive.
  heroObject->SetActive(false);
  auto* health = heroObject->AddComponent<HealthObject>();
  heroObject->AddComponent<Playermovement>();
  heroObject->SetActive(true);
  Open();
  // A known value well apart from the maximum makes any healing by the two upgrades visible at the
  // end.
  health->Hp = 100.0;
  double before = health->MaxHp;
  tv::Input::Click(Press(4));  // relic 4 to level 2 with clover
  EXPECT_GT(health->MaxHp, before);
  before = health->MaxHp;
  ShowBPage();
  draws.PushInt(0);
  tv::Input::Click(Press(19));  // relic 19's first copy always succeeds
  EXPECT_GT(health->MaxHp, before);
  EXPECT_EQ(health->MaxHp, data->GetPlayerTotalHp());
  EXPECT_EQ(health->Hp, 100.0);
}

// The drawn number is where the search for an unowned relic begins, not the relic granted. Starts
// on both sides of 7 force it to wrap past an end of the list for some of them, and 7 itself is
// the immediate hit.
TEST_F(RelicsTest, ABoxFindsTheOnlyMissingRelicWhateverItsStart) {
  Open();
  for (const int start : {0, 6, 7, 8, 14}) {
    // Takes relic 7 away again after the previous pass granted it; without this the second pass
    // would find the set complete.
    for (int r = 0; r < RelicsWindow::MaxRelics; ++r) SetLevel(r, r == 7 ? 0 : 3);
    StoreInt("Gem", 300);
    relics->FullRelicsCheck();
    relics->WindowRefresh();
    draws.PushInt(start);
    tv::Input::Click(*ButtonAt("RelicsWindow/GemBuyBtn"));
    EXPECT_EQ(PlayDataManager::GetRelicsLevel(7), 1) << "start " << start;
    EXPECT_EQ(PlayDataManager::GetGem(), 0) << "start " << start;
    EXPECT_EQ(TextAt("RelicsWindow/OpenWindow/EquipItemBox0/NameText"), "clover");  // relic 7
    RunSeconds(1.2);  // the reveal shows the card, then the way out
    EXPECT_TRUE(Find("RelicsWindow/OpenWindow/EquipItemBox0")->activeSelf()) << "start " << start;
    EXPECT_TRUE(Find("RelicsWindow/OpenWindow/CloseButton")->activeSelf()) << "start " << start;
  }
  EXPECT_EQ(PlayDataManager::GetAllSpendGem(), 5 * 300);
  EXPECT_EQ(TextAt("RelicsWindow/GemBuyBtn/GemBuyBtnText"), "Complete");
  EXPECT_FALSE(ButtonAt("RelicsWindow/GemBuyBtn")->interactable);
  EXPECT_EQ(TextAt("RelicsWindow/GemBuyBtn/GemBuyBtnCountText"), "Getting artifacts 15/15");
  relics->RelicsOpen();  // all owned: nothing spent, nothing drawn
  EXPECT_EQ(PlayDataManager::GetAllSpendGem(), 5 * 300);
}

// B boxes use each draw as the relic number itself. The script holds 15 three times, at cards 0, 1
// and 4, and card 2 is relic 25, whose name is checked below.
TEST_F(RelicsTest, TenBoxGivesTenCopiesAndRevealsEveryCard) {
  StoreInt("Gem", 4500);
  Open();
  const int drawn[] = {15, 15, 25, 18, 15, 20, 21, 22, 23, 24};
  for (const int r : drawn) draws.PushInt(r);
  tv::Input::Click(*ButtonAt("RelicsWindow/GemBuyBtnC"));
  EXPECT_EQ(PlayDataManager::GetGem(), 0);
  EXPECT_EQ(PlayDataManager::GetRelicsCount(15), 3);  // draws may repeat
  int copies = 0;
  for (int r = RelicsWindow::MaxRelics; r < RelicsWindow::MaxRelicsB; ++r) copies += PlayDataManager::GetRelicsCount(r);
  EXPECT_EQ(copies, 10);
  EXPECT_TRUE(Find("RelicsWindow/OpenWindow")->activeSelf());
  // The grant is complete at the click, while the cards and the way out appear over time.
  EXPECT_FALSE(Find("RelicsWindow/OpenWindow/CloseButton")->activeSelf());
  EXPECT_FALSE(Find("RelicsWindow/OpenWindow/EquipItemBox9")->activeSelf());
  RunSeconds(0.2);
  for (int card = 0; card < 10; ++card) EXPECT_TRUE(Find("RelicsWindow/OpenWindow/EquipItemBox" + std::to_string(card))->activeSelf());
  EXPECT_EQ(TextAt("RelicsWindow/OpenWindow/EquipItemBox2/NameText"), "land mine");
  RunSeconds(1.0);
  ASSERT_TRUE(Find("RelicsWindow/OpenWindow/CloseButton")->activeSelf());
  tv::Input::Click(*ButtonAt("RelicsWindow/OpenWindow/CloseButton"));
  EXPECT_FALSE(Find("RelicsWindow/OpenWindow")->activeSelf());
}

// Reveals take a little over a second. The second box starts 0.5 s into the first, so at 1.2 s
// overall it is just 0.7 s old and the close button must still be hidden.
TEST_F(RelicsTest, BBoxGivesOneCopyAndAClosedWindowEndsItsReveal) {
  StoreInt("Gem", 900);
  Open();
  draws.PushInt(19);
  tv::Input::Click(*ButtonAt("RelicsWindow/GemBuyBtnB"));
  EXPECT_EQ(PlayDataManager::GetRelicsCount(19), 1);
  EXPECT_EQ(PlayDataManager::GetGem(), 450);
  RunSeconds(0.5);
  draws.PushInt(16);
  tv::Input::Click(*ButtonAt("RelicsWindow/GemBuyBtnB"));  // a second box during the reveal
  EXPECT_EQ(PlayDataManager::GetRelicsCount(16), 1);
  EXPECT_EQ(PlayDataManager::GetGem(), 0);
  RunSeconds(0.7);  // the first reveal would have ended by now; the second one runs alone
  EXPECT_FALSE(Find("RelicsWindow/OpenWindow/CloseButton")->activeSelf());
  RunSeconds(0.5);
  EXPECT_TRUE(Find("RelicsWindow/OpenWindow/CloseButton")->activeSelf());
  draws.PushInt(17);
  StoreInt("Gem", 450);
  // The last gems were spent, so the button is disabled until the refresh sees the new balance.
  relics->WindowRefresh();
  tv::Input::Click(*ButtonAt("RelicsWindow/GemBuyBtnB"));
  ASSERT_EQ(PlayDataManager::GetRelicsCount(17), 1);
  EXPECT_FALSE(ButtonAt("RelicsWindow/GemBuyBtnB")->interactable);
  Close();  // the reveal is cut short, before its card is up
  Open();
  EXPECT_TRUE(Find("RelicsWindow/OpenWindow/CloseButton")->activeSelf());
  EXPECT_TRUE(relics->equipBox[0]->activeSelf()) << "the card of the box is shown";
  EXPECT_EQ(relics->equipBox[0]->GetComponent<EquipItemBox>()->m_index, 17);
}

// 5000 gems cover whichever box is clicked, so the refusal comes from the altered count. It also
// stops the first box, which grants levels rather than copies.
TEST_F(RelicsTest, RefusedBoxTakesNoGems) {
  StoreInt("Gem", 5000);
  Open();
  Tamper("RelicsCount20", 7);  // the relic group refuses the grant
  for (const char* box : {"RelicsWindow/GemBuyBtn", "RelicsWindow/GemBuyBtnB", "RelicsWindow/GemBuyBtnC"})
    tv::Input::Click(*ButtonAt(box));
  EXPECT_EQ(PlayDataManager::GetGem(), 5000);
  EXPECT_EQ(PlayDataManager::GetAllSpendGem(), 0);
  EXPECT_FALSE(Find("RelicsWindow/OpenWindow")->activeSelf());
  EXPECT_TRUE(PlayDataManager::IsBanCheck());
}

}  // namespace
