#pragma once
// The real-money products: gem packs (the gems tab), passes and the unlimited buffs (the packs
// tab), and the purchase receiver that hands a completed purchase to the shop that grants it.
// Every grant books the product's purchase weight into the stored total and reports it to the
// data server; "ShopHave" holds what is owned.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"

class ShopWindow;

class GemShopWindow : public tv::Component {
 public:
  static constexpr int kDailyPack = 5;

  tv::Handle<ShopWindow> parshopWindow;
  tv::Handle<tv::GameObject> DayGemLock;
  tv::Handle<tv::Button> DayGemBtn;

  void OnEnable() override { DayGemLockRefresh(); }
  void DayGemLockRefresh();
  void BuyGem(int type);
  void CashBuySend(int cash);
  void BuyDayPack(int /*type*/) {}
};

class PackShopWindow : public tv::Component {
 public:
  tv::Handle<tv::GameObject> SpeedAds;
  tv::Handle<tv::GameObject> AtkAds;
  std::vector<tv::Handle<tv::GameObject>> BuffPack;
  std::vector<tv::Handle<tv::GameObject>> PassAraay;

  void OnEnable() override { OnRefresh(); }
  void OnRefresh() { OnBtnReftesh(), OnBuffRefresh(), OnPassRefresh(); }
  void OnBtnReftesh();
  void OnBuffRefresh();
  void OnPassRefresh();
  void PassBuy(int type);
  void BuffBuy();
  void CashBuySend(int cash);
};

// The store's own purchase service sits beside the receiver; ours needs nothing of it.
class InAppManager : public tv::Component {};

// Real-money purchases come in here once they have completed.
class IapManagerRecv : public tv::Component {
 public:
  static inline tv::Current<IapManagerRecv> current;

  tv::Handle<GemShopWindow> Gemshop;
  tv::Handle<PackShopWindow> packshop;

  void Awake() override { current.Claim(this, "Not Single IapManagerRecv"); }
  void OnDestroy() override { current.Release(this); }

  void BuyGem(int type);
  void PassBuy(int type);
  void BuffBuy();

  // The store products and the operation each one grants: "gem0".."gem4", "gemday",
  // "pass0".."pass2" (day, level, gem pass) and "buffs" (the unlimited
  // buffs as a pass product, reported). Asks the purchase service and grants
  // only a completed purchase; an unknown product is logged and asks nothing.
  void Purchase(std::string_view product);
};

// The yes/no dialog that opens the store page of another game by the same maker.
class ReviewOpen : public tv::Component {
 public:
  static constexpr std::string_view kPagePath = "/store/apps/details?id=com.Quillmere.Dunmarrow";
  void OnYesClick();
  void OnNoClick() { gameObject().SetActive(false); }
};
