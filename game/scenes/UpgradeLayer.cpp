/*
 * Lays out the gold, red-gem, achievement and relic pages and hands their widgets to the window
 * and row components through handles. MakeRow creates the widgets shared by gold, red-gem and
 * relic rows, WireCommon stores them in the row's fields, and BindHold ties press and release of
 * the button to the row. Achievement rows build a smaller set of their own but use the same
 * BindHold. A page is created inactive and filled before it is switched on; the red-gem page stays
 * off until its tab opens it.
 */
#include "game/scenes/UpgradeLayer.h"

#include <string>

#include "engine/ui/Button.h"
#include "game/meta/AchievementsWindow.h"
#include "game/meta/EquipItemBox.h"
#include "game/meta/RedGemStateUpgrade.h"
#include "game/meta/RelicsWindow.h"
#include "game/meta/StateUpgrade.h"
#include "game/scenes/SceneBuild.h"
#include "game/scenes/ShellContent.h"
#include "game/shell/HeroWindow.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ToggleSet.h"
#include "platform/text/NumberText.h"

namespace upgrade_layer {

using scene_build::ButtonWidget;
using scene_build::ImageWidget;
using scene_build::Label;
using scene_build::TextWidget;
using scene_build::UiObject;

namespace {

constexpr int kGrowthTabMsg = 1097;
constexpr int kRedGemTabMsg = 831;
constexpr int kAchievementsMsg = 35;
constexpr int kRelicListMsg = 765;
constexpr int kAdvancedRelicsMsg = 1254;
// The cards are placed five to a line, so ten fill two lines. An eleventh would start a third line
// at y -280 and overlap the close button at -320.
constexpr int kRevealCards = 10;
constexpr float kRowWidth = 640.0f;

// Numbers start at 0 at the call sites, so the second tab is "Tab1".
std::string Name(const char* base, int index) { return base + tv::text::FormatInt(index); }

// The widgets every row has: level, name, value texts, price and the buy button.
struct RowWidgets {
  // Plain pointers for use while building; what a row keeps afterwards are the handles taken in
  // WireCommon.
  tv::GameObject* row;
  tv::Text *level, *title, *contents, *price;
  tv::Image* face;
  tv::Button* button;
};

// `height` is the distance from one row to the next, and the row itself is 6 lower to leave a gap:
// 90 gives an 84-high row with a 78-high button, 42 gives 36 and 30.
RowWidgets MakeRow(tv::GameObject* parent, const std::string& name, float y, float height) {
  RowWidgets w{};
  w.row = UiObject(name, parent, {0.0f, y}, {kRowWidth, height - 6.0f});
  w.level = TextWidget("LevelText", w.row, {-270.0f, 0.0f}, {90.0f, 30.0f}, {}, 20);
  w.title = TextWidget("TitleText", w.row, {-150.0f, 12.0f}, {160.0f, 30.0f}, {}, 20);
  w.contents = TextWidget("ContantsText", w.row, {40.0f, 0.0f}, {220.0f, height - 10.0f}, {}, 18);
  // No click callback is passed, because buying runs on press and release, which BindHold
  // attaches.
  w.button = ButtonWidget("BuyBtn", w.row, {240.0f, 0.0f}, {140.0f, height - 12.0f}, -1, nullptr);
  // WireCommon uses this image without a check, so the button's object has to carry a tv::Image.
  w.face = w.button->gameObject().GetComponent<tv::Image>();
  w.price = TextWidget("PriceText", &w.button->gameObject(), {0.0f, 0.0f}, {130.0f, height - 14.0f}, {}, 20);
  return w;
}

// A press on the buy button starts the row's hold; its release ends it.
template <class Row>
void BindHold(tv::Button* button, Row* row, void (Row::*start)()) {
  // `start` is a parameter because relic rows begin their hold with OnClick or OnClick2 depending
  // on the page, while the release calls OnExitClick for all row types. Both listeners resolve a
  // handle first, so a press or release after the row is gone is ignored.
  button->onPressDown.AddListener([handle = row->template handle<Row>(), start] {
    if (Row* r = handle.Get()) (r->*start)();
  });
  button->onPressUp.AddListener([handle = row->template handle<Row>()] {
    if (Row* r = handle.Get()) r->OnExitClick();
  });
}

// Works for row types that have these five fields under the same names. BuyBtn receives the
// button's image, not the button; a row that needs the tv::Button itself gets it separately, as
// GoldStateButton does in BuyButton.
template <class Row>
void WireCommon(Row* row, const RowWidgets& w) {
  row->LevelText = w.level->template handle<tv::Text>();
  row->TitleText = w.title->template handle<tv::Text>();
  row->ContantsText = w.contents->template handle<tv::Text>();
  row->PriceText = w.price->template handle<tv::Text>();
  row->BuyBtn = w.face->template handle<tv::Image>();
}

// Made for the 84-high gold and red-gem rows, across their full width. It starts hidden, so a row
// looks unlocked until something switches the lock on.
tv::GameObject* MakeLock(tv::GameObject* row) {
  tv::GameObject* lock = &ImageWidget("LockImage", row, {0.0f, 0.0f}, {kRowWidth, 80.0f}, shell_content::kNullIcon)->gameObject();
  lock->SetActive(false);
  return lock;
}

// With no sound player present the tab stays silent but still switches, as the listeners change
// the page in a step of their own.
void PlayTabSound() {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON1, 1.0f);
}

}  // namespace

