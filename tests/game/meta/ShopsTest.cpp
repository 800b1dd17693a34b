// The shop as the shop window lays it out: random boxes and their reveal cards, the VIP bar,
// the ticket shop, the real-money products and the "ShopHave" flags.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/resources/Sprite.h"
#include "game/meta/EquipItemBox.h"
#include "game/meta/EquipItemSlot.h"
#include "game/meta/GameMSWindow.h"
#include "game/meta/ProductShops.h"
#include "game/meta/RandomBoxWindow.h"
#include "game/meta/ShopWindow.h"
#include "game/net/DataServer.h"
#include "game/state/ImageManager.h"
#include "game/scenes/ShopLayer.h"
#include "platform/services/Purchases.h"
#include "platform/services/RewardedAds.h"
#include "platform/settings/Settings.h"
#include "tests/game/meta/MetaTestWorld.h"
#include "tests/game/meta/RewardTestWorld.h"

namespace {

using PDM = PlayDataManager;

// Builds the shop over the progression screens' small world and scripts every random roll. Tests
// write gems straight into the store, open the shop on a tab and then act through the parts the
// layout returned or through object paths. Toasts are read back from the manager's list of shown
// messages.
class ShopTest : public metatest::MetaWorld {
 protected:
  ShopTest() {
    parts = shop_layer::BuildShop(window);
    // The random module gets only a pointer to this member, so the destructor has to detach it
    // before the fixture's members go. Leaving it in place would make a later roll read a dead
    // object.
    tv::Random::SetSource(&draws);
  }
  ~ShopTest() override { tv::Random::SetSource(nullptr); }

  // Opening picks a page by itself, packs or gems, so the tab press must come after the first
  // frame to have the last word. Tab 0 holds the boxes, 1 the packs and 2 the gems with the
  // tickets.
  void OpenShop(int tab) {
    Open();
    world.Step();
    parts.shop->OnClickTab(tab);
    world.Step();
  }
  static void SetGems(int gems) { StoreInt("Gem", gems); }
  // Counts hidden cards too. A purchase makes all its cards at once and the reveal only switches
  // them on, so the full number is there before any time has passed.
  size_t CardsUnder(const char* parent) const { return Find(std::string("ShopWindow/ListWindow/") + parent)->children().size(); }
  std::string LastToast() const { return toasts->shownMsgs.empty() ? std::string() : toasts->shownMsgs.back(); }

