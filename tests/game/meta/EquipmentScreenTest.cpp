// The equipment screen as laid out in the weapon window: slots with grades, stars and counts,
// the info panel's upgrade, combine and equip, the costume tab, and the combined-only index 28.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "game/meta/Costume.h"
#include "game/meta/EquipItemInfo.h"
#include "game/meta/EquipItemSlot.h"
#include "game/meta/EquipList.h"
#include "game/scenes/ItemScreensLayer.h"
#include "tests/game/meta/MetaTestWorld.h"
#include "tests/game/meta/RewardTestWorld.h"

namespace {

// Stores counts, levels and stones, shows the equipment screen in its test window, clicks slots,
// tabs and buttons, then compares both the widgets and the stored values with what is expected.
// Writes made through the fixture also renew the checksum sums, so trades go through until a test
// tampers with a key. After a write to a screen that is already open, the tests press a slot or
// click a tab so that the new value is drawn. A count of -1 means never owned, 0 means owned
// without spare copies, and one combine uses up five copies.
std::string Key(const char* base, int type, int index) {
  return base + std::to_string(type) + "_" + std::to_string(index);
}

class EquipmentScreenTest : public metatest::MetaWorld {
 protected:
  // The base constructor has already made the managers and the inactive window, so the screen is
  // laid out hidden and a test can store its values before calling Open.
  EquipmentScreenTest() { screen = item_screens::BuildEquipmentScreen(window); }

  // Type and index both go into the key: SetCount(0, 7, 6) writes 6 under "Item0_7". Type 0 is
  // weapons, 1 shields and 2 amulets.
  static void SetCount(int type, int index, int count) { StoreInt(Key("Item", type, index), count); }
  static void SetLevel(int type, int index, int level) { StoreInt(Key("ItemLv", type, index), level); }
  static void SetStones(double stones) { StoreDouble("Revamp", stones); }

  // Item indices start at 1 and list positions at 0, so item 28 is element 27. The index must lie
  // between 1 and 28, as nothing here checks it.
  EquipItemSlot& Slot(int index) const { return *screen.list->Equipitemslotlist[static_cast<size_t>(index - 1)].Get(); }
  void PressSlot(int index) const { tv::Input::Click(*Slot(index).gameObject().GetComponent<tv::Button>()); }
  // An empty path leaves a trailing slash, and PanelShown relies on Find resolving that to
  // PrintWindow itself.
  static std::string Panel(const std::string& path) { return "EquipScreen/EquipItemInfo/PrintWindow/" + path; }
  tv::Button& Upgrade() const { return *ButtonAt(Panel("OptionBtn/RevampBtn")); }
  tv::Button& Combine() const { return *ButtonAt(Panel("OptionBtn/CombBtn")); }
  tv::Button& Equip() const { return *ButtonAt(Panel("OptionBtn/EquipBtn")); }
  bool PanelShown() const { return Find(Panel(""))->activeSelf(); }
  static int StarsShown(const EquipItemSlot& slot) {
    int shown = 0;
    for (const auto& star : slot.StarSc->StarArray) shown += star->activeSelf() ? 1 : 0;
    return shown;
  }
  static bool Marked(const EquipItemSlot& slot) { return slot.gameObject().Find("EQICON")->activeSelf(); }