// `window` becomes the parent of the tabs and pages, and `header` is dereferenced without a check,
// so the HeroWindow must exist before this call.
GrowthPanels BuildGrowthPanels(tv::GameObject* window, HeroWindow* header) {
  GrowthPanels panels{};
  auto* tabs = UiObject("Tabs", window, {0.0f, 300.0f}, {kRowWidth, 50.0f})->AddComponent<ToggleSet>();
  panels.tabs = tabs;

  tv::GameObject* goldPage = UiObject("StateUpgrade", window, {0.0f, -80.0f}, {kRowWidth, 720.0f}, false);
  auto* gold = goldPage->AddComponent<StateUpgrade>();
  for (int t = 0; t < GoldStateButton::kRowCount; ++t) {
    // The first row's centre is at 315 and its 90-high band ends at 360, the top of the 720-high
    // page. Eight rows fill the page exactly, the eighth at -315.
    const RowWidgets w = MakeRow(goldPage, Name("GoldStateButton", t), 315.0f - 90.0f * static_cast<float>(t), 90.0f);
    auto* row = w.row->AddComponent<GoldStateButton>();
    WireCommon(row, w);
    row->LockImage = MakeLock(w.row)->handle();
    row->statewindow = gold->handle<StateUpgrade>();
    row->BuyButton = w.button->handle<tv::Button>();
    BindHold(w.button, row, &GoldStateButton::OnClick);
    // The index in ButtonArray equals the row number t, as rows are pushed in loop order.
    gold->ButtonArray.push_back(row->handle<GoldStateButton>());
  }
  panels.gold = gold;

  tv::GameObject* redPage = UiObject("RedGemStateUpgrade", window, {0.0f, -80.0f}, {kRowWidth, 720.0f}, false);
  auto* red = redPage->AddComponent<RedGemStateUpgrade>();
  // The name herowindow has two meanings here: on the page it is the real HeroWindow, while on the
  // rows below it is the RedGemStateUpgrade page.
  red->herowindow = header->handle<HeroWindow>();
  for (int t = 0; t < RedGemStateButton::kRowCount; ++t) {
    const RowWidgets w = MakeRow(redPage, Name("RedGemStateButton", t), 315.0f - 90.0f * static_cast<float>(t), 90.0f);
    auto* row = w.row->AddComponent<RedGemStateButton>();
    WireCommon(row, w);
    row->LockImage = MakeLock(w.row)->handle();
    row->herowindow = red->handle<RedGemStateUpgrade>();
    BindHold(w.button, row, &RedGemStateButton::OnClick);
    red->ButtonArray.push_back(row->handle<RedGemStateButton>());
  }
  panels.redGem = red;

  // This order, the order of tabMsgs and the page number passed to OnClick must agree: 0 is gold,
  // 1 is red gems.
  tabs->OpenWindowList = {goldPage->handle(), redPage->handle()};
  const int tabMsgs[] = {kGrowthTabMsg, kRedGemTabMsg};
  // The tabs land at x -160 and 160; at 300 wide they leave a gap of 20 in the middle.
  for (int page = 0; page < 2; ++page)
    ButtonWidget(Name("Tab", page), &tabs->gameObject(), {-160.0f + 320.0f * static_cast<float>(page), 0.0f},
                 {300.0f, 46.0f}, tabMsgs[page], [handle = tabs->handle<ToggleSet>(), page] {
                   PlayTabSound();
                   if (ToggleSet* t = handle.Get()) t->OnClick(page);
                 });
  // Only the gold page is switched on, matching tab 0, and only after its rows and the tab list
  // are complete.
  goldPage->SetActive(true);
  return panels;
}

