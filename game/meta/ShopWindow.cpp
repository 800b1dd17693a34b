/*
 * Fills the shop's price labels and keeps the buy buttons in step with the player's gems. Start
 * writes the fixed box prices into the products; BtnActiveRefresh then hands the gem count to each
 * product, which compares it with its own price. WindowActive repeats that comparison before
 * showing the window.
 */
#include "game/meta/ShopWindow.h"

#include "game/shell/ToggleSet.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

void ShopProduct::PriceSetting(int newPrice) {
  price = newPrice;
  if (tv::Text* t = PriceText.Get()) t->text = tv::text::FormatInt(price);
}

void ShopProduct::OnActive(int haveprice) {
  const bool affordable = haveprice >= price;
  if (tv::Button* b = BuyBtn.Get()) b->interactable = affordable;
  if (tv::Text* t = PriceText.Get()) t->color = affordable ? tv::Color::white() : tv::Color::red();
}

void ShopWindow::Start() {
  OnClickTab(PlayDataManager::GetBuffInfinit() ? 2 : 1);
  // Prices must be set before the refresh below: a product's price is 0 until then, so a box would
  // count as affordable with no gems.
  for (size_t i = 0; i < ShopBuyBtnArray.size() && i < kBoxPrices.size(); ++i)
    if (ShopProduct* product = ShopBuyBtnArray[i].Get()) product->PriceSetting(kBoxPrices[i]);
  BtnActiveRefresh();
}

void ShopWindow::OnClickTab(int index) {
  if (ToggleSet* tabs = TapToggle.Get()) tabs->OnClick(index);
  if (ToggleSet* pages = WindowToggle.Get()) pages->OnClick(index);
}

void ShopWindow::WindowActive() {
  BtnActiveRefresh();
  if (tv::GameObject* window = ShopWin.Get()) window->SetActive(true);
}

void ShopWindow::BtnActiveRefresh() {
  const int gems = PlayDataManager::GetGem();
  if (tv::Text* t = GemText.Get()) t->text = tv::text::FormatInt(gems);
  for (const tv::Handle<ShopProduct>& handle : ShopBuyBtnArray)
    if (ShopProduct* product = handle.Get()) product->OnActive(gems);
}