  item_screens::EquipmentScreen screen{};
};

TEST_F(EquipmentScreenTest, SlotsShowGradeStarsLevelAndCount) {
  SetCount(0, 5, 0);
  SetCount(0, 24, 7);
  SetLevel(0, 24, 12);
  SetCount(0, 28, 2);
  Open();
  ASSERT_EQ(screen.list->Equipitemslotlist.size(), 28u);
  // The rows fit four indices to a grade, with (index - 1) % 4 + 1 stars: 24 gives 23 % 4 + 1 = 4
  // and 25 starts the next grade with 1.
  const struct {
    int index;
    std::string letter;
    tv::Color color;
    int stars;
  } cases[] = {
      {1, "D", tv::Color(0.5f, 0.5f, 0.5f, 1)}, {4, "D", tv::Color(0.5f, 0.5f, 0.5f, 1), 4}, {5, "C", tv::Color::white(), 1},
      {24, "SS", tv::Color(1, 0, 0.86f, 1), 4}, {25, "SSS", tv::Color::red(), 1},             {28, "SSS", tv::Color::red(), 4},
  };
  for (const auto& c : cases) {
    const EquipItemSlot& slot = Slot(c.index);
    EXPECT_EQ(slot.GradeText->text, c.letter) << c.index;
    EXPECT_EQ(slot.GradeText->color, c.color) << c.index;
    // The row for index 1 names no star count, so aggregate initialisation leaves it at 0 and this
    // condition supplies the expected 1.
    EXPECT_EQ(StarsShown(slot), c.index == 1 ? 1 : c.stars) << c.index;
  }
  // Never owned: black icon, no gauge, the starting level.
  EXPECT_EQ(Slot(6).ItemImage->color, tv::Color::black());
  EXPECT_FALSE(Slot(6).ItemCountSlider->gameObject().activeSelf());
  EXPECT_EQ(Slot(6).ItemLevelText->text, "Lv.1");
  // Owned: the gauge counts spare copies up to 5; more keep it full and show the real count.
  EXPECT_EQ(Slot(5).ItemImage->color, tv::Color::white());
  EXPECT_EQ(Slot(5).ItemCountText->text, "0/5");
  EXPECT_EQ(Slot(24).ItemCountText->text, "7/5");
  EXPECT_EQ(Slot(24).ItemCountSlider->normalizedValue(), 1.0f);
  EXPECT_EQ(Slot(24).ItemLevelText->text, "Lv.12");
  EXPECT_EQ(Slot(28).ItemCountText->text, "2/5");
}

TEST_F(EquipmentScreenTest, TheEquippedMarkFollowsTheTabsType) {
  StoreInt("EquipSlot1", 3);  // amulets keep the first-run 0: no slot is marked
  Open();
  // Comparing every slot with the expected index also proves that no second slot carries the mark.
  for (int index = 1; index <= 28; ++index) EXPECT_EQ(Marked(Slot(index)), index == 1) << "weapon " << index;
  tv::Input::Click(*ButtonAt("EquipScreen/Tab1"));
  for (int index = 1; index <= 28; ++index) EXPECT_EQ(Marked(Slot(index)), index == 3) << "shield " << index;
  tv::Input::Click(*ButtonAt("EquipScreen/Tab2"));
  for (int index = 1; index <= 28; ++index) EXPECT_FALSE(Marked(Slot(index))) << "amulet " << index;
}

TEST_F(EquipmentScreenTest, APressedSlotFillsThePanelAndMovesTheHighlight) {
  SetCount(0, 9, 0);
  Open();
  EXPECT_FALSE(PanelShown());
  // Slot 9 has a stored count of 0 and does get the option buttons below, so owning an item
  // depends on the count not being -1, not on having spares.
  PressSlot(2);  // never owned: no option buttons
  EXPECT_TRUE(PanelShown());
  EXPECT_FALSE(Find(Panel("OptionBtn"))->activeSelf());
  PressSlot(9);
  EXPECT_TRUE(Find(Panel("OptionBtn"))->activeSelf());
  EXPECT_FALSE(Slot(2).gameObject().Find("Focus")->activeSelf());
  EXPECT_TRUE(Slot(9).gameObject().Find("Focus")->activeSelf());
  EXPECT_EQ(TextAt(Panel("EquipStateText")), "Damage \nAttack Speed \n");
  // Weapon 9 at level 1: worn (18 + 1.8) and 4.59, owned 0.9 and 0.18, shown as percentages.
  EXPECT_EQ(TextAt(Panel("EquipStateNumText")), "1980%\n459%\n");
  EXPECT_EQ(TextAt(Panel("BaseStateNumText")), "90%\n18%\n");
  EXPECT_FALSE(TextAt(Panel("BaseStateText")).empty());
}

// The panel's large slot is one object drawn again for every item pressed.
TEST_F(EquipmentScreenTest, ThePanelShowsThePressedItemsStarsOnly) {
  Open();
  // The order mixes rises and falls in the star count. Going from 4 stars to 1, or from 3 to 2,
  // fails if a redraw only switches stars on and leaves the earlier ones lit.
  for (const auto& [index, stars] : {std::pair{4, 4}, {5, 1}, {7, 3}, {6, 2}, {8, 4}, {9, 1}}) {
    PressSlot(index);
    EXPECT_EQ(StarsShown(*screen.info->ItemSlot), stars) << index;
  }
}

TEST_F(EquipmentScreenTest, AnUpgradeMakesTheHeroStronger) {
  SetCount(0, 7, 0);
  SetStones(1000);
  // The count and stones are stored first because MakePowerPanel works out the hero totals from
  // the store, and those totals are the baseline for the comparison.
  PowerManager* power = MakePowerPanel();
  Open();
  const double before = power->CalcPower();
  const std::string shown = PowerShown(power);
  PressSlot(7);
  tv::Input::Click(Upgrade());
  ASSERT_EQ(PlayDataManager::GetEquipItemLevel(0, 7), 2);
  // The computed power and the text in the top bar are checked separately, since new totals alone
  // would not prove that the bar was redrawn.
  EXPECT_GT(power->CalcPower(), before);
  EXPECT_NE(PowerShown(power), shown);
}

TEST_F(EquipmentScreenTest, UpgradeTakesTheLevelsPriceOnceAndStopsAtOneHundred) {
  const struct {
    int level;
    double stones;
    bool pressable;
    int levelAfter;
    double stonesAfter;
  } cases[] = {
      {100, 10000, true, 100, 10000},  // the highest level: the press changes nothing
      {99, 9900, true, 100, 0},        // exactly enough
      {5, 499, false, 5, 499},         // too few stones
      {1, 100, true, 2, 0},
  };
  SetCount(0, 7, 0);
  Open();
  for (const auto& c : cases) {
    SetLevel(0, 7, c.level);
    SetStones(c.stones);
    // Toasts and the achievement count build up over the rows, so each row compares against its
    // own starting values.
    const size_t toastsBefore = toasts->shownMsgs.size();
    const int enhancedBefore = PlayDataManager::GetAchievements(5);
    // The press comes after the level and stones are stored, because it fills the panel with the
    // price and the button state for this row.
    PressSlot(7);
    // The price is 100 stones per current level, so going from 99 to 100 costs 9900.
    EXPECT_EQ(TextAt(Panel("OptionBtn/RevampBtn/RevampPriceText")), "x" + data->fDoubleToStringNumber(c.level * 100.0));
    EXPECT_EQ(Upgrade().interactable, c.pressable) << c.level;
    // The handler is called directly, so the row with 499 stones also tests the handler's own
    // price check and not just the disabled button.
    screen.info->OnUpgradeClick();
    EXPECT_EQ(PlayDataManager::GetEquipItemLevel(0, 7), c.levelAfter) << c.level;
    EXPECT_EQ(PlayDataManager::GetRevamp(), c.stonesAfter) << c.level;
    const bool upgraded = c.levelAfter != c.level;
    EXPECT_EQ(toasts->shownMsgs.size(), toastsBefore + (upgraded ? 1 : 0)) << c.level;
    if (upgraded) {
      EXPECT_EQ(toasts->shownMsgs.back(), "Enhancement Succesful!");
      EXPECT_EQ(Slot(7).ItemLevelText->text, "Lv." + std::to_string(c.levelAfter));
    }
    EXPECT_EQ(PlayDataManager::GetAchievements(5), enhancedBefore + (upgraded ? 1 : 0));
  }
}

TEST_F(EquipmentScreenTest, CombineTurnsFiveSpareCopiesIntoOneOfTheNextIndex) {
  // The row with four copies has to come before the one with five: it expects shield 4 to be
  // unowned still, and the second row makes it owned. The last row likewise overwrites the 28 that
  // the row for 27 has just made.
  const struct {
    int index, count;
    bool bright;
    int countAfter, nextAfter;
  } cases[] = {
      {3, 4, false, 4, -1},  // four copies: dimmed, nothing happens
      {3, 5, true, 0, 0},    // five: still owned, the next becomes owned
      {27, 5, true, 0, 0},   // 27 makes the combined-only 28
      {28, 9, false, 9, -1}, // 28 combines into nothing: dimmed, a press starts nothing
  };
  Open();
  for (const auto& c : cases) {
    SetCount(1, c.index, c.count);
    // Clicking the tab selects shields, the type stored above, and draws the list with the new
    // count before the slot is pressed.
    tv::Input::Click(*ButtonAt("EquipScreen/Tab1"));
    PressSlot(c.index);
    EXPECT_EQ(screen.info->CombBtn->color, c.bright ? tv::Color::white() : tv::Color(0.3f, 0.3f, 0.3f, 0.3f)) << c.index;
    tv::Input::Click(Combine());
    EXPECT_EQ(PlayDataManager::GetEquipItem(1, c.index), c.countAfter) << c.index;
    if (c.index < 28) {
      EXPECT_EQ(PlayDataManager::GetEquipItem(1, c.index + 1), c.nextAfter) << c.index;
      EXPECT_EQ(Slot(c.index + 1).m_data, c.nextAfter) << "the next slot is redrawn";
    } else {
      // Index 29 lies past the last item and must still read as unowned.
      EXPECT_EQ(PlayDataManager::GetEquipItem(1, 29), -1);
    }
  }
}

TEST_F(EquipmentScreenTest, AHeldCombineRepeatsAndEndsWithTheCopiesOrThePanel) {
  SetCount(0, 10, 12);
  Open();
  PressSlot(10);
  // The first combine happens on the press itself, 12 to 7. The next comes half a second later, 7
  // to 2, and 2 is too few for a third.
  tv::Input::PressDown(Combine());
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 10), 7);
  RunSeconds(0.52);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 10), 2);
  RunSeconds(1.0);
  EXPECT_FALSE(screen.info->BtnActive) << "the hold ends itself below five copies";
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 11), 1);  // -1 became 0, then one more
  // The hold has already ended by itself, so this release must not disturb the next hold.
  tv::Input::PressUp(Combine());

  SetCount(0, 10, 200);
  PressSlot(10);
  tv::Input::PressDown(Combine());
  RunSeconds(0.95);  // at 0, 0.5, 0.6, 0.7, 0.8 and 0.9 seconds
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 10), 200 - 6 * 5);
  screen.info->InfoClose();  // the panel goes before the release
  // The count is read after the panel closes and compared a second later, with no release in
  // between, so only the closing can have stopped the repeats.
  const int left = PlayDataManager::GetEquipItem(0, 10);
  RunSeconds(1.0);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 10), left) << "a closed panel's hold stops";
}

