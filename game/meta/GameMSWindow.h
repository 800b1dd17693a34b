#pragma once
// The ticket shop: energy, dungeon passes, devil tickets and duel tickets for gems, five buys of
// each a day, each buy dearer than the one before (base price x the buy's number today).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ShopWindow;

class GameMShopProd : public tv::Component {
 public:
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> PriceText;
  tv::Handle<tv::Button> BuyBtn;
  int price = 0;

  void PriceSetting(int newPrice);
  void PriceSetting(const std::string& text);
  void TitleSetting(const std::string& name);
  void SetColor();
  void OnActive(bool Isactive);
};

class GameMSWindow : public tv::Component {
 public:
  static constexpr int kProducts = 4;
  static constexpr int kBuysPerDay = 5;

  std::vector<tv::Handle<GameMShopProd>> ProducArray;
  tv::Handle<ShopWindow> ShopWin;

  void OnEnable() override { OnRefresh(); }
  void OnRefresh();
  static std::string TitleName(int index);
  void OnClick(int index);
  static void RewardGive(int index);
  static int ProducPrice(int index);
};
