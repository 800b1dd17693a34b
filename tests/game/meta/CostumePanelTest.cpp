// The costume panel on the equipment screen's fourth tab: buying with gems, levelling with
// clover (pressed and held), wearing, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "engine/ui/Input.h"
#include "game/battle/BattleContent.h"
#include "game/battle/HealthObject.h"
#include "game/battle/Playermovement.h"
#include "game/meta/Costume.h"
#include "game/scenes/ItemScreensLayer.h"
#include "tests/game/meta/MetaTestWorld.h"

namespace {

// Builds the equipment screen in a test window and drives its costume cards against stored gems,
// clover and costume levels. A test normally writes the store first, then opens the panel, since
// the cards take their texts, colours and buttons from those values. It then presses a button or
// calls the card or manager directly, and compares the store with what the widgets show. A change
// stored while the panel is open reaches the price colour only at the next periodic retint, so
// such tests let time run first.
class CostumePanelTest : public metatest::MetaWorld {
 protected:
  CostumePanelTest() { screen = item_screens::BuildEquipmentScreen(window); }

  // Tabs count from zero, so Tab3 is the fourth one.
  void ShowPanel() {
    Open();
    tv::Input::Click(*ButtonAt("EquipScreen/Tab3"));
  }
  static std::string Card(int i) { return "EquipScreen/CostumePanel/CostumeBtn" + std::to_string(i); }
  static void SetGems(int gems) { StoreInt("Gem", gems); }
  static void SetClover(double clover) { StoreDouble("Clover", clover); }
  // Level 0 means not owned; storing 1 or more makes the costume owned without a purchase.
  static void SetLevel(int costume, int level) { StoreInt("SkinLv" + std::to_string(costume), level); }
  tv::Button& Wear(int i) const { return *ButtonAt(Card(i) + "/UpGradeBtn/EquipBtn"); }
  tv::Button& LevelUp(int i) const { return *ButtonAt(Card(i) + "/UpGradeBtn/LevelUpBtn"); }