TEST_F(EquipmentScreenTest, EquipMovesTheMarkAndClosesThePanelWithAClick) {
  SetCount(0, 9, 0);
  rewardtest::MakeSoundPlayer();
  Open();
  PressSlot(9);
  // The baseline is taken after the slot press, so a sound from that press is not counted as the
  // equip button's.
  const int clicks = rewardtest::Plays("BUTTON1");
  tv::Input::Click(Equip());
  EXPECT_EQ(rewardtest::Plays("BUTTON1") - clicks, 1);
  EXPECT_EQ(PlayDataManager::GetEquipSlot(0), 9);
  EXPECT_FALSE(PanelShown());
  for (int index = 1; index <= 28; ++index) EXPECT_EQ(Marked(Slot(index)), index == 9) << index;
}

TEST_F(EquipmentScreenTest, TheCostumeTabClosesThePanelAndKeepsTheSlots) {
  SetCount(0, 9, 0);
  Open();
  PressSlot(9);
  // The pointer is taken before the tab change so that the check below looks at the same object
  // and not at a rebuilt slot.
  tv::GameObject* slotObject = &Slot(9).gameObject();
  tv::Input::Click(*ButtonAt("EquipScreen/Tab3"));
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(Find("EquipScreen/CostumePanel")->activeSelf());
  EXPECT_FALSE(Find("EquipScreen/ListPanel")->activeSelf());
  EXPECT_FALSE(slotObject->IsDestroyed());
  Close();
  Open();
  EXPECT_EQ(screen.list->currenttype, 3);
  EXPECT_TRUE(Find("EquipScreen/CostumePanel")->activeSelf()) << "the screen reopens on the costume tab";
}

