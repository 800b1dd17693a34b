/*
 * Turns completed purchases into gems, ownership flags and booked weights. Purchase looks the
 * product up in a table and starts the buy; when it completes, the receiver passes the entry's
 * number to the gem or pack window. That window writes PlayDataManager, redraws its own marks from
 * the flags there, and hands the weight to save_report through CashBuySend. For the passes, the
 * product number is also the ownership bit and the position in PassAraay, so these have to change
 * together.
 */
#include "game/meta/ProductShops.h"

#include <array>
#include <string>

#include "base/Log.h"
#include "game/meta/SaveReport.h"
#include "game/meta/ShopWindow.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/ResourceKind.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/services/Purchases.h"
#include "platform/settings/Settings.h"

namespace {

struct GemPack {
  int gems;
  int weight;
};
// Packs 0..4 and the daily pack 5.
constexpr std::array<GemPack, 6> kGemPacks = {{{1395, 3}, {5580, 11}, {37200, 33}, {102500, 66}, {205000, 110}, {2200, 1}}};
// Shares one set of flags with the pass bits 0 to 2 and the unlimited buff bit 3, so a new product
// needs a number none of them uses.
constexpr int kDailyGemBit = 24;
constexpr int kUnlimitedBuffBit = 3;
constexpr std::array<int, 3> kPassWeights = {3, 35, 89};
// Gems write groups 0 and 1; the purchase weight is booked in group 0.
constexpr int kGemGroup = 0;
constexpr int kGemBookkeepingGroup = 1;

void GemToast(int amount) {
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get())
    toasts->MsgActive(toasts->ResourceGetMsg(ResourceKind::kGem, amount));
}

void Pop() {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::POP, 1.0f);
}

