#pragma once
// The shop window: random boxes (tab 0), packs and passes (tab 1) and gems (tab 2). The boxes
// tab shows the fifteen box prices and whether the player can afford them.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ToggleSet;

class ShopProduct : public tv::Component {
 public:
  tv::Handle<tv::Text> PriceText;
  tv::Handle<tv::Button> BuyBtn;
  int price = 0;

  void PriceSetting(int newPrice);
  void OnActive(int haveprice);
};

class ShopWindow : public tv::Component {
 public:
  static constexpr int kBoxCount = 15;
  // Weapon x1, x10, x50; shield; skill; amulet; pet: what the openers charge.
  static constexpr std::array<int, kBoxCount> kBoxPrices = {50,  500, 2500, 50,  500,  2500,  200, 2000,
                                                            10000, 85, 850, 4250, 200, 2000, 10000};

  tv::Handle<ToggleSet> TapToggle;
  tv::Handle<ToggleSet> WindowToggle;
  std::vector<tv::Handle<ShopProduct>> ShopBuyBtnArray;
  tv::Handle<tv::Text> GemText;
  tv::Handle<tv::GameObject> ShopWin;

  void Start() override;

  void OnClickTab(int index);
  void WindowActive();
  void BuyItemShopClick() { OnClickTab(0), WindowActive(); }
  void BattlePassClick() { OnClickTab(1), WindowActive(); }
  void GemItemShopClick() { OnClickTab(2), WindowActive(); }
  void BtnActiveRefresh();
};
