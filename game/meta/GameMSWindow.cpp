/*
 * Sells four ticket products for gems. OnRefresh draws each row from the gem balance and today's
 * buy count in PlayDataManager; OnClick reads both again, so a row drawn earlier does not decide a
 * buy. A buy that passes the limit, the balance and the checksum guard grants the reward, takes
 * the gems and raises the count, in that order, and then redraws the rows, the TopUI and the
 * shop's buttons.
 */
#include "game/meta/GameMSWindow.h"

#include <array>

#include "base/Log.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/RewardToast.h"
#include "game/meta/ShopWindow.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kNotEnoughGemsMsg = 104;
constexpr int kDailyLimitMsg = 1139;
constexpr int kSoldOutMsg = 1163;
constexpr int kTicketWordMsg = 1164;
// Energy, tickets and gems are in group 0, the gems-spent total in group 1.
constexpr int kGemGroup = 0;
constexpr int kBookkeepingGroup = 1;

struct TicketProduct {
  int nameMsg;
  int amount;
  int kind;  // the reward toast's resource kind
  int basePrice;
  bool counterWord;  // tickets carry the counter word after the amount
};
// The position is the product number used by the rows, the buy counters and RewardGive, so
// reordering the entries would mix up prices and grants.
constexpr std::array<TicketProduct, GameMSWindow::kProducts> kTicketProducts = {{
    {1151, 50, 8, 500, false},
    {1152, 15, 9, 500, true},
    {1153, 1, 10, 200, true},
    {1154, 3, 11, 200, true},
}};

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

void Toast(int message) {
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get()) toasts->AddMsg(Msg(message));
}

bool IsProduct(int index) { return index >= 0 && index < GameMSWindow::kProducts; }

}  // namespace

void GameMShopProd::PriceSetting(int newPrice) {
  price = newPrice;
  if (tv::Text* t = PriceText.Get()) t->text = tv::text::FormatInt(price);
}
// Replaces the text and leaves the price field as it was.
void GameMShopProd::PriceSetting(const std::string& text) {
  if (tv::Text* t = PriceText.Get()) t->text = text;
}
void GameMShopProd::TitleSetting(const std::string& name) {
  if (tv::Text* t = TitleText.Get()) t->text = name;
}
void GameMShopProd::SetColor() {
  if (tv::Text* t = PriceText.Get()) t->color = tv::Color::white();
}
void GameMShopProd::OnActive(bool Isactive) {
  if (tv::Button* b = BuyBtn.Get()) b->interactable = Isactive;
  if (tv::Text* t = PriceText.Get()) t->color = Isactive ? tv::Color::white() : tv::Color::red();
}

// Product 1 reads as its name, a space, 15 and the counter word; product 0 ends after 50.
std::string GameMSWindow::TitleName(int index) {
  if (!IsProduct(index)) return {};
  const TicketProduct& p = kTicketProducts[static_cast<size_t>(index)];
  return Msg(p.nameMsg) + " " + tv::text::FormatInt(p.amount) + (p.counterWord ? Msg(kTicketWordMsg) : std::string());
}

// The base price alone; callers multiply it by the number of the buy.
int GameMSWindow::ProducPrice(int index) { return IsProduct(index) ? kTicketProducts[static_cast<size_t>(index)].basePrice : 0; }

void GameMSWindow::OnRefresh() {
  const int gems = PlayDataManager::GetGem();
  for (int i = 0; i < kProducts && static_cast<size_t>(i) < ProducArray.size(); ++i) {
    GameMShopProd* row = ProducArray[static_cast<size_t>(i)].Get();
    if (!row) continue;
    const int count = PlayDataManager::GetShopBuyCount(i);
    // With two buys of product 2 made today, the third costs 200 * 3 = 600 gems.
    const int price = ProducPrice(i) * (count + 1);
    row->TitleSetting(TitleName(i) + "(" + tv::text::FormatInt(count) + "/" + tv::text::FormatInt(kBuysPerDay) + ")");
    row->PriceSetting(price);
    if (count < kBuysPerDay) {
      row->OnActive(gems >= price);
    } else {
      row->OnActive(false);
      // Written after PriceSetting(price), so the sold-out word replaces the number;
      // OnActive(false) has coloured it red.
      row->PriceSetting(Msg(kSoldOutMsg));
    }
  }
}

// The amounts granted are literals here, while the title and the toast read the table, so a
// changed amount has to be edited in both places.
void GameMSWindow::RewardGive(int index) {
  switch (index) {
    case 0: PlayDataManager::SetEnergy(50); break;
    case 1: PlayDataManager::AddSkipTicketCount(15); break;
    case 2: PlayDataManager::AddDevilTicketCount(1); break;
    case 3: PlayDataManager::AddPVPTicketCount(3); break;
    default: return;
  }
  const TicketProduct& p = kTicketProducts[static_cast<size_t>(index)];
  reward_toast::Show(p.kind, p.amount);
}

void GameMSWindow::OnClick(int index) {
  // Only the four products have daily buy bits; any other number would name bits of the passes.
  if (!IsProduct(index)) {
    tv::Log::Warning("GameMSWindow: no ticket product " + tv::text::FormatInt(index));
    return;
  }
  // The limit is tested before the price, so a sold-out product shows the daily-limit message even
  // when gems are short too.
  const int count = PlayDataManager::GetShopBuyCount(index);
  if (count >= kBuysPerDay) {
    Toast(kDailyLimitMsg);
    return;
  }
  // Fixed before AddShopBuyCount runs, so the payment matches the price that was tested.
  const int price = ProducPrice(index) * (count + 1);
  if (PlayDataManager::GetGem() < price) {
    Toast(kNotEnoughGemsMsg);
    return;
  }
  // The grant and the payment are checked together: a refused one never leaves the other done.
  if (!trade_guard::GroupsPass(false, {kGemGroup, kBookkeepingGroup})) {
    tv::Log::Warning("GameMSWindow: the buy was refused by the checksum guard");
    return;
  }
  RewardGive(index);
  PlayDataManager::AddGem(-price);
  PlayDataManager::AddShopBuyCount(index);
  OnRefresh();
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
  if (ShopWindow* shop = ShopWin.Get()) shop->BtnActiveRefresh();
}
