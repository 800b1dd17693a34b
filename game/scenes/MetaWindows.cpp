/*
 * Builds the object trees of the roulette and the price ticker and wires them up. Each builder
 * creates its root inactive, adds the controlling component to it, then makes the child widgets
 * and stores handles to them in that component's fields. Button and toggle callbacks capture
 * handles instead of raw pointers and resolve them when pressed, so a press after the target is
 * gone does nothing. In the ticker the coin rows have to exist before the buy and sell panels are
 * tied to a selected row.
 */
#include "game/scenes/MetaWindows.h"

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "game/battle/CamFollow.h"
#include "game/meta/Roulette.h"
#include "game/meta/RouletteReward.h"
#include "game/meta/ticker/SoloCahrtBtn.h"
#include "game/meta/ticker/SoloManager.h"
#include "game/meta/ticker/SoloPanels.h"
#include "game/scenes/SceneBuild.h"

namespace meta_layer {
namespace {

using scene_build::ButtonWidget;
using scene_build::ImageWidget;
using scene_build::TextWidget;
using scene_build::UiObject;

// Lets a widget builder's result be stored in a handle field in one expression. A null component
// gives an empty handle instead of a dereference.
template <class T>
tv::Handle<T> H(T* component) {
  return component ? component->template handle<T>() : tv::Handle<T>();
}

// One coin row: the coin's code, its price, the day's change with its arrow and the holdings.
SoloCahrtBtn* CoinRow(tv::GameObject* chart, int index) {
  // The code serves as both the object's name suffix and the visible label. Rows step down by 80
  // with a height of 70, leaving a gap of 10: row 0 sits at y 280, row 1 at 200.
  const std::string code = SoloManager::ReqStringArray[index];
  tv::GameObject* row = UiObject("Row" + code, chart, {0.0f, 280.0f - 80.0f * index}, {640.0f, 70.0f});
  row->AddComponent<tv::Image>();
  // BuildPriceTicker fetches this toggle back from the row and dereferences it unchecked, so every
  // row must carry one.
  row->AddComponent<tv::Toggle>();
  auto* view = row->AddComponent<SoloCahrtBtn>();
  TextWidget("Coin", row, {-260.0f, 0.0f}, {100.0f, 40.0f}, code, 24);
  view->Price = H(TextWidget("Price", row, {-120.0f, 0.0f}, {180.0f, 40.0f}, {}, 22));
  view->ArrowImage = H(ImageWidget("Arrow", row, {0.0f, 0.0f}, {30.0f, 30.0f}));
  view->TransPercent = H(TextWidget("TransPercent", row, {130.0f, 12.0f}, {220.0f, 30.0f}, {}, 18));
  view->AverPrice = H(TextWidget("AverPrice", row, {130.0f, -18.0f}, {220.0f, 30.0f}, {}, 16));
  return view;
}

tv::InputField* AmountField(tv::GameObject* panel) {
  tv::GameObject* field = UiObject("Input", panel, {-80.0f, 0.0f}, {240.0f, 50.0f});
  field->AddComponent<tv::Image>();
  return field->AddComponent<tv::InputField>();
}

}  // namespace

Roulette* BuildRoulette(tv::GameObject* canvas) {
  tv::GameObject* window = UiObject("Roulette", canvas, {0.0f, 40.0f}, {680.0f, 880.0f}, false);
  scene_build::TouchBacking(window, tv::Color(0.1f, 0.1f, 0.15f, 0.95f));
  auto* roulette = window->AddComponent<Roulette>();
  // The segments are children of the wheel, so turning this one object carries all icons and texts
  // with it.
  tv::GameObject* wheel = UiObject("Wheel", window, {0.0f, 60.0f}, {600.0f, 600.0f});
  wheel->AddComponent<tv::Image>();
  roulette->RotTrans = wheel->handle();
  // Segment i covers the angles 45 i .. 45 i + 45: its view sits on the middle of that arc.
  for (int i = 0; i < Roulette::kSegments; ++i) {
    tv::GameObject* segment = UiObject("Reward" + std::to_string(i), wheel, {0.0f, 0.0f}, {100.0f, 120.0f});
    // Segment 0 is turned by 22.5 degrees, segment 1 by 67.5, segment 7 by 337.5. The icon and
    // text are offset only along the segment's own y axis, so this rotation alone spreads them
    // round the wheel.
    segment->transform().SetLocalEulerAngles({0.0f, 0.0f, 22.5f + 45.0f * i});
    auto* view = segment->AddComponent<RouletteReward>();
    view->IconSprite = H(ImageWidget("Icon", segment, {0.0f, 220.0f}, {80.0f, 80.0f}));
    view->RewardText = H(TextWidget("RewardText", segment, {0.0f, 160.0f}, {80.0f, 30.0f}, {}, 22));
    // The array index is the segment index, and so also fixes the arc: entry 2 is the view in the
    // middle of 90 to 135 degrees.
    roulette->RewardArray[i] = H(view);
  }
  const tv::Handle<Roulette> handle = H(roulette);
  roulette->SpinBtn = H(ButtonWidget("SpinBtn", window, {0.0f, -340.0f}, {240.0f, 80.0f}, -1, [handle] {
    if (Roulette* r = handle.Get()) r->StartSpin();
  }));
  return roulette;
}

SoloManager* BuildPriceTicker(tv::GameObject* canvas) {
  tv::GameObject* screen = UiObject("SoloManager", canvas, {0.0f, 0.0f}, {720.0f, 1280.0f}, false);
  scene_build::TouchBacking(screen, tv::Color(0.05f, 0.05f, 0.08f, 1.0f));
  auto* manager = screen->AddComponent<SoloManager>();
  screen->AddComponent<MainCamDisEnabler>();  // a full screen: the stage behind it need not be drawn
  manager->MyBalance = H(TextWidget("MyBalance", screen, {-160.0f, 560.0f}, {300.0f, 40.0f}, {}, 24));
  manager->CoinBalance = H(TextWidget("CoinBalance", screen, {160.0f, 560.0f}, {300.0f, 40.0f}, {}, 24));

  tv::GameObject* chart = UiObject("ChartBtn", screen, {0.0f, 160.0f}, {660.0f, 660.0f});
  chart->AddComponent<tv::ToggleGroup>();
  // Rows are appended in the order of ReqStringArray, so a position in ChartBtn and a position in
  // that array mean the same coin.
  for (int i = 0; i < SoloManager::kCoins; ++i) manager->ChartBtn.push_back(H(CoinRow(chart, i)));

  tv::GameObject* shop = UiObject("SoloBtnShop", screen, {0.0f, -400.0f}, {660.0f, 300.0f}, false);
  auto* switcher = shop->AddComponent<SoloBtnShop>();
  tv::GameObject* start = UiObject("StartBuy", shop, {0.0f, 0.0f}, {660.0f, 300.0f});
  tv::GameObject* buyList = UiObject("BuyList", shop, {0.0f, 0.0f}, {660.0f, 300.0f}, false);
  tv::GameObject* sellList = UiObject("SellList", shop, {0.0f, 0.0f}, {660.0f, 300.0f}, false);
  // The three panels share one place and size; only StartBuy begins active, and the two open
  // buttons below swap it for the buy or the sell list.
  switcher->StartBuy = start->handle();
  switcher->BuyList = buyList->handle();
  switcher->SellList = sellList->handle();

  auto* buy = buyList->AddComponent<SoloBuyBtn>();
  buy->input = H(AmountField(buyList));
  const tv::Handle<SoloBuyBtn> buyRef = H(buy);
  ButtonWidget("BuyBtn", buyList, {180.0f, 0.0f}, {160.0f, 60.0f}, -1, [buyRef] {
    if (SoloBuyBtn* b = buyRef.Get()) b->OnBuyClick();
  });
  auto* sell = sellList->AddComponent<SoloSellBtn>();
  sell->input = H(AmountField(sellList));
  const tv::Handle<SoloSellBtn> sellRef = H(sell);
  ButtonWidget("SellBtn", sellList, {180.0f, 0.0f}, {160.0f, 60.0f}, -1, [sellRef] {
    if (SoloSellBtn* s = sellRef.Get()) s->OnSellClick();
  });
  ButtonWidget("OpenBuy", start, {-120.0f, 0.0f}, {200.0f, 70.0f}, -1, [start = start->handle(), b = buyList->handle()] {
    if (start) start->SetActive(false);
    if (b) b->SetActive(true);
  });
  ButtonWidget("OpenSell", start, {120.0f, 0.0f}, {200.0f, 70.0f}, -1, [start = start->handle(), s = sellList->handle()] {
    if (start) start->SetActive(false);
    if (s) s->SetActive(true);
  });

  // The panels act on the selected row.
  buy->Chartbtn = manager->ChartBtn.front();
  // Both panels start on the first row, so they have a target before any toggle changes. front()
  // needs at least one row in the list.
  sell->Chartbtn = manager->ChartBtn.front();
  for (const tv::Handle<SoloCahrtBtn>& row : manager->ChartBtn) {
    tv::Toggle* toggle = row->gameObject().GetComponent<tv::Toggle>();
    toggle->onValueChanged.AddListener([row, buyRef, sellRef](bool on) {
      // A row that is switched off reports here too. Ignoring it means that when the selection
      // moves from one row to another, only the newly chosen row is written to the panels,
      // whichever of the two reports first.
      if (!on) return;
      if (SoloBuyBtn* b = buyRef.Get()) b->Chartbtn = row;
      if (SoloSellBtn* s = sellRef.Get()) s->Chartbtn = row;
    });
  }
  // The shop was created inactive and is switched on only now, with its panels, inputs and row
  // handles filled in. The screen above it is still inactive, so nothing shows yet.
  shop->SetActive(true);
  return manager;
}

}  // namespace meta_layer