  // Filled by the constructor; costumes gives direct access to the manager and its cards, for
  // calls that no enabled button would make.
  item_screens::EquipmentScreen screen{};
};

// One card for each costume, and none for a costume that does not exist.
TEST_F(CostumePanelTest, ThePanelHoldsACardForEachCostume) {
  ShowPanel();
  int cards = 0;
  // Matches the prefix at position 0 only, so other children of the panel are not counted.
  for (const tv::GameObject* child : Find("EquipScreen/CostumePanel")->children())
    if (child->name.rfind("CostumeBtn", 0) == 0) ++cards;
  EXPECT_EQ(cards, CostumeManager::kCostumeCount);
  EXPECT_EQ(screen.costumes->costumArray.size(), static_cast<size_t>(CostumeManager::kCostumeCount));
}

// The rounds share one store: costume 2 is refused at 499 and bought at 500, then stays owned, so
// the later rounds use other costumes.
TEST_F(CostumePanelTest, BuyingNeedsTheWholePriceInGems) {
  const struct {
    int costume, gems;
    bool buys;
  } cases[] = {{2, 499, false}, {2, 500, true}, {3, 999, false}, {8, 1000, true}};
  for (const auto& c : cases) {
    SetGems(c.gems);
    // Opened after the gems are stored and closed at the end of each round, so every round draws
    // its cards from its own amount.
    ShowPanel();
    const std::string card = Card(c.costume);
    EXPECT_EQ(TextAt(card + "/TitleText"), "Lv.1 ");
    EXPECT_EQ(TextAt(card + "/ContantsText"), "Clover earned 1%");
    EXPECT_EQ(TextAt(card + "/BuyBtn/BuyPriceText"), c.costume == 2 ? "500" : "1000");
    EXPECT_EQ(TextWidgetAt(card + "/BuyBtn/BuyPriceText")->color, c.buys ? tv::Color::white() : tv::Color::red()) << c.gems;
    EXPECT_EQ(ButtonAt(card + "/BuyBtn")->interactable, c.buys);
    // Called directly because the buy button is disabled in the refused rounds; the purchase
    // itself must also check the price.
    screen.costumes->costumArray[static_cast<size_t>(c.costume)]->BuySkinClick();
    EXPECT_EQ(PlayDataManager::GetSkinLv(c.costume), c.buys ? 1 : 0) << c.costume << " at " << c.gems;
    EXPECT_EQ(PlayDataManager::GetGem(), c.buys ? 0 : c.gems);
    EXPECT_EQ(Find(card + "/UpGradeBtn")->activeSelf(), c.buys);
    EXPECT_EQ(Find(card + "/BuyBtn")->activeSelf(), !c.buys);
    if (c.buys) {
      // The card is drawn as owned at once: the first level-up's price, not the bought card's "0".
      EXPECT_EQ(TextAt(card + "/UpGradeBtn/LevelUpBtn/UpgradePriceText"), "100") << c.costume;
      EXPECT_EQ(TextAt(card + "/TitleText"), "Lv.1 ") << c.costume;
    }
    Close();
  }
}

TEST_F(CostumePanelTest, ALevelCostsTheSquareOfTheLevelTimesOneHundredClover) {
  // Level 3 costs 3 * 3 * 100 = 900, exactly the clover held; level 4 then asks 4 * 4 * 100 =
  // 1600.
  SetLevel(5, 3);
  SetClover(900);
  ShowPanel();
  const std::string price = Card(5) + "/UpGradeBtn/LevelUpBtn/UpgradePriceText";
  EXPECT_EQ(TextAt(price), "900");
  EXPECT_EQ(TextWidgetAt(price)->color, tv::Color::white());
  tv::Input::Click(LevelUp(5));
  EXPECT_EQ(PlayDataManager::GetSkinLv(5), 4);
  EXPECT_EQ(PlayDataManager::GetClover(), 0);
  EXPECT_EQ(TextAt(price), "1600");
  EXPECT_EQ(TextWidgetAt(price)->color, tv::Color::red());
  EXPECT_EQ(TextAt(Card(5) + "/ContantsText"), "Clover earned 4%");
  tv::Input::Click(LevelUp(5));  // too little clover: nothing
  EXPECT_EQ(PlayDataManager::GetSkinLv(5), 4);
}

TEST_F(CostumePanelTest, AHeldLevelUpRepeatsUntilReleaseEvenWhenCloverRunsOut) {
  // Far more than the hold can spend: even 35 levels cost under 1.5 million, so clover cannot end
  // the repeats early.
  SetClover(1e12);
  ShowPanel();
  tv::Input::PressDown(LevelUp(0));
  EXPECT_EQ(PlayDataManager::GetSkinLv(0), 2);  // at once, for 100 clover
  EXPECT_EQ(PlayDataManager::GetClover(), 1e12 - 100);
  // Long enough for the first repeat, which comes after about half a second, but not for a second
  // one.
  RunSeconds(0.52);
  EXPECT_EQ(PlayDataManager::GetSkinLv(0), 3);
  RunSeconds(2.0);  // 0.1 apart up to the tenth repeat, then 0.05 apart: some thirty
  EXPECT_GT(PlayDataManager::GetSkinLv(0), 24);  // whole frames stretch each wait a little
  EXPECT_LT(PlayDataManager::GetSkinLv(0), 36);
  const int held = PlayDataManager::GetSkinLv(0);
  SetClover(0);
  RunSeconds(0.5);
  EXPECT_EQ(PlayDataManager::GetSkinLv(0), held);
  EXPECT_TRUE(screen.costumes->costumArray[0]->BtnActive) << "the hold waits for the release";
  // Released before clover is refilled, so a level that stays put afterwards shows that the
  // release ended the hold, not a lack of clover.
  tv::Input::PressUp(LevelUp(0));
  SetClover(1e12);
  RunSeconds(0.5);
  EXPECT_EQ(PlayDataManager::GetSkinLv(0), held);
}

TEST_F(CostumePanelTest, WearingSwitchesTheWearButtonsAndRefusesWhatCannotBeWorn) {
  SetLevel(4, 1);
  ShowPanel();
  EXPECT_FALSE(Wear(0).interactable) << "the worn costume";
  tv::Input::Click(Wear(4));
  EXPECT_EQ(PlayDataManager::GetCurrentSkinIndex(), 4);
  EXPECT_TRUE(Wear(0).interactable);
  EXPECT_FALSE(Wear(4).interactable);
  for (const int refused : {3, 9, -1}) {  // not owned, past the last, negative
    tv::LogCapture log;
    // Called directly, as costumes 9 and -1 have no card to press. The capture is new in each
    // round, so every refusal must log its own line.
    screen.costumes->OnEquipClick(refused);
    EXPECT_EQ(PlayDataManager::GetCurrentSkinIndex(), 4) << refused;
    EXPECT_TRUE(log.Contains("CostumeManager: costume")) << refused;
  }
}

// While the panel is open each card's price colour follows the clover once a second, with no press.
TEST_F(CostumePanelTest, TheCardsRetintOnceASecond) {
  SetLevel(5, 3);
  SetClover(0);
  ShowPanel();
  const std::string price = Card(5) + "/UpGradeBtn/LevelUpBtn/UpgradePriceText";
  ASSERT_EQ(TextWidgetAt(price)->color, tv::Color::red());
  // Shifts the clover change away from the opening: the next check falls at about 0.6 seconds,
  // before the first retint, and the one after at about 1.1, past it.
  RunSeconds(0.1);
  SetClover(900);
  RunSeconds(0.5);
  EXPECT_EQ(TextWidgetAt(price)->color, tv::Color::red()) << "not yet a second";
  RunSeconds(0.5);
  EXPECT_EQ(TextWidgetAt(price)->color, tv::Color::white());
  EXPECT_EQ(ImageAt(Card(5) + "/UpGradeBtn/LevelUpBtn")->color, tv::Color::white());
  SetClover(899);
  // A whole second spans one retint wherever the timer stands; 899 is one short of the price.
  RunSeconds(1.0);
  EXPECT_EQ(TextWidgetAt(price)->color, tv::Color::red());
}

// Every costume has a hero model, and wearing each one leaves the hero with a model of its own.
TEST_F(CostumePanelTest, WearingEachCostumeKeepsAHeroModel) {
  ASSERT_TRUE(battle_content::RegisterBattleTemplates());
  tv::GameObject* heroObject = tv::GameObject::Create("Hero");
  heroObject->SetActive(false);
  heroObject->AddComponent<HealthObject>();
  auto* hero = heroObject->AddComponent<Playermovement>();
  heroObject->SetActive(true);
  for (int costume = 1; costume < CostumeManager::kCostumeCount; ++costume) SetLevel(costume, 1);
  ShowPanel();
  tv::LogCapture log;
  // Costume 0 comes last because it is worn at the start and its button is disabled until another
  // is worn.
  for (const int costume : {1, 2, 3, 4, 5, 6, 7, 8, 0}) {
    tv::Input::Click(Wear(costume));
    world.Step();
    EXPECT_EQ(PlayDataManager::GetCurrentSkinIndex(), costume);
    ASSERT_TRUE(hero->CurrentSkin) << costume;
    EXPECT_EQ(hero->CurrentSkin->parent(), heroObject) << costume;
    EXPECT_TRUE(hero->animator) << costume;
  }
  EXPECT_FALSE(log.Contains("no hero model"));
}

TEST_F(CostumePanelTest, ARefusedPurchaseCostsNoGems) {
  SetGems(600);
  ShowPanel();
  Tamper("SkinLv7", 1);  // costume levels' group no longer matches its sum
  // The altered level is costume 7's while costume 1 is being bought: the sum covers the whole
  // group, so one bad entry refuses the purchase of another costume, and the gems must stay
  // unspent.
  screen.costumes->costumArray[1]->BuySkinClick();
  EXPECT_EQ(PlayDataManager::GetGem(), 600);
  EXPECT_EQ(PlayDataManager::GetSkinLv(1), 0);
}

}  // namespace
