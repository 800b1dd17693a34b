/*
 * Lays out the shop, the mission pass and the lobby's buff panel from the scene_build widgets, and
 * stores handles to the pieces in the components that run them. Each root is made hidden, filled,
 * and activated last, so that what lies under it comes alive with its references set. Clicks reach
 * their component through a captured handle resolved at the moment of the click, so a destroyed
 * target makes the click do nothing. The pack page from BuildShop is handed to BuildAdsBuffs,
 * which puts the shop first. An index often ties a button, a table row and a list entry together,
 * so their orders must change together.
 */
#include "game/scenes/ShopLayer.h"

#include <string>

#include "base/Log.h"
#include "engine/ui/Slider.h"
#include "game/localisation/LanguaageSetADD.h"
#include "game/meta/BattlePassWindow.h"
#include "game/meta/EquipItemBox.h"
#include "game/meta/GameMSWindow.h"
#include "game/meta/ProductShops.h"
#include "game/meta/RandomBoxWindow.h"
#include "game/meta/RewardAdManager.h"
#include "game/meta/ShopWindow.h"
#include "game/scenes/SceneBuild.h"
#include "game/scenes/ShellContent.h"
#include "game/shell/ObjPlay.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ToggleSet.h"
#include "platform/text/NumberText.h"

namespace shop_layer {

using scene_build::ButtonWidget;
using scene_build::ImageWidget;
using scene_build::PlayButtonSound;
using scene_build::TextWidget;
using scene_build::UiObject;

namespace {

// Shared by the shop's pages and the mission pass panels. Their roots are 680 wide, which leaves
// 20 units free on each side.
constexpr float kPageWidth = 640.0f;

// Numbers the repeated widgets: Name("Tab", 2) gives "Tab2".
std::string Name(const char* base, int index) { return base + tv::text::FormatInt(index); }

// A hidden image centred on its parent, for states such as owned, locked or running. The caller
// passes its handle to the component that keeps that state; nothing in the builders shows it.
tv::GameObject* Overlay(const std::string& name, tv::GameObject* parent, tv::Vector2 size) {
  tv::GameObject* overlay = &ImageWidget(name, parent, {0.0f, 0.0f}, size, shell_content::kNullIcon)->gameObject();
  overlay->SetActive(false);
  return overlay;
}

// The fifteen box buttons in the shop's order and the opener each one calls.
struct BoxButton {
  // The equip, skill and pet openers share this signature, so one click callback can serve all the
  // buttons. The button ignores the returned bool.
  bool (RandomBoxWindow::*open)(int);
  // The number within the opener's own series, not the place in the shop: the tenth button, at
  // index 9, calls EquipItemOpen(6).
  int box;
};
// Indexed by the button's position: 0 to 5 are equip boxes, 6 to 8 skill boxes, 9 to 11 equip
// boxes again, and 12 to 14 pet boxes. If kBoxCount grew without new rows here, the added rows
// would hold null member pointers, which a click would then call through.
constexpr BoxButton kBoxButtons[ShopWindow::kBoxCount] = {
    {&RandomBoxWindow::EquipItemOpen, 0}, {&RandomBoxWindow::EquipItemOpen, 1}, {&RandomBoxWindow::EquipItemOpen, 2},
    {&RandomBoxWindow::EquipItemOpen, 3}, {&RandomBoxWindow::EquipItemOpen, 4}, {&RandomBoxWindow::EquipItemOpen, 5},
    {&RandomBoxWindow::SkillItemOpen, 0}, {&RandomBoxWindow::SkillItemOpen, 1}, {&RandomBoxWindow::SkillItemOpen, 2},
    {&RandomBoxWindow::EquipItemOpen, 6}, {&RandomBoxWindow::EquipItemOpen, 7}, {&RandomBoxWindow::EquipItemOpen, 8},
    {&RandomBoxWindow::PetItemOpen, 0},   {&RandomBoxWindow::PetItemOpen, 1},   {&RandomBoxWindow::PetItemOpen, 2},
};

// Puts the box component on the page, but hangs the reveal window on `window`, the shop's root.
// The reveal therefore covers the tabs too and does not depend on which page is showing.
RandomBoxWindow* BuildBoxPage(tv::GameObject* window, tv::GameObject* page, ShopWindow* shop) {
  auto* boxes = page->AddComponent<RandomBoxWindow>();
  boxes->ShopWin = shop->handle<ShopWindow>();

  // The VIP strip sits above the grid: its lower edge is at 270, while the first row of buttons,
  // centred at 200 and 90 high, ends at 245.
  tv::GameObject* vipObject = UiObject("RandomBoxEquipVIP", page, {0.0f, 300.0f}, {kPageWidth, 60.0f});
  auto* vip = vipObject->AddComponent<RandomBoxEquipVIP>();
  vip->TitleText = TextWidget("TitleText", vipObject, {-240.0f, 0.0f}, {140.0f, 40.0f}, {}, 22)->handle<tv::Text>();
  vip->VIPBar = ImageWidget("VIPBar", vipObject, {40.0f, 0.0f}, {380.0f, 20.0f}, shell_content::kBar)->handle<tv::Image>();
  vip->CountBarText = TextWidget("CountBarText", vipObject, {40.0f, 0.0f}, {380.0f, 30.0f}, {}, 18)->handle<tv::Text>();
  boxes->vipslider = vip->handle<RandomBoxEquipVIP>();

  // Three columns and five rows, filled left to right. Button 7 has column 1 and row 2, so it
  // lands at x = 0 and y = 200 - 220 = -20.
  for (int i = 0; i < ShopWindow::kBoxCount; ++i) {
    const float x = -210.0f + 210.0f * static_cast<float>(i % 3);
    const float y = 200.0f - 110.0f * static_cast<float>(i / 3);
    tv::Button* button = ButtonWidget(Name("ShopProduct", i), page, {x, y}, {190.0f, 90.0f}, -1,
                                      [handle = boxes->handle<RandomBoxWindow>(), b = kBoxButtons[i]] {
                                        if (RandomBoxWindow* w = handle.Get()) (w->*b.open)(b.box);
                                      });
    // The product component shares the button's object, so the click target and the price belong
    // to one ShopProduct.
    auto* product = button->gameObject().AddComponent<ShopProduct>();
    product->BuyBtn = button->handle<tv::Button>();
    product->PriceText = TextWidget("PriceText", &button->gameObject(), {0.0f, -25.0f}, {180.0f, 30.0f}, {}, 20)->handle<tv::Text>();
    // Pushed in position order, so entry i of this list is the button that opens kBoxButtons[i].
    shop->ShopBuyBtnArray.push_back(product->handle<ShopProduct>());
  }

  // The reveal window over the whole shop, with the two card parents.
  tv::GameObject* reveal = UiObject("ListWindow", window, {0.0f, 0.0f}, {680.0f, 880.0f}, false);
  reveal->AddComponent<tv::Image>()->color = tv::Color(0.05f, 0.05f, 0.1f, 0.97f);
  boxes->ListWindow = reveal->handle();
  // Of the two card parents this one starts active and the other hidden, so the two areas, which
  // overlap, are not both on at first.
  boxes->ListParTrans = UiObject("ListParTrans", reveal, {0.0f, 60.0f}, {kPageWidth, 600.0f})->handle();
  boxes->List50ParTrans = UiObject("List50ParTrans", reveal, {0.0f, 60.0f}, {kPageWidth, 700.0f}, false)->handle();
  // CloseBtn runs while the reveal is still active, and the hiding comes after it. The two handles
  // are tested apart, so the reveal can still be put away if the box component is gone.
  tv::Button* close = ButtonWidget("CloseButton", reveal, {0.0f, -380.0f}, {200.0f, 60.0f}, -1,
                                   [boxesHandle = boxes->handle<RandomBoxWindow>(), revealHandle = reveal->handle()] {
                                     if (RandomBoxWindow* w = boxesHandle.Get()) w->CloseBtn();
                                     if (tv::GameObject* r = revealHandle.Get()) r->SetActive(false);
                                   });
  // Holds the button's object rather than its Button component, unlike the BuyBtn fields.
  boxes->CloseButton = close->gameObject().handle();
  return boxes;
}

// The caption messages of the two offers, used in the order of the buff numbers: 0 for speed, 1
// for power.
constexpr int kSpeedBuffOfferMsg = 1172;
constexpr int kPowerBuffOfferMsg = 1173;
constexpr int kBuffRunningMsg = 1243;

// The two buff-ad offers under the packs; each one's overlay says the buff is running.
void BuildBuffTab(tv::GameObject* page, PackShopWindow* packs) {
  // The tab's upper edge is at -130 + 75 = -55, below the second row of pass buttons, which ends
  // at 100 - 65 = 35.
  tv::GameObject* tab = UiObject("BuffTab", page, {0.0f, -130.0f}, {kPageWidth, 150.0f});
  // Both tables are read with the same i that goes to OnAdsBuffClick, so swapping entries in one
  // of them would caption or cover the wrong offer.
  const int offers[] = {kSpeedBuffOfferMsg, kPowerBuffOfferMsg};
  const char* overlays[] = {"SpeedAds", "AtkAds"};
  for (int i = 0; i < 2; ++i) {
    tv::Button* offer = ButtonWidget(Name("BuffAdOffer", i), tab, {-160.0f + 320.0f * static_cast<float>(i), 0.0f},
                                     {300.0f, 130.0f}, offers[i], [i] {
                                       // Looked up at the click and not captured, since
                                       // BuildAdsBuffs makes the manager and takes the finished
                                       // pack page as its argument. Without a manager the click
                                       // logs a warning and ends.
                                       RewardAdManager* ads = RewardAdManager::current.Get();
                                       if (!ads) {
                                         tv::Log::Warning("PackShopWindow: no ads manager for the buff offer");
                                         return;
                                       }
                                       ads->OnAdsBuffClick(i);
                                     });
    tv::GameObject* overlay = Overlay(overlays[i], &offer->gameObject(), {300.0f, 130.0f});
    scene_build::Label("RunningText", overlay, {0.0f, -40.0f}, {280.0f, 36.0f}, kBuffRunningMsg, 20);
    (i == 0 ? packs->SpeedAds : packs->AtkAds) = overlay->handle();
  }
}

// The receiver must exist before this page is built, because every purchase button takes a handle
// to it.
PackShopWindow* BuildPackPage(tv::GameObject* page, IapManagerRecv* purchases) {
  auto* packs = page->AddComponent<PackShopWindow>();
  // Makes one click callback per product. Only the pointer to the product's name is captured, not
  // a copy of the text, so callers must pass strings that outlive the button, as the literals
  // below do.
  const auto buy = [handle = purchases->handle<IapManagerRecv>()](const char* product) {
    return [handle, product] {
      if (IapManagerRecv* p = handle.Get()) p->Purchase(product);
    };
  };
  // The position of a name here is also its index in PassAraay; "buffs" has to stay at 3 for the
  // BuffPack line after the loop.
  const char* passProducts[] = {"pass0", "pass1", "pass2", "buffs"};
  // Two columns and two rows: product 3 sits at x = 160 and y = 250 - 150 = 100.
  for (int i = 0; i < 4; ++i) {
    tv::Button* button = ButtonWidget(Name("PassBuy", i), page, {-160.0f + 320.0f * static_cast<float>(i % 2),
                                                                 250.0f - 150.0f * static_cast<float>(i / 2)},
                                      {300.0f, 130.0f}, -1, buy(passProducts[i]));
    packs->PassAraay.push_back(Overlay("Owned", &button->gameObject(), {300.0f, 130.0f})->handle());
  }
  // The unlimited-buff pack shows its owned overlay on its own button as well.
  packs->BuffPack.push_back(packs->PassAraay[3]);
  BuildBuffTab(page, packs);
  return packs;
}

// Lies on the gem page, under the packs. Its area starts at -200 + 160 = -40, while the second row
// of gem packs ends at 140 - 55 = 85.
GameMSWindow* BuildTicketShop(tv::GameObject* page, ShopWindow* shop) {
  tv::GameObject* object = UiObject("GameMSWindow", page, {0.0f, -200.0f}, {kPageWidth, 320.0f});
  auto* tickets = object->AddComponent<GameMSWindow>();
  tickets->ShopWin = shop->handle<ShopWindow>();
  // Rows are 78 apart and 72 high, which leaves a gap of 6. The row's number is what OnClick
  // receives and also its index in ProducArray.
  for (int i = 0; i < GameMSWindow::kProducts; ++i) {
    tv::GameObject* rowObject = UiObject(Name("GameMShopProd", i), object, {0.0f, 120.0f - 78.0f * static_cast<float>(i)}, {kPageWidth, 72.0f});
    auto* row = rowObject->AddComponent<GameMShopProd>();
    row->TitleText = TextWidget("TitleText", rowObject, {-130.0f, 0.0f}, {360.0f, 40.0f}, {}, 20)->handle<tv::Text>();
    tv::Button* button = ButtonWidget("BuyBtn", rowObject, {220.0f, 0.0f}, {180.0f, 64.0f}, -1,
                                      [handle = tickets->handle<GameMSWindow>(), i] {
                                        if (GameMSWindow* w = handle.Get()) w->OnClick(i);
                                      });
    row->BuyBtn = button->handle<tv::Button>();
    row->PriceText = TextWidget("PriceText", &button->gameObject(), {0.0f, 0.0f}, {170.0f, 40.0f}, {}, 20)->handle<tv::Text>();
    tickets->ProducArray.push_back(row->handle<GameMShopProd>());
  }
  return tickets;
}

// Gem packs are bought through the purchase receiver by product name, whereas the ticket rows on
// the same page call their own window with an index.
GemShopWindow* BuildGemPage(tv::GameObject* page, ShopWindow* shop, IapManagerRecv* purchases) {
  auto* gems = page->AddComponent<GemShopWindow>();
  gems->parshopWindow = shop->handle<ShopWindow>();
  // The order sets the grid position, and the entry at GemShopWindow::kDailyPack is the one that
  // gets the daily lock, so the two must agree.
  const char* products[] = {"gem0", "gem1", "gem2", "gem3", "gem4", "gemday"};
  for (int i = 0; i < 6; ++i) {
    tv::Button* button = ButtonWidget(Name("GemPack", i), page, {-210.0f + 210.0f * static_cast<float>(i % 3),
                                                                 270.0f - 130.0f * static_cast<float>(i / 3)},
                                      {190.0f, 110.0f}, -1, [handle = purchases->handle<IapManagerRecv>(), p = products[i]] {
                                        if (IapManagerRecv* r = handle.Get()) r->Purchase(p);
                                      });
    // Only this pack needs its button and a lock overlay known to the window; the other packs keep
    // no reference in it.
    if (i == GemShopWindow::kDailyPack) {
      gems->DayGemBtn = button->handle<tv::Button>();
      gems->DayGemLock = Overlay("DayGemLock", &button->gameObject(), {190.0f, 110.0f})->handle();
    }
  }
  return gems;
}

}  // namespace

// Builds from the references outward: the shop component and the purchase receiver first, then the
// tabs and pages, then the contents, whose buttons capture handles to both. The returned pointers
// are plain references to components that live on scene objects, so the caller does not delete
// them.
ShopParts BuildShop(tv::GameObject* window) {
  // Done before any box button exists, so that the card template is there ahead of the first
  // reveal.
  RegisterRevealCardTemplate();
  ShopParts parts{};
  tv::GameObject* root = UiObject("ShopWindow", window, {0.0f, -30.0f}, {680.0f, 820.0f}, false);
  // The shop comes alive with the scene, not with its window: its opening tab is set once,
  // before any button that opens the shop chooses the tab it opens on.
  auto* shop = tv::GameObject::Create("ShopWindow")->AddComponent<ShopWindow>();
  // This is the outer menu window, not the `root` made above. The shop entries compare against it
  // to keep it open while they put the other menu windows away.
  shop->ShopWin = window->handle();
  shop->GemText = TextWidget("GemText", root, {220.0f, 370.0f}, {180.0f, 36.0f}, {}, 22)->handle<tv::Text>();
  parts.shop = shop;

  // The receiver has an object of its own outside the window, so hiding the shop does not
  // deactivate it while a purchase is running.
  auto* purchaseObject = tv::GameObject::Create("IapManagerRecv");
  parts.purchases = purchaseObject->AddComponent<IapManagerRecv>();
  purchaseObject->AddComponent<InAppManager>();

  // Two toggle sets run in parallel, one for the markers under the tabs and one for the pages; the
  // same index has to mean the same tab in both.
  auto* tabs = UiObject("TapToggle", root, {-100.0f, 370.0f}, {420.0f, 50.0f})->AddComponent<ToggleSet>();
  auto* pages = UiObject("WindowToggle", root, {0.0f, 0.0f}, {680.0f, 700.0f})->AddComponent<ToggleSet>();
  shop->TapToggle = tabs->handle<ToggleSet>();
  shop->WindowToggle = pages->handle<ToggleSet>();
  const char* pageNames[] = {"BoxPage", "PackPage", "GemPage"};
  tv::GameObject* pageObjects[3];
  // Each pass adds page i, marker i and the button that sends i to OnClickTab. Pages and markers
  // all start hidden, and the choice of the one to show is left to the shop component.
  for (int i = 0; i < 3; ++i) {
    pageObjects[i] = UiObject(pageNames[i], &pages->gameObject(), {0.0f, -20.0f}, {kPageWidth, 680.0f}, false);
    pages->OpenWindowList.push_back(pageObjects[i]->handle());
    tv::GameObject* marker = UiObject(Name("TabMark", i), &tabs->gameObject(), {-140.0f + 140.0f * static_cast<float>(i), -26.0f},
                                      {120.0f, 4.0f}, false);
    tabs->OpenWindowList.push_back(marker->handle());
    ButtonWidget(Name("Tab", i), &tabs->gameObject(), {-140.0f + 140.0f * static_cast<float>(i), 0.0f}, {130.0f, 46.0f}, -1,
                 [handle = shop->handle<ShopWindow>(), i] {
                   PlayButtonSound();
                   if (ShopWindow* s = handle.Get()) s->OnClickTab(i);
                 });
  }

  // The contents go in by the index of pageNames: boxes on 0, packs on 1, and gems with the ticket
  // shop on 2.
  parts.boxes = BuildBoxPage(root, pageObjects[0], shop);
  parts.packs = BuildPackPage(pageObjects[1], parts.purchases);
  parts.gems = BuildGemPage(pageObjects[2], shop, parts.purchases);
  parts.tickets = BuildTicketShop(pageObjects[2], shop);
  // The receiver and the pages refer to each other. The pages' buttons needed the receiver first,
  // so its own links back can be set only now.
  parts.purchases->Gemshop = parts.gems->handle<GemShopWindow>();
  parts.purchases->packshop = parts.packs->handle<PackShopWindow>();

  // The review dialog, opened by the star in the shop's corner.
  tv::GameObject* review = UiObject("ReviewOpen", window, {0.0f, 0.0f}, {420.0f, 240.0f}, false);
  // The dialog is made before the star, whose callback captures its handle. It hangs on the outer
  // window, beside the shop's root, and so is not clipped to one page's being shown.
  tv::Button* star = ButtonWidget("ReviewBtn", root, {300.0f, 320.0f}, {50.0f, 46.0f}, -1, [dialogObject = review->handle()] {
    PlayButtonSound();
    if (tv::GameObject* d = dialogObject.Get()) d->SetActive(true);
  });
  star->GetComponent<tv::Image>()->color = tv::Color(1.0f, 0.9215686f, 0.0156863f, 1.0f);
  auto* dialog = review->AddComponent<ReviewOpen>();
  ButtonWidget("YesBtn", review, {-100.0f, -60.0f}, {160.0f, 60.0f}, -1, [handle = dialog->handle<ReviewOpen>()] {
    if (ReviewOpen* d = handle.Get()) d->OnYesClick();
  });
  ButtonWidget("NoBtn", review, {100.0f, -60.0f}, {160.0f, 60.0f}, -1, [handle = dialog->handle<ReviewOpen>()] {
    if (ReviewOpen* d = handle.Get()) d->OnNoClick();
  });

  // Last, once every reference under the root is set. The outer window's own state is left alone,
  // so the shop stays out of sight until that window is shown.
  root->SetActive(true);
  return parts;
}

// One pass of the loop builds a whole track: its tab button, its hidden panel, the progress slider
// and both rows of slots. The track's number ties these together.
BattlePassWindow* BuildBattlePass(tv::GameObject* window) {
  tv::GameObject* root = UiObject("BattlePassWindow", window, {0.0f, -30.0f}, {680.0f, 820.0f}, false);
  auto* pass = root->AddComponent<BattlePassWindow>();
  for (int track = 0; track < 3; ++track) {
    ButtonWidget(Name("Tab", track), root, {-200.0f + 200.0f * static_cast<float>(track), 370.0f}, {180.0f, 46.0f}, -1,
                 [handle = pass->handle<BattlePassWindow>(), track] {
                   if (BattlePassWindow* w = handle.Get()) w->OnClick(track);
                 });
    tv::GameObject* panelObject = UiObject(Name("BattlePassObj", track), root, {0.0f, -20.0f}, {kPageWidth, 700.0f}, false);
    auto* panel = panelObject->AddComponent<BattlePassObj>();
    // Set while the panel is still hidden, so the panel knows its track before it first comes
    // alive.
    panel->TypeIndex = track;
    tv::GameObject* sliderObject = UiObject("killSlider", panelObject, {0.0f, 300.0f}, {560.0f, 20.0f});
    panel->killSlider = sliderObject->AddComponent<tv::Slider>()->handle<tv::Slider>();
    panel->KillCountText = TextWidget("KillCountText", panelObject, {0.0f, 260.0f}, {300.0f, 36.0f}, {}, 22)->handle<tv::Text>();
    // The layout follows the slot count: 8 slots make two lines of four at size 130, and any other
    // count makes lines of eleven at size 54.
    const int slots = BattlePassObj::SlotCount(track);
    const int perRow = slots == 8 ? 4 : 11;
    const float size = slots == 8 ? 130.0f : 54.0f;
    // Row 0 is the VIP row in the upper half, row 1 the free row in the lower half.
    for (int row = 0; row < 2; ++row) {
      const bool vip = row == 0;
      for (int i = 0; i < slots; ++i) {
        // Centres each line on the panel. With four per line, slot 0 is at -1.5 * 134 = -201 and
        // slot 3 at 201; with eleven, the ends are at -290 and 290, whose outer edges at 317 still
        // fit the half width of 320.
        const float x = (static_cast<float>(i % perRow) - static_cast<float>(perRow - 1) / 2.0f) * (size + 4.0f);
        // With 8 slots the VIP lines lie at 160 and 26 and the free lines at -120 and -254. The
        // VIP row ends at -39 and the free row starts at -55, so they do not touch.
        const float y = (vip ? 160.0f : -120.0f) - static_cast<float>(i / perRow) * (size + 4.0f);
        // The callback passes on the row but not the slot's number: every slot in a row makes the
        // same call, and the panel itself has to work out which reward is meant.
        tv::Button* button = ButtonWidget(Name(vip ? "VIPslot" : "Freeslot", i), panelObject, {x, y}, {size, size}, -1,
                                          [handle = panel->handle<BattlePassObj>(), track, vip] {
                                            BattlePassObj* p = handle.Get();
                                            if (!p) return;
                                            // Track 0 goes by day and track 1 by level; the
                                            // remaining one, 2, goes by gems.
                                            if (track == 0) p->OnDayClick(vip);
                                            else if (track == 1) p->OnLevelClick(vip);
                                            else p->OnGemClick(vip);
                                          });
        auto* slot = button->gameObject().AddComponent<BatllePassSlot>();
        slot->Btn = button->handle<tv::Button>();
        // Three separate overlays, all hidden at first, so the slot can combine them. The ad mark
        // is scaled to 0.4 of the slot, 52 units on a large one, and leaves the reward visible
        // around it.
        slot->LockObj = Overlay("LockObj", &button->gameObject(), {size, size})->handle();
        slot->CheckObj = Overlay("CheckObj", &button->gameObject(), {size, size})->handle();
        slot->AdsObj = Overlay("AdsObj", &button->gameObject(), {size * 0.4f, size * 0.4f})->handle();
        (vip ? panel->VIPslot : panel->Freeslot).push_back(slot->handle<BatllePassSlot>());
      }
    }
    // Pushed in track order, so the number a tab sends to OnClick is the panel's index here.
    pass->PassObj.push_back(panel->handle<BattlePassObj>());
  }
  root->SetActive(true);
  return pass;
}

// What each ad offer gives: "x2 Attack Speed", "+500% Damage".
struct BuffOffer {
  const char* prefix;
  int message;
};
// Indexed by buff number, in the same order as the offers on the pack page: 0 is attack speed and
// 1 is damage.
constexpr BuffOffer kBuffOffers[2] = {{"x2 ", 581}, {"+500% ", 580}};

// The manager goes on an object of its own, apart from the panel, so it does not depend on the
// panel being shown. `packs` may be null; the manager's link to the pack page then stays empty.
RewardAdManager* BuildAdsBuffs(tv::GameObject* canvas, PackShopWindow* packs) {
  tv::GameObject* panelObject = UiObject("AdsBuffUI", canvas, {-250.0f, 420.0f}, {200.0f, 120.0f}, false);
  auto* panel = panelObject->AddComponent<AdsBuffUI>();
  auto* ads = tv::GameObject::Create("RewardAdManager")->AddComponent<RewardAdManager>();
  ads->AdsBuffui = panel->handle<AdsBuffUI>();
  if (packs) ads->BuffShopBtn = packs->handle<PackShopWindow>();
  for (int i = 0; i < 2; ++i) {
    const float y = 30.0f - 60.0f * static_cast<float>(i);
    tv::Button* offer = ButtonWidget(Name("BuffAdBtn", i), panelObject, {-60.0f, y}, {70.0f, 54.0f}, -1,
                                     [handle = ads->handle<RewardAdManager>(), i] {
                                       if (RewardAdManager* a = handle.Get()) a->OnAdsBuffClick(i);
                                     });
    TextWidget("Label", &offer->gameObject(), {0.0f, 0.0f}, {70.0f, 54.0f}, {}, 12)
        ->gameObject()
        .AddComponent<LanguaageSetADD>(kBuffOffers[i].message, kBuffOffers[i].prefix);
    // One entry per buff, beside its ad button and hidden even after the panel is shown, so that
    // no running buff is displayed at the start.
    tv::GameObject* entry = UiObject(Name("BuffImage", i), panelObject, {40.0f, y}, {110.0f, 54.0f}, false);
    entry->AddComponent<ObjPlay>(SOUNDNAME::POTION);  // a buff taking effect
    // BuffImage and BuffText are filled by index rather than pushed, so the buff's number is its
    // place in both.
    panel->BuffImage[static_cast<size_t>(i)] = entry->handle();
    panel->BuffText[static_cast<size_t>(i)] = TextWidget("BuffText", entry, {0.0f, 0.0f}, {110.0f, 40.0f}, {}, 20)->handle<tv::Text>();
  }
  panelObject->SetActive(true);
  return ads;
}

}  // namespace shop_layer
