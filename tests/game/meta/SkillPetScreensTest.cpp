// The skill and pet screens as laid out in their lobby windows: slots and gauges, upgrades that
// spend copies and currency, the pet slots with their swaps and level locks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Input.h"
#include "engine/ui/Slider.h"
#include "game/battle/BattleContent.h"
#include "game/battle/PetAI.h"
#include "game/battle/PetManager.h"
#include "game/meta/PetList.h"
#include "game/meta/SkillList.h"
#include "game/scenes/ItemScreensLayer.h"
#include "tests/game/meta/MetaTestWorld.h"
#include "tests/game/meta/RewardTestWorld.h"

namespace {

// Builds both screens into one window in the constructor, before any test stores a value. The
// tests call Open() after storing their first values and then work through slot presses. `skills`
// and `pets` keep the pointers the builders return, giving access to each screen's list and info
// panel.
class SkillPetScreensTest : public metatest::MetaWorld {
 protected:
  SkillPetScreensTest() {
    skills = item_screens::BuildSkillScreen(window);
    pets = item_screens::BuildPetScreen(window, window);
  }

  // The index is both the position in the list and the number in the saved key: slot 5 shows
  // "Skill5" and "SkillLv5". It is not checked against the size, so it must stay below 20 for
  // skills and 28 for pets.
  static CountedItemSlot& SlotOf(const CountedItemList& list, int index) {
    return *list.SKillslotlist[static_cast<size_t>(index)].Get();
  }
  // Clicks the slot's own button, so the wiring made by the screen builder is tested along with
  // the handler behind it.
  static void Press(CountedItemSlot& slot) { tv::Input::Click(*slot.gameObject().GetComponent<tv::Button>()); }
  static bool Marked(CountedItemSlot& slot) { return slot.gameObject().Find("EQICON")->activeSelf(); }
  // Reads the stored slots and not the screen, so a test can tell a wrong save from a wrong
  // drawing. An empty slot reads as -1.
  std::vector<int> PetSlots() const {
    return {PlayDataManager::GetEquipPet(0), PlayDataManager::GetEquipPet(1), PlayDataManager::GetEquipPet(2)};
  }
  tv::Button& PetSlotButton(int s) const { return *ButtonAt("PetScreen/PetEquipWindow/EquipPetSlot" + std::to_string(s)); }