AchievementsWindow* BuildAchievementsPanel(tv::GameObject* window) {
  tv::GameObject* page = UiObject("AchievementsWindow", window, {0.0f, -30.0f}, {kRowWidth, 800.0f}, false);
  auto* achievements = page->AddComponent<AchievementsWindow>();
  Label("AchievementsLabel", page, {0.0f, 380.0f}, {300.0f, 36.0f}, kAchievementsMsg, 24);
  for (int t = 0; t < AchievementsBtn::kRowCount; ++t) {
    // Rows are 56 apart and 52 high. Thirteen fit on the 800-high page: the last has its centre at
    // -342, and one more would reach past the bottom edge at -400.
    const float y = 330.0f - 56.0f * static_cast<float>(t);
    tv::GameObject* object = UiObject(Name("AchievementsBtn", t), page, {0.0f, y}, {kRowWidth, 52.0f});
    auto* row = object->AddComponent<AchievementsBtn>();
    row->TitleText = TextWidget("TitleText", object, {-200.0f, 8.0f}, {220.0f, 30.0f}, {}, 20)->handle<tv::Text>();
    tv::Image* bar = ImageWidget("SliderBar", object, {-20.0f, -14.0f}, {380.0f, 10.0f}, shell_content::kBar);
    row->SliderBar = bar->handle<tv::Image>();
    tv::Button* claim = ButtonWidget("BuyBtn", object, {250.0f, 0.0f}, {120.0f, 46.0f}, -1, nullptr);
    // As in the other rows, BuyBtn holds the button's image; the button itself is needed only for
    // BindHold.
    row->BuyBtn = claim->gameObject().GetComponent<tv::Image>()->handle<tv::Image>();
    row->PriceText = TextWidget("PriceText", &claim->gameObject(), {0.0f, 0.0f}, {116.0f, 40.0f}, {}, 18)->handle<tv::Text>();
    row->statewindow = achievements->handle<AchievementsWindow>();
    BindHold(claim, row, &AchievementsBtn::OnClick);
    achievements->ButtonArray.push_back(row->handle<AchievementsBtn>());
  }
  page->SetActive(true);
  return achievements;
}

