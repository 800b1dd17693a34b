#include "game/scenes/ShopEntries.h"

#include "engine/ui/Button.h"
#include "game/meta/ShopWindow.h"
#include "game/scenes/SceneBuild.h"
#include "game/shell/BottomBtn.h"
#include "game/state/PlayDataManager.h"

namespace shop_entries {
namespace {

constexpr int kShopMenuEntry = 3;  // the shop's place in the menu's unlock order
constexpr int kShopMsg = 690;

// The gem figure shows from the first quest on; the shop opens only once the quest chain has
// unlocked its menu entry.
bool ShopUnlocked() { return BottomBtn::UnlocksFor(PlayDataManager::GetQuestId()).count >= kShopMenuEntry; }

// The menu windows lie in one layer, each later one over the earlier: the others are put away so
// that the shop opened is the one on top.
void PutAwayAllBut(const std::vector<tv::Handle<tv::GameObject>>& windows, const tv::GameObject* kept) {
  for (const tv::Handle<tv::GameObject>& handle : windows)
    if (tv::GameObject* window = handle.Get(); window && window != kept) window->SetActive(false);
}

}  // namespace

void BindShopEntries(ShopWindow* shop, const Places& places) {
  const tv::Handle<ShopWindow> shopRef = shop->handle<ShopWindow>();

  // The menu entry shows the shop window itself; the shop then turns to its boxes.
  if (tv::Button* entry = places.menuEntry ? places.menuEntry->GetComponent<tv::Button>() : nullptr)
    entry->onClick.AddListener([shopRef] {
      if (ShopWindow* s = shopRef.Get()) s->BuyItemShopClick();
    });

  std::vector<tv::Handle<tv::GameObject>> windows;
  for (tv::GameObject* window : places.menuWindows) windows.push_back(window->handle());
  // A button elsewhere than the menu puts the other menu windows away and opens the shop on `tab`
  // (with `onceUnlocked`, only after the quests have unlocked the shop's menu entry).
  const auto opensOn = [shopRef, windows, shopWindow = shop->ShopWin](void (ShopWindow::*tab)(), bool onceUnlocked) {
    return [shopRef, windows, shopWindow, tab, onceUnlocked] {
      ShopWindow* s = shopRef.Get();
      if (!s || (onceUnlocked && !ShopUnlocked())) return;
      scene_build::PlayButtonSound();
      PutAwayAllBut(windows, shopWindow.Get());
      (s->*tab)();
    };
  };

  if (places.gemFigure)
    places.gemFigure->AddComponent<tv::Button>()->onClick.AddListener(opensOn(&ShopWindow::GemItemShopClick, true));

  // Under the tracks, where the VIP rows that a pass opens are in view, and clear of the stage's
  // joystick in the screen's lower left corner.
  if (places.passWindow)
    scene_build::ButtonWidget("PassShopBtn", places.passWindow, {0.0f, -405.0f}, {180.0f, 44.0f}, kShopMsg,
                              opensOn(&ShopWindow::BattlePassClick, false));
}

}  // namespace shop_entries