  item_screens::SkillScreen skills{};
  item_screens::PetScreen pets{};
};

TEST_F(SkillPetScreensTest, ListsShowGradesGaugesTowardTheNextLevelAndEquippedMarks) {
  // "Skill5" holds the spare copies and "SkillLv5" the level. The gauge sets the copies against
  // the current level, so 2 copies at level 3 read "2/3".
  StoreInt("Skill5", 2);
  StoreInt("SkillLv5", 3);
  PlayDataManager::SetEquipSkill(2, 5);
  PlayDataManager::SetEquipPet(1, 20);
  Open();
  ASSERT_EQ(skills.list->SKillslotlist.size(), 20u);
  ASSERT_EQ(pets.list->SKillslotlist.size(), 28u);
  EXPECT_EQ(SlotOf(*skills.list, 5).ItemCountText->text, "2/3");
  EXPECT_EQ(SlotOf(*skills.list, 5).ItemCountSlider->maxValue(), 3.0f);
  EXPECT_FALSE(SlotOf(*skills.list, 6).ItemCountSlider->gameObject().activeSelf()) << "never owned";
  // The colour is checked beside the letter because the two lists colour the same grade
  // differently: SSS is plain red for skill 19 but (1, 0, 0.86) for pet 27.
  const struct {
    CountedItemSlot* slot;
    std::string letter;
    tv::Color color;
  } grades[] = {
      {&SlotOf(*skills.list, 1), "C", tv::Color::white()},   {&SlotOf(*skills.list, 19), "SSS", tv::Color::red()},
      {&SlotOf(*pets.list, 3), "D", tv::Color::gray()},       {&SlotOf(*pets.list, 20), "SS", tv::Color(0.372f, 0, 1, 1)},
      {&SlotOf(*pets.list, 27), "SSS", tv::Color(1, 0, 0.86f, 1)},
  };
  for (const auto& g : grades) {
    EXPECT_EQ(g.slot->GradeText->text, g.letter);
    EXPECT_EQ(g.slot->GradeText->color, g.color) << g.letter;
  }
  // Every slot is checked, so a mark on a wrong item fails as well. The mark follows the item and
  // not the equip slot: equip slot 2 holds skill 5, and only list entry 5 is marked.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Marked(SlotOf(*skills.list, i)), i == 5) << "skill " << i;
  for (int i = 0; i < 28; ++i) EXPECT_EQ(Marked(SlotOf(*pets.list, i)), i == 20) << "pet " << i;
}

TEST_F(SkillPetScreensTest, APressOnASlotClicks) {
  rewardtest::MakeSoundPlayer();
  Open();
  Press(SlotOf(*skills.list, 2));
  EXPECT_EQ(rewardtest::Plays("BUTTON1"), 1);
  Press(SlotOf(*pets.list, 2));
  // The count runs on from the skill press, so the pet press brings it to 2.
  EXPECT_EQ(rewardtest::Plays("BUTTON1"), 2);
}

TEST_F(SkillPetScreensTest, ASkillUpgradeSpendsTheLevelsWorthOfCopiesAndBooks) {
  StoreInt("Skill5", 2);
  StoreInt("SkillLv5", 3);
  StoreDouble("SKpoint", 1000);
  Open();
  Press(SlotOf(*skills.list, 5));
  EXPECT_FALSE(ButtonAt("SkillScreen/SkillItemInfo/PrintWindow/OptionBtn/RevampBtn")->interactable);
  // Calls the handler directly, past the disabled button, to show that the handler itself also
  // refuses 2 copies where level 3 needs 3.
  skills.info->OnUpgradeClick();
  EXPECT_EQ(PlayDataManager::GetSkillLvItem(5), 3) << "two copies are too few";

  StoreInt("Skill5", 3);
  // The third copy was stored without the panel taking part, so the slot is pressed again before
  // the price is read and the button clicked.
  Press(SlotOf(*skills.list, 5));
  EXPECT_EQ(TextAt("SkillScreen/SkillItemInfo/PrintWindow/OptionBtn/RevampBtn/RevampPriceText"), "x300");
  tv::Input::Click(*ButtonAt("SkillScreen/SkillItemInfo/PrintWindow/OptionBtn/RevampBtn"));
  EXPECT_EQ(PlayDataManager::GetSkillItem(5), 0);
  EXPECT_EQ(PlayDataManager::GetSkillLvItem(5), 4);
  // The price is 100 books per level: level 3 costs 300, which leaves 700 of 1000. The gauge then
  // counts toward the new level, hence "0/4".
  EXPECT_EQ(PlayDataManager::GetSkillPoint(), 700);
  EXPECT_EQ(SlotOf(*skills.list, 5).ItemCountText->text, "0/4");
  // Two upgrades were tried, but only the one that went through counts for the achievement.
  EXPECT_EQ(PlayDataManager::GetAchievements(11), 1);
  EXPECT_EQ(TextAt("SkillScreen/SkillItemInfo/PrintWindow/EquipStateText"), "Damage\nNumber of Attacks\nTarget\nCoolTime");
}

// The panel's owned-effect lines follow the skill last pressed, at its own level.
TEST_F(SkillPetScreensTest, TheSkillPanelShowsThePressedSkillsOwnedEffect) {
  StoreInt("Skill5", 0);
  StoreInt("SkillLv5", 3);
  StoreInt("Skill12", 0);
  StoreInt("SkillLv12", 1);
  Open();
  const std::string panel = "SkillScreen/SkillItemInfo/PrintWindow/";
  // Skill 5 comes back after skill 12, so text left over from the previous press, or added to it,
  // would fail the third case.
  const struct {
    int skill;
    const char* names;
    const char* values;
  } cases[] = {{5, "Clover earned \nHP \n", "180%\n90%\n"},
               {12, "Clover earned \nHP \n", "130%\n65%\n"},
               {5, "Clover earned \nHP \n", "180%\n90%\n"}};
  for (const auto& c : cases) {
    Press(SlotOf(*skills.list, c.skill));
    EXPECT_EQ(TextAt(panel + "BaseStateText"), c.names) << c.skill;
    EXPECT_EQ(TextAt(panel + "BaseStateNumText"), c.values) << c.skill;
  }
}

TEST_F(SkillPetScreensTest, SkillAndPetUpgradesMakeTheHeroStronger) {
  StoreInt("Skill5", 3);
  StoreInt("SkillLv5", 3);
  StoreDouble("SKpoint", 1000);
  StoreInt("Pet4", 10);
  StoreInt("PetLv4", 2);
  StoreDouble("Petpoint", 1000);
  PowerManager* power = MakePowerPanel();
  Open();
  // The upgrades need the fixture, so they are held in std::function; the level readers capture
  // nothing and fit a plain function pointer.
  const struct {
    const char* what;
    CountedItemSlot* slot;
    std::function<void()> upgrade;
    int (*level)();
    int levelAfter;
  } cases[] = {
      {"skill", &SlotOf(*skills.list, 5), [this] { skills.info->OnUpgradeClick(); },
       [] { return PlayDataManager::GetSkillLvItem(5); }, 4},
      {"pet", &SlotOf(*pets.list, 4), [this] { pets.info->OnUpgradeClick(); },
       [] { return PlayDataManager::GetPetLvItem(4); }, 3},
  };
  for (const auto& c : cases) {
    // The upgrade acts on the item last pressed. Power is read after the press, so a difference
    // can only come from the upgrade.
    Press(*c.slot);
    const double before = power->CalcPower();
    const std::string shown = PowerShown(power);
    c.upgrade();
    // Stops here if the level did not rise, since the power comparisons below would then say
    // nothing about an upgrade.
    ASSERT_EQ(c.level(), c.levelAfter) << c.what;
    EXPECT_GT(power->CalcPower(), before) << c.what;
    // Nothing in the test refreshes the power panel, so the upgrade has to bring the shown figure
    // up to date itself.
    EXPECT_NE(PowerShown(power), shown) << c.what;
  }
}

TEST_F(SkillPetScreensTest, APetAtTheHighestLevelShowsItsPriceAndIsNotUpgraded) {
  // At level 100 the price would be 100 copies and 100 x 100 = 10000 soul stones. Both stocks
  // cover it, so only the level can be the reason for the refusal.
  StoreInt("Pet4", 150);
  StoreInt("PetLv4", 100);
  StoreDouble("Petpoint", 1e6);
  Open();
  Press(SlotOf(*pets.list, 4));
  EXPECT_EQ(TextAt("PetScreen/PetItemInfo/PrintWindow/OptionBtn/RevampBtn/RevampPriceText"), "x" + data->fDoubleToStringNumber(10000));
  pets.info->OnUpgradeClick();
  EXPECT_EQ(PlayDataManager::GetPetLvItem(4), 100);
  EXPECT_EQ(PlayDataManager::GetPetItem(4), 150);
  EXPECT_EQ(PlayDataManager::GetPetPoint(), 1e6);

  StoreInt("PetLv4", 2);
  // The slot is not pressed again: the handler reads the stored level when it is called. Level 2
  // costs 2 copies and 200 stones, so 150 copies become 148.
  pets.info->OnUpgradeClick();
  EXPECT_EQ(PlayDataManager::GetPetLvItem(4), 3);
  EXPECT_EQ(PlayDataManager::GetPetItem(4), 148);
  EXPECT_EQ(PlayDataManager::GetPetPoint(), 1e6 - 200);
  EXPECT_EQ(TextAt("PetScreen/SkillPointText"), "9998b") << "the soul stones left";
  EXPECT_EQ(PlayDataManager::GetAchievements(9), 1);
}

TEST_F(SkillPetScreensTest, PetSlotsPlaceSwapOrTakeOff) {
  // Level 120 is past both slot locks, at 60 and 99, so all three slots can be pressed.
  StoreInt("Level", 120);
  const struct {
    std::vector<int> before;
    int pet, slot;
    std::vector<int> after;
  } cases[] = {
      {{3, -1, 7}, 7, 0, {7, -1, 3}},   // held elsewhere: swapped
      {{-1, 7, -1}, 7, 1, {-1, -1, -1}},  // held there: taken off
      {{3, -1, -1}, 9, 0, {9, -1, -1}},   // held nowhere: replaces
      {{3, -1, -1}, 9, 2, {3, -1, 9}},
  };
  Open();
  for (const auto& c : cases) {
    // Writes all three slots, empty ones included, so that no case depends on the result of the
    // one before.
    for (int s = 0; s < 3; ++s) PlayDataManager::SetEquipPet(s, c.before[static_cast<size_t>(s)]);
    StoreInt("Pet" + std::to_string(c.pet), 0);
    Press(SlotOf(*pets.list, c.pet));
    tv::Input::Click(*ButtonAt("PetScreen/PetItemInfo/PrintWindow/OptionBtn/EquipBtn"));
    EXPECT_TRUE(Find("PetScreen/PetEquipWindow")->activeSelf());
    tv::Input::Click(PetSlotButton(c.slot));
    EXPECT_EQ(PetSlots(), c.after) << "pet " << c.pet << " to slot " << c.slot;
    EXPECT_FALSE(Find("PetScreen/PetEquipWindow")->activeSelf());
    EXPECT_FALSE(Find("PetScreen/PetItemInfo/PrintWindow")->activeSelf());
    // Checks the pets that left as well as those that came: when pet 9 replaces pet 3 in slot 0,
    // pet 3 must lose its mark.
    for (int i = 0; i < 28; ++i) {
      const bool held = c.after[0] == i || c.after[1] == i || c.after[2] == i;
      EXPECT_EQ(Marked(SlotOf(*pets.list, i)), held) << "pet " << i;
    }
  }
}

// The pets on the stage follow the slots: at the start of the scene, and after each slot press.
TEST_F(SkillPetScreensTest, PetsComeOnTheStageAtStartAndAfterASlotPress) {
  ASSERT_TRUE(battle_content::RegisterBattleTemplates());
  StoreInt("Level", 120);
  for (const int pet : {3, 7, 9}) StoreInt("Pet" + std::to_string(pet), 0);
  PlayDataManager::SetEquipPet(0, 3);
  PlayDataManager::SetEquipPet(2, 7);
  PetManager* stage = tv::GameObject::Create("PetManager")->AddComponent<PetManager>();
  // Gives an empty place as -1, the same value the stored slots use, so the stage can be compared
  // with them position by position.
  const auto onStage = [stage] {
    std::vector<int> shown;
    for (const auto& held : stage->PetList) {
      const PetAI* ai = held ? held->GetComponent<PetAI>() : nullptr;
      shown.push_back(ai ? ai->petIndex : -1);
    }
    return shown;
  };
  Open();
  world.Step();
  EXPECT_EQ(onStage(), (std::vector<int>{3, -1, 7}));
  Press(SlotOf(*pets.list, 9));
  tv::Input::Click(*ButtonAt("PetScreen/PetItemInfo/PrintWindow/OptionBtn/EquipBtn"));
  tv::Input::Click(PetSlotButton(1));
  world.Step();
  EXPECT_EQ(onStage(), (std::vector<int>{3, 9, 7}));
  Press(SlotOf(*pets.list, 3));
  tv::Input::Click(*ButtonAt("PetScreen/PetItemInfo/PrintWindow/OptionBtn/EquipBtn"));
  tv::Input::Click(PetSlotButton(0));  // held there: taken off the stage
  world.Step();
  EXPECT_EQ(onStage(), (std::vector<int>{-1, 9, 7}));
}

TEST_F(SkillPetScreensTest, TheLaterPetSlotsOpenAtLevelsSixtyAndNinetyNine) {
  // Each lock is tried one level below its limit and at it: 59 and 60 for the second slot, 98 and
  // 99 for the third.
  const struct {
    int level;
    bool second, third;
  } cases[] = {{59, false, false}, {60, true, false}, {98, true, false}, {99, true, true}};
  StoreInt("Pet0", 0);
  Open();
  for (const auto& c : cases) {
    StoreInt("Level", c.level);
    Press(SlotOf(*pets.list, 0));
    pets.info->OnEquip();  // the window opens: the locks are drawn
    EXPECT_TRUE(PetSlotButton(0).interactable);
    EXPECT_EQ(PetSlotButton(1).interactable, c.second) << c.level;
    EXPECT_EQ(PetSlotButton(2).interactable, c.third) << c.level;
    EXPECT_EQ(Find("PetScreen/PetEquipWindow/EquipPetSlot1/LockImage")->activeSelf(), !c.second);
    EXPECT_EQ(Find("PetScreen/PetEquipWindow/EquipPetSlot2/LockImage")->activeSelf(), !c.third);
    // Closed by hand because no slot is pressed here, so the next case opens the window anew and
    // draws the locks for its own level.
    Find("PetScreen/PetEquipWindow")->SetActive(false);
  }
}

TEST_F(SkillPetScreensTest, ARefusedUpgradeSpendsNothing) {
  StoreInt("Skill2", 5);
  StoreDouble("SKpoint", 1000);
  Open();
  Press(SlotOf(*skills.list, 2));
  // The changed value belongs to skill 7, while skill 2 is the one pressed, and its 5 copies and
  // 1000 books are plenty at level 1. The refusal therefore comes from the tampered entry and not
  // from the price.
  Tamper("SkillLv7", 9);
  skills.info->OnUpgradeClick();
  EXPECT_EQ(PlayDataManager::GetSkillItem(2), 5);
  EXPECT_EQ(PlayDataManager::GetSkillLvItem(2), 1);
  EXPECT_EQ(PlayDataManager::GetSkillPoint(), 1000);
}

}  // namespace
