/*
 * Fills the buy and sell inputs from the account when a panel opens, and on a click reads the text
 * back, checks it and hands the trade to SoloAccount. The coin comes from the row at the moment of
 * the call, with -1 standing for no coin. CountPrint runs on the row only after a trade was passed
 * on.
 */
#include "game/meta/ticker/SoloPanels.h"

#include <cmath>
#include <cstdint>

#include "base/Log.h"
#include "game/meta/ticker/SoloAccount.h"
#include "game/meta/ticker/SoloCahrtBtn.h"
#include "platform/text/NumberText.h"

std::optional<double> SoloAmount(const std::string& text) {
  const auto amount = tv::text::ParseDouble(text);
  // A NaN must stop here: it compares false with everything, so the callers' limits on amount and
  // holdings would let it through.
  if (!amount || !std::isfinite(*amount)) {
    tv::Log::Info("Solo: the amount \"" + text + "\" is not a number; nothing is traded");
    return std::nullopt;
  }
  return amount;
}

namespace {
void ShowInput(const tv::Handle<tv::InputField>& field, const std::string& text) {
  if (tv::InputField* f = field.Get()) f->SetTextWithoutNotify(text);
}
}  // namespace

void SoloBuyBtn::OnEnable() {
  const SoloCahrtBtn* row = Chartbtn.Get();
  ShowInput(input, tv::text::FormatLong(SoloAccount::GetPrice(row ? row->EventIndex : -1)));
}

void SoloBuyBtn::OnBuyClick() {
  const tv::InputField* field = input.Get();
  const auto amount = field ? SoloAmount(field->text()) : std::nullopt;
  if (!amount || *amount <= 0.0) return;
  SoloCahrtBtn* row = Chartbtn.Get();
  if (!row || row->EventIndex == -1) return;
  // The product can exceed 64 bits, as 1e30 at a price of 5 does, so it is saturated before it is
  // compared with the balance.
  const std::int64_t cost =
      tv::text::SaturatingToLong(*amount * static_cast<double>(SoloAccount::GetPrice(row->EventIndex)));
  if (cost > SoloAccount::GetBalance()) return;
  SoloAccount::Buy(row->EventIndex, *amount, cost);
  row->CountPrint();
}

void SoloSellBtn::OnEnable() {
  const SoloCahrtBtn* row = Chartbtn.Get();
  ShowInput(input, tv::text::FormatDouble(SoloAccount::GetCoinCount(row ? row->EventIndex : -1)));
}

void SoloSellBtn::OnSellClick() {
  const tv::InputField* field = input.Get();
  const auto amount = field ? SoloAmount(field->text()) : std::nullopt;
  if (!amount || *amount <= 0.0) return;
  SoloCahrtBtn* row = Chartbtn.Get();
  if (!row || row->EventIndex == -1) return;
  // Selling everything is allowed: of 2.5 held, 2.5 passes and 2.6 is refused.
  if (*amount > SoloAccount::GetCoinCount(row->EventIndex)) return;
  SoloAccount::Sell(row->EventIndex, *amount);
  row->CountPrint();
}

void SoloBtnShop::OnEnable() {
  if (tv::GameObject* start = StartBuy.Get()) start->SetActive(true);
  if (tv::GameObject* buy = BuyList.Get()) buy->SetActive(false);
  if (tv::GameObject* sell = SellList.Get()) sell->SetActive(false);
}