// Unlike the other panels, this one pushes no row handles into a window list. The window receives
// the two list objects that hold the rows, so rows must stay direct children of those lists.
RelicsWindow* BuildRelicsPanel(tv::GameObject* window) {
  tv::GameObject* page = UiObject("RelicsWindow", window, {0.0f, -30.0f}, {kRowWidth, 800.0f}, false);
  auto* relics = page->AddComponent<RelicsWindow>();

  // Two tab pages: the A relics and the B relics, each a column of rows.
  tv::GameObject* pageA = UiObject("RelicsA", page, {0.0f, 0.0f}, {kRowWidth, 640.0f});
  tv::GameObject* pageB = UiObject("RelicsB", page, {0.0f, 0.0f}, {kRowWidth, 640.0f}, false);
  tv::GameObject* listA = UiObject("BtsPar", pageA, {0.0f, 0.0f}, {kRowWidth, 640.0f});
  tv::GameObject* listB = UiObject("BtsPar2", pageB, {0.0f, 0.0f}, {kRowWidth, 640.0f});
  // `first` lets numbering continue across the lists, while the position restarts at the top with
  // i. Rows are 42 apart from 300 down, so fifteen fit in the 640-high list, the last at -288.
  const auto addRows = [](tv::GameObject* list, int first, int count, void (RelicsStateButton::*start)()) {
    for (int i = 0; i < count; ++i) {
      const RowWidgets w = MakeRow(list, Name("RelicsStateButton", first + i), 300.0f - 42.0f * static_cast<float>(i), 42.0f);
      auto* row = w.row->AddComponent<RelicsStateButton>();
      WireCommon(row, w);
      row->IconImage = ImageWidget("IconImage", w.row, {-300.0f, 0.0f}, {36.0f, 36.0f})->handle<tv::Image>();
      BindHold(w.button, row, start);
    }
  };
  addRows(listA, 0, RelicsWindow::MaxRelics, &RelicsStateButton::OnClick);
  // MaxRelicsB is the end of the whole numbering, not the size of the second list. If MaxRelics
  // were 10 and MaxRelicsB 16, this page would get six rows, numbered 10 to 15.
  addRows(listB, RelicsWindow::MaxRelics, RelicsWindow::MaxRelicsB - RelicsWindow::MaxRelics, &RelicsStateButton::OnClick2);
  relics->BtsPar = listA->handle();
  relics->BtsPar2 = listB->handle();
  // The index here is the tab number given to OnClickTab, so it has to follow the same order as
  // tabMsgs.
  relics->relicsWindowArray = {pageA->handle(), pageB->handle()};

  const int tabMsgs[] = {kRelicListMsg, kAdvancedRelicsMsg};
  // The tabs hang on the outer page and not on pageA or pageB, so they remain visible whichever of
  // the two is hidden.
  for (int tab = 0; tab < 2; ++tab)
    ButtonWidget(Name("Tab", tab), page, {-160.0f + 320.0f * static_cast<float>(tab), 370.0f}, {300.0f, 46.0f},
                 tabMsgs[tab], [handle = relics->handle<RelicsWindow>(), tab] {
                   PlayTabSound();
                   if (RelicsWindow* r = handle.Get()) r->OnClickTab(tab);
                 });

  // The three boxes under the lists.
  const auto box = [handle = relics->handle<RelicsWindow>()](void (RelicsWindow::*open)()) {
    return [handle, open] {
      if (RelicsWindow* r = handle.Get()) (r->*open)();
    };
  };
  tv::Button* boxA = ButtonWidget("GemBuyBtn", page, {-220.0f, -360.0f}, {190.0f, 60.0f}, -1, box(&RelicsWindow::RelicsOpen));
  relics->GemBuyBtn = boxA->handle<tv::Button>();
  // Set 8 below the centre to leave room for the count text above it; the other two boxes have a
  // single, centred text.
  relics->GemBuyBtnText = TextWidget("GemBuyBtnText", &boxA->gameObject(), {0.0f, -8.0f}, {180.0f, 30.0f}, {}, 20)->handle<tv::Text>();
  relics->GemBuyBtnCountText =
      TextWidget("GemBuyBtnCountText", &boxA->gameObject(), {0.0f, 16.0f}, {180.0f, 24.0f}, {}, 16)->handle<tv::Text>();
  tv::Button* boxB = ButtonWidget("GemBuyBtnB", page, {0.0f, -360.0f}, {190.0f, 60.0f}, -1, box(&RelicsWindow::RelicsOpenB));
  relics->GemBuyBtnB = boxB->handle<tv::Button>();
  relics->GemBuyBtnBText = TextWidget("GemBuyBtnBText", &boxB->gameObject(), {0.0f, 0.0f}, {180.0f, 30.0f}, {}, 20)->handle<tv::Text>();
  tv::Button* boxC = ButtonWidget("GemBuyBtnC", page, {220.0f, -360.0f}, {190.0f, 60.0f}, -1, box(&RelicsWindow::RelicsOpenC));
  relics->GemBuyBtnC = boxC->handle<tv::Button>();
  relics->GemBuyBtnCText = TextWidget("GemBuyBtnCText", &boxC->gameObject(), {0.0f, 0.0f}, {180.0f, 30.0f}, {}, 20)->handle<tv::Text>();

  // The reveal panel: ten cards and a close button that puts the panel away.
  tv::GameObject* reveal = UiObject("OpenWindow", page, {0.0f, 0.0f}, {kRowWidth, 800.0f}, false);
  reveal->AddComponent<tv::Image>()->color = tv::Color(0.0f, 0.0f, 0.0f, 0.85f);
  for (int card = 0; card < kRevealCards; ++card) {
    const float x = -240.0f + 120.0f * static_cast<float>(card % 5);
    const float y = 120.0f - 200.0f * static_cast<float>(card / 5);
    tv::GameObject* face = UiObject(Name("EquipItemBox", card), reveal, {x, y}, {110.0f, 180.0f});
    auto* box = face->AddComponent<EquipItemBox>();
    box->BackImage = ImageWidget("BackImage", face, {0.0f, 0.0f}, {110.0f, 180.0f})->handle<tv::Image>();
    box->ItemImage = ImageWidget("IconImage", face, {0.0f, 20.0f}, {90.0f, 90.0f})->handle<tv::Image>();
    box->GradeText = TextWidget("GradeText", face, {0.0f, 70.0f}, {110.0f, 30.0f}, {}, 14)->handle<tv::Text>();
    TextWidget("NameText", face, {0.0f, -60.0f}, {110.0f, 40.0f}, {}, 18);
    tv::GameObject* openFx = UiObject("OpenParticle", face, {0.0f, 0.0f}, {110.0f, 180.0f}, false);
    box->OpenParticle = openFx->handle();
    // The list holds the card objects, not their EquipItemBox components, and its order is the
    // card number.
    relics->equipBox.push_back(face->handle());
  }
  // Closing only hides the panel, so the same ten cards are there for the next reveal.
  tv::Button* close = ButtonWidget("CloseButton", reveal, {0.0f, -320.0f}, {200.0f, 60.0f}, -1, [handle = reveal->handle()] {
    if (tv::GameObject* panel = handle.Get()) panel->SetActive(false);
  });
  relics->OpenWindow = reveal->handle();
  // Stored as the button's object, whereas the three boxes above are stored as tv::Button handles.
  relics->CloseButton = close->gameObject().handle();
  page->SetActive(true);
  return relics;
}

}  // namespace upgrade_layer