  tv::ScriptedRandom draws;
  shop_layer::ShopParts parts{};
};

// Each case pins both sides of a price: with 500 gems the ten-draw box is sold and leaves 0, with
// 499 it is refused, keeps the 499 and adds exactly one toast. Equipment 9 and -1, skill 3 and pet
// -1 show that a number without a box of its own is charged and drawn as a single draw.
TEST_F(ShopTest, BoxesChargeTheirPriceAndCountTheirAchievement) {
  enum class Box { Equip, Skill, Pet };
  const struct {
    Box kind;
    int box;
    int price;
    int draws;
    int achievement;
  } cases[] = {
      {Box::Equip, 0, 50, 1, 6},     {Box::Equip, 1, 500, 10, 6},   {Box::Equip, 5, 2500, 50, 6},
      {Box::Equip, 8, 4250, 50, 6},  {Box::Equip, 9, 50, 1, 6},     {Box::Equip, -1, 50, 1, 6},
      {Box::Skill, 0, 200, 1, 12},   {Box::Skill, 3, 200, 1, 12},   {Box::Skill, 1, 2000, 10, 12},
      {Box::Pet, -1, 200, 1, 10},    {Box::Pet, 2, 10000, 50, 10},
  };
  // The pet case leaves the switch and falls to the last return, which gives every path through
  // the lambda a value.
  const auto open = [this](Box kind, int box) {
    switch (kind) {
      case Box::Equip: return parts.boxes->EquipItemOpen(box);
      case Box::Skill: return parts.boxes->SkillItemOpen(box);
      case Box::Pet: break;
    }
    return parts.boxes->PetItemOpen(box);
  };
  OpenShop(0);
  for (const auto& c : cases) {
    SetGems(c.price);  // exactly the price is enough
    // The achievement counters run on from case to case, since several cases share number 6. Only
    // the difference across one purchase can be compared with its draws.
    const int before = PDM::GetAchievements(c.achievement);
    EXPECT_TRUE(open(c.kind, c.box)) << c.box;
    EXPECT_EQ(PDM::GetGem(), 0) << c.box;
    EXPECT_EQ(PDM::GetAchievements(c.achievement) - before, c.draws) << c.box;
    EXPECT_EQ(parts.boxes->RewardItemList.size(), static_cast<size_t>(c.draws)) << c.box;
    // Fifty draws go under a parent of their own because they are laid out on a tighter grid than
    // one or ten.
    EXPECT_EQ(CardsUnder(c.draws == 50 ? "List50ParTrans" : "ListParTrans"), static_cast<size_t>(c.draws)) << c.box;
    world.Step();  // the cards of the last purchase are freed

    SetGems(c.price - 1);
    const size_t toastsBefore = toasts->shownMsgs.size();
    EXPECT_FALSE(open(c.kind, c.box)) << c.box;
    EXPECT_EQ(PDM::GetGem(), c.price - 1) << c.box;
    EXPECT_EQ(toasts->shownMsgs.size(), toastsBefore + 1) << c.box;
    EXPECT_EQ(LastToast(), "Not enough jewel") << c.box;
  }
}

TEST_F(ShopTest, FiftyDrawsAreGrantedInOneGuardedBatch) {
  // An empty script answers every roll with its lowest value: all fifty draws give one index.
  SetGems(2500);
  OpenShop(0);
  ASSERT_TRUE(parts.boxes->EquipItemOpen(2));
  auto* card = parts.boxes->RewardItemList.front()->GetComponent<EquipItemBox>();
  // With all fifty draws on one index, the first card's index names the only item key the purchase
  // touches. An item never owned reads as -1, so fifty copies end at -1 + 50 = 49, and a single
  // lost or doubled grant would change that number.
  const std::string key = "Item0_" + std::to_string(card->m_index);
  EXPECT_EQ(SecurityPrefs::GetInt(key, -1), 49) << "never owned, then fifty copies: owned with 49 spares";
  EXPECT_TRUE(PDM::IsEquipRandomCheck(0)) << "the batch left the group's sum in line";
  EXPECT_EQ(PDM::GetAllSpendGem(), 2500);
  EXPECT_FALSE(PDM::IsBanCheck());

  // The cards come up 0.05 s apart, open themselves, and the close button follows the last.
  EXPECT_FALSE(Find("ShopWindow/ListWindow/CloseButton")->activeSelf());
  // The waits alone add up to 50 x 0.05 = 2.5 s, and the rest of the 4 s is room for the rounding.
  RunSeconds(4.0);  // fifty waits of 0.05 s, each rounded up to whole frames
  for (const auto& c : parts.boxes->RewardItemList) EXPECT_TRUE(c->activeSelf());
  EXPECT_TRUE(Find("ShopWindow/ListWindow/CloseButton")->activeSelf());
  EXPECT_TRUE(Find("ShopWindow/ListWindow")->activeSelf());
}

// The box writes the gems (group 0), the gems spent (group 1) and its items' group: with any of
// them out of line nothing is paid or drawn.
TEST_F(ShopTest, ARefusedBatchCostsNothing) {
  OpenShop(0);
  // Box 4 draws ten items of type 1, so the key that stands for its items' group has to be an
  // "Item1_" one. A key of type 0 would leave this box's group untouched.
  for (const char* tampered : {"Item1_3", "AchievCU12", "PVPTicket"}) {
    SetGems(500);
    Tamper(tampered, SecurityPrefs::GetInt(tampered, 0) + 2);  // the group no longer matches its sum
    EXPECT_FALSE(parts.boxes->EquipItemOpen(4)) << tampered;
    EXPECT_EQ(PDM::GetGem(), 500) << tampered;
    EXPECT_EQ(PDM::GetAchievements(6), 0) << tampered;
    // The roll counter is never reset in the loop, so zero here also covers the rounds before. It
    // pins the order inside the purchase: the groups are checked before the first roll, not after
    // the items are known.
    EXPECT_EQ(draws.intDraws, 0) << tampered;
    EXPECT_TRUE(parts.boxes->RewardItemList.empty()) << tampered;
    EXPECT_TRUE(PDM::IsBanCheck()) << tampered;
  }
}

// Cards lie in rows of five, 110 apart; fifty draws in rows of ten, 66 apart.
TEST_F(ShopTest, CardsAreLaidOutInRows) {
  const struct {
    int box;
    size_t card;
    tv::Vector2 at;
  } cases[] = {{1, 0, {-220.0f, 200.0f}}, {1, 4, {220.0f, 200.0f}}, {1, 5, {-220.0f, 90.0f}}, {1, 9, {220.0f, 90.0f}},
               {2, 0, {-297.0f, 200.0f}}, {2, 9, {297.0f, 200.0f}}, {2, 10, {-297.0f, 134.0f}}, {2, 49, {297.0f, -64.0f}}};
  SetGems(100000);
  OpenShop(0);
  int bought = -1;
  for (const auto& c : cases) {
    // Neighbouring cases with the same box share one purchase, so cases must stay grouped by box.
    // The starting value -1 matches no case and forces the first purchase.
    if (c.box != bought) ASSERT_TRUE(parts.boxes->EquipItemOpen(c.box));
    bought = c.box;
    const auto* rect = parts.boxes->RewardItemList[c.card]->GetComponent<tv::RectTransform>();
    ASSERT_NE(rect, nullptr) << "a card has a rectangle to be laid out by";
    EXPECT_NEAR(rect->anchoredPosition().x, c.at.x, 0.01f) << c.box << " card " << c.card;
    EXPECT_NEAR(rect->anchoredPosition().y, c.at.y, 0.01f) << c.box << " card " << c.card;
    // The width has to stay under the column spacing, 66 for fifty cards and 110 otherwise.
    EXPECT_LT(rect->width(), c.box == 2 ? 66.0f : 110.0f) << "cards do not overlap";
  }
}

TEST_F(ShopTest, ASecondBoxDuringTheRevealTakesTheCardsOver) {
  SetGems(1000);
  OpenShop(0);
  ASSERT_TRUE(parts.boxes->EquipItemOpen(1));
  RunSeconds(0.2);  // a few of the ten cards are up
  // This purchase replaces the card list while the first reveal is still walking through it. One
  // card, a visible close button and a lowered OpenPass show that only the new reveal ran to its
  // end.
  ASSERT_TRUE(parts.boxes->EquipItemOpen(0));
  RunSeconds(1.0);
  world.Step();
  EXPECT_EQ(CardsUnder("ListParTrans"), 1u);
  ASSERT_EQ(parts.boxes->RewardItemList.size(), 1u);
  EXPECT_TRUE(parts.boxes->RewardItemList[0]->activeSelf());
  EXPECT_TRUE(Find("ShopWindow/ListWindow/CloseButton")->activeSelf());
  EXPECT_FALSE(parts.boxes->OpenPass);
}

// Closing the shop stops the reveal with the box page; the reopened reveal still shows every card
// of the purchase and its close button, so the way out costs nothing.
TEST_F(ShopTest, ARevealCutShortByClosingTheShopShowsItsCardsAndItsCloseButton) {
  // Exactly the price of the ten-draw box, so the zero at the end proves that neither the
  // purchase, the closing nor the reopening took or returned gems.
  SetGems(500);
  OpenShop(0);
  ASSERT_TRUE(parts.boxes->EquipItemOpen(1));
  RunSeconds(0.1);
  // Guards the test's own premise. Ten cards 0.05 s apart need far longer than 0.1 s, and if the
  // last were already up, closing the shop would interrupt nothing.
  ASSERT_FALSE(parts.boxes->RewardItemList.back()->activeSelf()) << "the reveal is still under way";
  Close();
  world.Step();
  Open();
  RunSeconds(1.0);
  ASSERT_TRUE(Find("ShopWindow/ListWindow")->activeSelf());
  for (const auto& card : parts.boxes->RewardItemList) EXPECT_TRUE(card->activeSelf());
  EXPECT_FALSE(parts.boxes->OpenPass);
  ASSERT_TRUE(Find("ShopWindow/ListWindow/CloseButton")->activeSelf());
  tv::Input::Click(*ButtonAt("ShopWindow/ListWindow/CloseButton"));
  EXPECT_FALSE(Find("ShopWindow/ListWindow")->activeSelf());
  EXPECT_EQ(PDM::GetGem(), 0) << "nothing more was paid";
}

// Adds what a card face needs: a sprite for each grade letter, the image manager and the sound
// player. Making the sound player also clears the audio log, so pop counts start at zero in each
// test. The sprite registry is global and is emptied again on the way out.
class RevealCardTest : public ShopTest {
 protected:
  RevealCardTest() {
    for (const char* letter : {"D", "C", "B", "A", "S", "SS", "SSS"}) tv::Sprites::Register(std::string("Grade/") + letter);
    images = tv::GameObject::Create("ImageManager")->AddComponent<ImageManager>();
    rewardtest::MakeSoundPlayer();
  }
  ~RevealCardTest() override { tv::Sprites::Clear(); }
  // Stars beyond the grade stay in the array and are only hidden, so the active ones are counted
  // and not the array's size.
  static int StarsShown(const EquipItemBox& card) {
    int shown = 0;
    for (const auto& star : card.StarSc->StarArray) shown += star->activeSelf() ? 1 : 0;
    return shown;
  }
  ImageManager* images = nullptr;
};

// Each card face shows its draw's grade letter in the grade's colour on the grade's frame; an
// equipment card also shows its stars and tints its particles with the grade at alpha 0.3.
TEST_F(RevealCardTest, CardFacesShowTheGradeOfTheirDraw) {
  enum class Box { Equip, Skill, Pet };
  // Low rolls give the high grades: equipment rolls 0 and 0 end at index 20 with an S, while 9999
  // and 99 end at index 1 with a D. The colour depends on the kind as well as the letter, as SSS
  // is red for a skill and pink for a pet. Skill and pet cards show no stars.
  const struct {
    Box kind;
    int band, pick;  // the two rolls of the draw
    int index;
    const char* letter;
    tv::Color color;
    int stars;
  } cases[] = {
      {Box::Equip, 0, 0, 20, "S", tv::Color::yellow(), 4},     {Box::Equip, 9999, 99, 1, "D", tv::Color::gray(), 1},
      {Box::Equip, 500, 20, 11, "B", tv::Color::green(), 3},  {Box::Skill, 0, 0, 19, "SSS", tv::Color::red(), 0},
      {Box::Skill, 9999, 99, 0, "C", tv::Color::white(), 0},   {Box::Pet, 0, 0, 27, "SSS", tv::Color::pink(), 0},
      {Box::Pet, 9999, 99, 0, "D", tv::Color::gray(), 0},
  };
  OpenShop(0);
  for (const auto& c : cases) {
    SetGems(200);
    // The script hands values out in the order they were pushed, so the band must go in before the
    // pick.
    draws.PushInt(c.band);
    draws.PushInt(c.pick);
    const bool bought = c.kind == Box::Equip   ? parts.boxes->EquipItemOpen(0)
                        : c.kind == Box::Skill ? parts.boxes->SkillItemOpen(0)
                                               : parts.boxes->PetItemOpen(0);
    ASSERT_TRUE(bought) << c.index;
    const EquipItemBox& card = *parts.boxes->RewardItemList.front()->GetComponent<EquipItemBox>();
    EXPECT_EQ(card.m_index, c.index);
    EXPECT_EQ(card.GradeText->text, c.letter) << c.index;
    EXPECT_EQ(card.GradeText->color, c.color) << c.index;
    ASSERT_TRUE(card.BackImage->sprite) << c.index;
    EXPECT_EQ(card.BackImage->sprite->path, std::string("Grade/") + c.letter) << c.index;
    EXPECT_EQ(StarsShown(card), c.stars) << c.index;
    if (c.kind == Box::Equip) {
      const tv::Color tint = card.particles->startColor;
      // The tint carries its own alpha, so only red, green and blue are compared here, with the
      // alpha filled up to 1. The alpha is checked by itself below.
      EXPECT_EQ(tv::Color(tint.r, tint.g, tint.b, 1.0f), c.color) << c.index;
      EXPECT_FLOAT_EQ(tint.a, 0.3f) << c.index;
    }
    world.Step();
  }
}

// A card the purchase marks opens with its pop the frame it is shown; a tap on an opened card
// opens it silently, then once more with the pop on the next frame.
TEST_F(RevealCardTest, EveryCardPopsOnceAsItIsShownAndATapPopsOnTheNextFrame) {
  SetGems(500);
  OpenShop(0);
  ASSERT_TRUE(parts.boxes->EquipItemOpen(1));
  EXPECT_EQ(rewardtest::Plays("POP"), 0);
  RunSeconds(1.0);
  EXPECT_EQ(rewardtest::Plays("POP"), 10);
  tv::Input::Click(*parts.boxes->RewardItemList[3]->GetComponent<tv::Button>());
  EXPECT_EQ(rewardtest::Plays("POP"), 10);
  // The tap leaves the card marked for one more pop, which this frame plays. The second frame
  // below proves the mark was cleared, since a mark left standing would pop again on every frame.
  world.Step();
  EXPECT_EQ(rewardtest::Plays("POP"), 11);
  world.Step();
  EXPECT_EQ(rewardtest::Plays("POP"), 11);
}

TEST_F(ShopTest, ABoxBringsTheNextSaveForwardByItsDraws) {
  auto* server = tv::GameObject::Create("DataServer")->AddComponent<DataServer>();
  server->IsConnecting = true;
  // Pays for one box of each size: 50 + 500 + 2500 = 3050.
  SetGems(3050);
  OpenShop(0);
  for (const int box : {0, 1, 2}) {
    // No frame may run between this reading and the comparison, or the timer's own progress could
    // mix with what the box adds.
    const float before = server->SendTimer;
    ASSERT_TRUE(parts.boxes->EquipItemOpen(box));
    EXPECT_FLOAT_EQ(server->SendTimer - before, box == 0 ? 1.0f : box == 1 ? 10.0f : 50.0f) << box;
  }
  server->IsConnecting = false;
}

// The text shows a tenth of the gems spent, cut and not rounded, so 119999 reads 11999. The fill
// is taken from the undivided numbers: 119999 / 120000, not 11999 / 12000. The neighbours 119999
// and 120000, and 479999 and 480000, pin that a level begins exactly on its threshold.
TEST_F(ShopTest, TheVipBarFollowsTheGemsSpent) {
  const struct {
    int spent;
    const char* title;
    const char* count;
    float fill;
  } cases[] = {
      {0, "1Level", "0/12000", 0.0f},
      {119999, "1Level", "11999/12000", 119999.0f / 120000.0f},
      {120000, "2Level", "12000/36000", 1.0f / 3.0f},
      {479999, "3Level", "47999/48000", 479999.0f / 480000.0f},
      {480000, "4Level", "48000/80000", 0.6f},
      {800000, "Highest level", "MAX", 1.0f},
  };
  for (const auto& c : cases) {
    StoreInt("AllSPGem", c.spent);
    auto* vip = Find("ShopWindow/WindowToggle/BoxPage/RandomBoxEquipVIP")->GetComponent<RandomBoxEquipVIP>();
    vip->OnRefresh();
    EXPECT_EQ(TextAt("ShopWindow/WindowToggle/BoxPage/RandomBoxEquipVIP/TitleText"), c.title) << c.spent;
    EXPECT_EQ(TextAt("ShopWindow/WindowToggle/BoxPage/RandomBoxEquipVIP/CountBarText"), c.count) << c.spent;
    EXPECT_FLOAT_EQ(ImageAt("ShopWindow/WindowToggle/BoxPage/RandomBoxEquipVIP/VIPBar")->fillAmount(), c.fill) << c.spent;
  }
}

TEST_F(ShopTest, BoxButtonsShowTheirPricesAndAffordability) {
  SetGems(500);
  OpenShop(0);
  // Buttons are numbered across all kinds while each opening method counts its own boxes. The 4250
  // button is number 11 here, yet the same box is number 8 to EquipItemOpen.
  const int prices[] = {50, 500, 2500, 50, 500, 2500, 200, 2000, 10000, 85, 850, 4250, 200, 2000, 10000};
  for (int i = 0; i < ShopWindow::kBoxCount; ++i) {
    const std::string path = "ShopWindow/WindowToggle/BoxPage/ShopProduct" + std::to_string(i);
    EXPECT_EQ(TextAt(path + "/PriceText"), std::to_string(prices[i])) << i;
    // With 500 gems the boxes at exactly 500 must still be enabled, while the one at 850 must not.
    EXPECT_EQ(ButtonAt(path)->interactable, prices[i] <= 500) << i;
  }
  EXPECT_EQ(TextAt("ShopWindow/GemText"), "500");
  // A press on the ten-shield button buys it and greys out what is no longer affordable.
  tv::Input::Click(*ButtonAt("ShopWindow/WindowToggle/BoxPage/ShopProduct4"));
  EXPECT_EQ(PDM::GetGem(), 0);
  EXPECT_EQ(TextAt("ShopWindow/GemText"), "0");
  EXPECT_FALSE(ButtonAt("ShopWindow/WindowToggle/BoxPage/ShopProduct0")->interactable);
}

TEST_F(ShopTest, TheShopOpensOnPacksOrOnGemsWithUnlimitedBuffs) {
  for (const bool unlimited : {false, true}) {
    if (unlimited) {
      // A shop made anew for a player who owns the unlimited buffs.
      tv::Destroy(Find("ShopWindow"));
      // The destroyed shop has to be gone before another of the same name is built, or a lookup by
      // path could still meet the old one. The parts are taken anew below because the old pointers
      // die with it.
      world.Step();
      PDM::SetShophave(3);
      parts = shop_layer::BuildShop(window);
    }
    // Opened without a tab press, so that the page seen is the shop's own choice.
    Open();
    world.Step();
    EXPECT_EQ(Find("ShopWindow/WindowToggle/GemPage")->activeSelf(), unlimited) << unlimited;
    EXPECT_EQ(Find("ShopWindow/WindowToggle/PackPage")->activeSelf(), !unlimited) << unlimited;
    EXPECT_EQ(Find("ShopWindow/TapToggle/TabMark2")->activeSelf(), unlimited) << unlimited;
    Close();
  }
  OpenShop(1);
  EXPECT_TRUE(Find("ShopWindow/WindowToggle/PackPage")->activeSelf());
  parts.shop->GemItemShopClick();
  EXPECT_TRUE(Find("ShopWindow/WindowToggle/GemPage")->activeSelf());
  EXPECT_FALSE(Find("ShopWindow/WindowToggle/PackPage")->activeSelf());
}

// The buff offers under the packs: an overlay says a buff is running, and the ad that starts one
// brings its overlay up at once.
TEST_F(ShopTest, TheBuffTabShowsWhichBuffsRun) {
  // The service is a local that the game reaches through a global pointer, so it must be unhooked
  // before this function returns. Keep to checks that do not end the test early, or the last line
  // would be skipped.
  tv::services::LocalRewardedAds ads;
  tv::services::UseRewardedAds(&ads);
  tv::Settings s = tv::Settings::Defaults();
  s.adsOutcome = "finished";
  tv::SetCurrentSettings(s);
  shop_layer::BuildAdsBuffs(window, parts.packs);
  // One buff idle and one with time left, so both states of the overlay are seen in the same
  // opening.
  StoreInt("Buffs0", 0);
  StoreInt("Buffs1", 40);
  OpenShop(1);
  const std::string tab = "ShopWindow/WindowToggle/PackPage/BuffTab/";
  EXPECT_FALSE(Find(tab + "BuffAdOffer0/SpeedAds")->activeSelf());
  EXPECT_TRUE(Find(tab + "BuffAdOffer1/AtkAds")->activeSelf());
  EXPECT_EQ(TextAt(tab + "BuffAdOffer1/AtkAds/RunningText"), "Using buff");
  tv::Input::Click(*ButtonAt(tab + "BuffAdOffer0"));
  // Runs just past the end of the video, because the buff is granted when the ad finishes and not
  // when it is pressed.
  RunSeconds(tv::services::LocalRewardedAds::kVideoSeconds + 0.1);
  EXPECT_EQ(PDM::GetBuff(0), 1800);
  EXPECT_TRUE(Find(tab + "BuffAdOffer0/SpeedAds")->activeSelf()) << "shown without reopening the shop";

  // Unlimited buffs show both overlays whatever the seconds say.
  Close();
  StoreInt("Buffs0", 0);
  StoreInt("Buffs1", 0);
  PDM::SetShophave(3);
  OpenShop(1);
  EXPECT_TRUE(Find(tab + "BuffAdOffer0/SpeedAds")->activeSelf());
  EXPECT_TRUE(Find(tab + "BuffAdOffer1/AtkAds")->activeSelf());
  tv::services::UseRewardedAds(nullptr);
}

class TicketShopTest : public ShopTest {
 protected:
  std::string Row(int i) const { return "ShopWindow/WindowToggle/GemPage/GameMSWindow/GameMShopProd" + std::to_string(i); }
};

// The n-th buy of a day costs n times the base price: energy goes 500, 1000, 1500, 2000, 2500,
// which is 7500 for all five. Price, grant and counter are checked at each step, so a price that
// rose one buy early or late would show.
TEST_F(TicketShopTest, FiveRisingBuysADayThenSoldOut) {
  const struct {
    int product;
    const char* name;
    int (*count)();  // what is granted
    int grant;
    int basePrice;
  } cases[] = {{0, "energy", &PDM::GetEnergy, 50, 500},
               {1, "dungeon pass", &PDM::GetSkipTicketCount, 15, 500},
               {2, "devil ticket", &PDM::GetDevilTicketCount, 1, 200},
               {3, "duel ticket", &PDM::GetPVPTicketCount, 3, 200}};
  OpenShop(2);
  for (const auto& c : cases) {
    SetGems(100000);
    // The gems were written behind the page's back, so the rows must be refreshed before their
    // buttons reflect the new amount.
    parts.tickets->OnRefresh();
    const std::string key = c.name;
    for (int buy = 1; buy <= 5; ++buy) {
      const int gemsBefore = PDM::GetGem(), owned = c.count();
      EXPECT_EQ(TextAt(Row(c.product) + "/BuyBtn/PriceText"), std::to_string(c.basePrice * buy)) << key << buy;
      tv::Input::Click(*ButtonAt(Row(c.product) + "/BuyBtn"));
      EXPECT_EQ(gemsBefore - PDM::GetGem(), c.basePrice * buy) << key << buy;
      EXPECT_EQ(c.count() - owned, c.grant) << key << buy;
      EXPECT_EQ(PDM::GetShopBuyCount(c.product), buy) << key;
    }
    EXPECT_TRUE(TextAt(Row(c.product) + "/TitleText").ends_with("(5/5)")) << key;
    EXPECT_EQ(TextAt(Row(c.product) + "/BuyBtn/PriceText"), "sold out") << key;
    EXPECT_FALSE(ButtonAt(Row(c.product) + "/BuyBtn")->interactable) << key;
    // A sixth buy that gets past the disabled button is refused with its toast.
    const int gems = PDM::GetGem();
    parts.tickets->OnClick(c.product);
    EXPECT_EQ(PDM::GetGem(), gems) << key;
    EXPECT_EQ(LastToast(), "Daily purchase limit exceeded") << key;
  }
}

TEST_F(TicketShopTest, TitlesGrantsAndTheGemLimit) {
  StoreInt("Energy", 20);
  // One gem short of the first two energy buys, 500 + 1000. The first leaves 999, which must
  // disable the button for the second.
  SetGems(1499);
  OpenShop(2);
  EXPECT_EQ(TextAt(Row(0) + "/TitleText"), "Energy 50(0/5)");
  EXPECT_EQ(TextAt(Row(1) + "/TitleText"), "Dungeon Pass 15(0/5)");
  tv::Input::Click(*ButtonAt(Row(0) + "/BuyBtn"));
  EXPECT_EQ(PDM::GetEnergy(), 70) << "the ticket grant adds 50 with no cap";
  EXPECT_EQ(PDM::GetGem(), 999);
  EXPECT_FALSE(ButtonAt(Row(0) + "/BuyBtn")->interactable) << "the second energy costs 1,000";
  parts.tickets->OnClick(0);
  EXPECT_EQ(LastToast(), "Not enough jewel");
  EXPECT_EQ(PDM::GetShopBuyCount(0), 1);
  // Only the four products have buy bits: another number buys nothing and owns no pass.
  SetGems(100000);
  for (int bad : {-1, 4, 5}) {
    parts.tickets->OnClick(bad);
    EXPECT_EQ(PDM::GetGem(), 100000) << bad;
  }
  // Buy counters and passes share one set of flags, so a bad product number must not spill over
  // into a pass.
  EXPECT_FALSE(PDM::GetShophave(0));
}

// Flags 0 to 2 are the passes and 3 the unlimited buffs, and these outlast the day. Flag 24, the
// daily gem pack, is cleared with the rest. Each ticket is bought once beforehand, so a counter
// that survived would show energy at 1000 and not at 500.
TEST_F(TicketShopTest, TheDailyResetKeepsOnlyThePasses) {
  for (int bit : {0, 1, 2, 3, 24, 25}) PDM::SetShophave(bit);
  for (int p = 0; p < 4; ++p) PDM::AddShopBuyCount(p);
  PDM::ShophaveDayClear();
  for (int bit = 0; bit < 26; ++bit) EXPECT_EQ(PDM::GetShophave(bit), bit <= 3) << bit;
  SetGems(500);
  OpenShop(2);
  EXPECT_EQ(TextAt(Row(0) + "/BuyBtn/PriceText"), "500");
}

// Allows test purchases, without which a purchase completes nothing. The shop is already built by
// the base fixture at this point, so the setting has to be read at the purchase and not when the
// shop is laid out.
class ProductTest : public ShopTest {
 protected:
  ProductTest() {
    tv::Settings s = tv::Settings::Defaults();
    s.allowTestPurchases = true;
    tv::SetCurrentSettings(s);
  }
};

TEST_F(ProductTest, EachProductGrantsAndBooksItsWeight) {
  const struct {
    const char* product;
    int gems;
    int weight;
    int bit;  // the "ShopHave" flag it sets, or -1
  } cases[] = {
      {"gem0", 1395, 3, -1},  {"gem1", 5580, 11, -1}, {"gem2", 37200, 33, -1}, {"gem3", 102500, 66, -1},
      {"gem4", 205000, 110, -1}, {"gemday", 2200, 1, 24}, {"pass0", 0, 3, 0}, {"pass1", 0, 35, 1},
      {"pass2", 0, 89, 2},    {"buffs", 0, 1, 3},
  };
  OpenShop(2);
  for (const auto& c : cases) {
    // The second round also covers the daily gem pack, whose button is locked after the first. It
    // still goes through because the purchase is called directly and does not pass the button.
    for (int round = 0; round < 2; ++round) {  // a product bought again is granted and booked again
      // Gems and weight add up over the whole table, so each purchase is measured by its
      // difference.
      const int gems = PDM::GetGem(), weight = PDM::GetCashBuy();
      parts.purchases->Purchase(c.product);
      EXPECT_EQ(PDM::GetGem() - gems, c.gems) << c.product;
      EXPECT_EQ(PDM::GetCashBuy() - weight, c.weight) << c.product;
      if (c.bit >= 0) EXPECT_TRUE(PDM::GetShophave(c.bit)) << c.product;
    }
  }
  for (int pass = 0; pass < 4; ++pass)
    EXPECT_TRUE(Find("ShopWindow/WindowToggle/PackPage/PassBuy" + std::to_string(pass) + "/Owned")->activeSelf()) << pass;
  EXPECT_TRUE(Find("ShopWindow/WindowToggle/GemPage/GemPack5/DayGemLock")->activeSelf());
  EXPECT_FALSE(ButtonAt("ShopWindow/WindowToggle/GemPage/GemPack5")->interactable);
  EXPECT_FALSE(PDM::IsBanCheck());
}

// Gems write groups 0 and 1 and the weight group 0: with either out of line the pack writes
// nothing and shows no toast.
TEST_F(ProductTest, ARefusedGemPackWritesNothing) {
  tv::GameObject* toastRows = tv::GameObject::Create("ToastRows");
  // Gives toasts a parent whose children can be counted, which is how a refused pack is shown to
  // stay silent.
  toasts->MsgPar = toastRows->handle();
  for (const char* tampered : {"AchievCU12", "PVPTicket"}) {
    // Starts each round from a fresh player whose sums match, so that the one key changed below is
    // the sole reason for the refusal.
    PDM::FirstAllDataSet();
    const int gems = PDM::GetGem(), weight = PDM::GetCashBuy();
    Tamper(tampered, SecurityPrefs::GetInt(tampered, 0) + 1);
    parts.purchases->Purchase("gemday");
    EXPECT_EQ(PDM::GetGem(), gems) << tampered;
    EXPECT_EQ(PDM::GetCashBuy(), weight) << tampered;
    EXPECT_FALSE(PDM::GetShophave(24)) << tampered;
    EXPECT_TRUE(toastRows->children().empty()) << tampered;
  }
  // The same purchase on a fresh player succeeds with one toast, which shows that the refusals
  // above came from the changed keys.
  PDM::FirstAllDataSet();
  parts.purchases->Purchase("gemday");
  EXPECT_EQ(PDM::GetGem(), 2200);
  EXPECT_EQ(toastRows->children().size(), 1u);
}

TEST_F(ProductTest, TheStoredTotalReachesSeventyThousandWhole) {
  StoreInt("cashbuy", 70000 - 110);
  parts.purchases->Purchase("gem4");
  EXPECT_EQ(PDM::GetCashBuy(), 70000);
  // The ranking request carries the total's low 16 bits.
  EXPECT_EQ(static_cast<int>(static_cast<std::uint16_t>(PDM::GetCashBuy())), 4464);
}

TEST_F(ProductTest, BuffsBoughtDirectlyBookButReportNothingAndUnknownProductsAskNothing) {
  parts.purchases->BuffBuy();
  EXPECT_TRUE(PDM::GetBuffInfinit());
  EXPECT_EQ(PDM::GetCashBuy(), 1);
  // None of these numbers names a product. The weight must stay at the 1 booked by the buffs
  // above, and the gems at 0.
  parts.purchases->Purchase("gem9");
  parts.packs->PassBuy(7);
  parts.gems->BuyGem(6);
  EXPECT_EQ(PDM::GetCashBuy(), 1);
  EXPECT_EQ(PDM::GetGem(), 0);
}

// A pass or the unlimited buffs bought from the pack shop pops once as it is granted; the buffs
// granted directly make no sound.
TEST_F(ProductTest, APackPurchasePopsOnce) {
  rewardtest::MakeSoundPlayer();
  OpenShop(2);
  for (const char* product : {"pass0", "pass1", "pass2", "buffs"}) {
    const int pops = rewardtest::Plays("POP");
    parts.purchases->Purchase(product);
    EXPECT_EQ(rewardtest::Plays("POP") - pops, 1) << product;
  }
  const int pops = rewardtest::Plays("POP");
  parts.purchases->BuffBuy();
  EXPECT_EQ(rewardtest::Plays("POP"), pops);
}

// Uses the plain shop fixture on purpose, as the product fixture would switch test purchases on.
// One gem pack, one pass and the buffs cover the three kinds of grant.
TEST_F(ShopTest, PurchasesCompleteNothingUnlessTestPurchasesAreAllowed) {
  for (const char* product : {"gem4", "pass1", "buffs"}) parts.purchases->Purchase(product);
  EXPECT_EQ(PDM::GetGem(), 0);
  EXPECT_EQ(PDM::GetCashBuy(), 0);
  EXPECT_FALSE(PDM::GetShophave(1));
  EXPECT_FALSE(PDM::GetBuffInfinit());
}

TEST_F(ShopTest, ShopFlagsTakeOnlyTheKnownBits) {
  // Probes just outside the range 0 to 25 and at the edges of integer shifts. In C++ a shift by a
  // negative count, or by 64 on a 64-bit value, is undefined, so the number has to be checked
  // before it is used as a shift.
  for (int bad : {-1, 26, 31, 63, 64}) PDM::SetShophave(bad);
  EXPECT_EQ(SecurityPrefs::GetLong("ShopHave", 0), 0);
  PDM::SetShophave(25);
  EXPECT_TRUE(PDM::GetShophave(25));
}

}  // namespace