// Sets the state both ways, so a mark shown earlier is hidden again when its condition no longer
// holds.
void ShowExactly(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (tv::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

// ---- Gems ----

void GemShopWindow::DayGemLockRefresh() {
  const bool locked = PlayDataManager::GetShophave(kDailyGemBit);
  ShowExactly(DayGemLock, locked);
  if (tv::Button* b = DayGemBtn.Get()) b->interactable = !locked;
}

// Grants the gems of a completed purchase: type 5 adds 2200 gems and books a weight of 1. A number
// outside the table is logged, and the TopUI and the shop buttons are still redrawn.
void GemShopWindow::BuyGem(int type) {
  if (type >= 0 && type < static_cast<int>(kGemPacks.size())) {
    const GemPack pack = kGemPacks[static_cast<size_t>(type)];
    // Both groups are checked before either is written, so the weight is never booked without
    // its gems; a refused pack shows nothing as granted.
    if (!trade_guard::GroupsPass(false, {kGemGroup, kGemBookkeepingGroup})) {
      tv::Log::Warning("GemShopWindow: gem product " + std::to_string(type) + " was refused by the checksum guard");
      return;
    }
    PlayDataManager::AddGem(pack.gems);
    GemToast(pack.gems);
    if (type == kDailyPack) {
      // The flag is set before the lock is redrawn, since DayGemLockRefresh reads it back.
      PlayDataManager::SetShophave(kDailyGemBit);
      DayGemLockRefresh();
    }
    PlayDataManager::AddCashBuy(pack.weight);
    CashBuySend(pack.weight);
  } else {
    tv::Log::Warning("GemShopWindow: no gem product " + std::to_string(type));
  }
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
  if (ShopWindow* shop = parshopWindow.Get()) shop->BtnActiveRefresh();
}

void GemShopWindow::CashBuySend(int cash) { save_report::CashBuy(cash); }

// ---- Packs and passes ----

void PackShopWindow::OnBtnReftesh() {
  // The unlimited buff lights both marks, whatever GetBuff returns.
  const bool unlimited = PlayDataManager::GetShophave(kUnlimitedBuffBit);
  ShowExactly(SpeedAds, unlimited || PlayDataManager::GetBuff(0) > 0);
  ShowExactly(AtkAds, unlimited || PlayDataManager::GetBuff(1) > 0);
}

void PackShopWindow::OnBuffRefresh() {
  if (!BuffPack.empty()) ShowExactly(BuffPack[0], PlayDataManager::GetShophave(kUnlimitedBuffBit));
}

void PackShopWindow::OnPassRefresh() {
  // Entry i shows ownership bit i, so PassAraay has to list the passes in bit order.
  for (size_t i = 0; i < PassAraay.size(); ++i) ShowExactly(PassAraay[i], PlayDataManager::GetShophave(static_cast<int>(i)));
}

void PackShopWindow::PassBuy(int type) {
  if (type >= 0 && type < static_cast<int>(kPassWeights.size())) {
    PlayDataManager::SetShophave(type);
    OnPassRefresh();
    const int weight = kPassWeights[static_cast<size_t>(type)];
    PlayDataManager::AddCashBuy(weight);
    CashBuySend(weight);
  } else if (type == kUnlimitedBuffBit) {
    // BuffBuy books the weight of 1 itself, so this branch adds the report alone.
    BuffBuy();
    CashBuySend(1);
  } else {
    tv::Log::Warning("PackShopWindow: no pass product " + std::to_string(type));
  }
  Pop();
}

void PackShopWindow::BuffBuy() {
  PlayDataManager::SetShophave(kUnlimitedBuffBit);
  PlayDataManager::AddCashBuy(1);
  OnBuffRefresh();
}

void PackShopWindow::CashBuySend(int cash) { save_report::CashBuy(cash); }

// ---- The purchase receiver ----

void IapManagerRecv::BuyGem(int type) {
  if (GemShopWindow* shop = Gemshop.Get()) shop->BuyGem(type);
  else tv::Log::Error("IapManagerRecv: no gem shop for a completed purchase");
}

void IapManagerRecv::PassBuy(int type) {
  if (PackShopWindow* shop = packshop.Get()) shop->PassBuy(type);
  else tv::Log::Error("IapManagerRecv: no pack shop for a completed purchase");
}

void IapManagerRecv::BuffBuy() {
  if (PackShopWindow* shop = packshop.Get()) shop->BuffBuy();
  else tv::Log::Error("IapManagerRecv: no pack shop for a completed purchase");
}

void IapManagerRecv::Purchase(std::string_view product) {
  struct Entry {
    std::string_view product;
    void (IapManagerRecv::*grant)(int);
    int number;
  };
  // Both grant methods have the same signature, so one member pointer type covers gems and passes;
  // "buffs" goes through PassBuy as number 3, which is kUnlimitedBuffBit.
  static constexpr Entry kProducts[] = {
      {"gem0", &IapManagerRecv::BuyGem, 0},   {"gem1", &IapManagerRecv::BuyGem, 1},
      {"gem2", &IapManagerRecv::BuyGem, 2},   {"gem3", &IapManagerRecv::BuyGem, 3},
      {"gem4", &IapManagerRecv::BuyGem, 4},   {"gemday", &IapManagerRecv::BuyGem, 5},
      {"pass0", &IapManagerRecv::PassBuy, 0}, {"pass1", &IapManagerRecv::PassBuy, 1},
      {"pass2", &IapManagerRecv::PassBuy, 2}, {"buffs", &IapManagerRecv::PassBuy, 3},
  };
  for (const Entry& entry : kProducts) {
    if (entry.product != product) continue;
    // The callback carries its own copy of the entry, so it knows what to grant after this call
    // has returned; a buy that is not completed grants nothing.
    tv::services::Purchases().Buy(product, [handle = this->handle<IapManagerRecv>(), entry](bool completed) {
      if (!completed) return;
      if (IapManagerRecv* self = handle.Get()) (self->*entry.grant)(entry.number);
    });
    return;
  }
  tv::Log::Warning("IapManagerRecv: unknown product \"" + std::string(product) + "\"");
}

// ---- Review ----

void ReviewOpen::OnYesClick() {
  // The page path is appended to the configured address, and the prompt hides itself once the page
  // has been requested.
  tv::Device::OpenURL(tv::CurrentSettings().storeReviewUrl + std::string(kPagePath));
  gameObject().SetActive(false);
}