TEST_F(EquipmentScreenTest, ARefusedTradeCostsNothing) {
  // Six copies and 1000 stones would pay for both a combine and a level 1 upgrade, so the
  // mismatched sum is the only reason left for a refusal.
  SetCount(0, 7, 6);
  SetStones(1000);
  Open();
  PressSlot(7);
  // The tampered key belongs to weapon 3 while the trades are on weapon 7: one wrong value blocks
  // the whole group.
  Tamper(Key("Item", 0, 3), 4);  // the weapon group's sum no longer matches
  screen.info->OnUpgradeClick();
  screen.info->CombClick();
  EXPECT_EQ(PlayDataManager::GetRevamp(), 1000);
  EXPECT_EQ(PlayDataManager::GetEquipItemLevel(0, 7), 1);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 7), 6);
}

// Uses the managers alone, since the effects, sums and restore scan need no screen.
class CombinedOnlyIndexTest : public metatest::MetaWorld {};

TEST_F(CombinedOnlyIndexTest, GivesTheEffectsOfTheIndexBelowAndStaysOutsideTheSums) {
  for (const bool worn : {true, false})
    for (int type = 0; type < 3; ++type) {
      EquipItemData top, below;
      GameDataManager::current->HaveEquipData(top, type, 28, 40, worn);
      GameDataManager::current->HaveEquipData(below, type, 27, 40, worn);
      const EquipItemDataPrint a = GameDataManager::current->EquipDataPrint(top);
      const EquipItemDataPrint b = GameDataManager::current->EquipDataPrint(below);
      // Without this check, two empty results would compare equal and the test would pass without
      // showing any effect.
      EXPECT_FALSE(a.Main.empty());
      EXPECT_EQ(a.Data, b.Data) << type << (worn ? " worn" : " owned");
    }
  // Written outside the game's operations, index 28 leaves every guarded write free to go on.
  SecurityPrefs::SetInt(Key("Item", 2, 28), 3);
  SecurityPrefs::SetInt(Key("ItemLv", 2, 28), 7);
  // Index 5 is inside the guarded sums, so this write would be refused if the raw values at index
  // 28 counted towards them.
  EXPECT_TRUE(PlayDataManager::AddEquipItem(2, 5));
  EXPECT_TRUE(PlayDataManager::IsGoodsIntDataAll(8));
  // The scan after a restore wears the highest owned index, 28 included.
  data->defaultCharactor();
  EXPECT_EQ(PlayDataManager::GetEquipSlot(2), 28);
}

}  // namespace
