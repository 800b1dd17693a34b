/*
 * Copies the player's data into the widgets of the top bar. OnRefresh rewrites everything except
 * hit points, and calls GemRefresh and ExpRefresh, which can also be called alone when just that
 * value changed. Hit points are not read from the player data but passed in by the caller of
 * OnPlayerHp. A missing widget is skipped, so a partly wired bar still updates the rest.
 */
#include "game/shell/TopUI.h"

#include "game/localisation/LanguageMgr.h"
#include "game/shell/ShellMsg.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/text/NumberText.h"

namespace {
constexpr int kUnrankedMsg = 1133;
constexpr int kPlaceSuffixMsg = 1134;

void SetText(const tv::Handle<tv::Text>& widget, std::string value) {
  if (tv::Text* t = widget.Get()) t->text = std::move(value);
}

// With no language manager alive this is false, and places take the looked-up suffix.
bool IsEnglish() {
  return LanguageMgr::current && LanguageMgr::current->GetMyLanguage() == tv::SystemLanguage::English;
}
}  // namespace

void TopUI::Awake() {
  current.Claim(this, "Not Single TopUI");
  OnRefresh();
}

std::string TopUI::RankingLabel(int r) {
  // Zero and negative places mean unranked.
  if (r <= 0) return "[" + ShellMsg(kUnrankedMsg) + "]";
  const std::string place = tv::text::FormatInt(r);
  if (IsEnglish()) {
    if (r == 1) return "[" + place + "st]";
    if (r == 2) return "[" + place + "nd]";
    if (r == 3) return "[" + place + "rd]";
  }
  return "[" + place + ShellMsg(kPlaceSuffixMsg) + "]";
}

void TopUI::OnRefresh() {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) return;
  SetText(GoldText, data->GetGoldText());
  SetText(CloverText, data->GetCloverText());
  GemRefresh();
  SetText(LevelText, "Lv." + tv::text::FormatInt(data->GetLevel()));
  // A stored name of "?" is shown as blank.
  const std::string name = data->GetUserName();
  // The nickname is the player's own typing (or a restored record's): it must not restyle the bar.
  SetText(IDText, name == "?" ? std::string() : tv::EscapeMarkup(name));
  SetText(RankingText, RankingLabel(data->GetStageRanking()));
  ExpRefresh();
}

void TopUI::GemRefresh() {
  if (PlayDataManager* data = PlayDataManager::current.Get()) SetText(GemText, tv::text::FormatInt(data->GetGem()));
}

void TopUI::ExpRefresh() {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) return;
  const int maxExp = data->GetMaxExp();
  // A level without a need (never stored by the game) shows an empty bar, not "NaN%".
  const float f = maxExp > 0 ? static_cast<float>(data->GetExp()) / static_cast<float>(maxExp) : 0.0f;
  if (tv::Image* bar = ExpSlider.Get()) bar->SetFillAmount(f);
  SetText(ExpText, "EXP " + tv::text::FormatFixed(static_cast<double>(f * 100.0f), 4) + "%");
}

void TopUI::OnPlayerHp(double hp, double Maxhp) {
  // Overkill damage is cut to zero: -5 of 100 reads as 0 and empties the bar.
  const double h = hp <= 0.0 ? 0.0 : hp;
  PlayDataManager* data = PlayDataManager::current.Get();
  // Only the text needs the data manager, for number formatting; the bar below moves without it.
  if (data) SetText(HpText, "HP : " + data->fDoubleToStringNumber(h) + "/" + data->fDoubleToStringNumber(Maxhp));
  // A maximum of zero or less gives an empty bar instead of a division by zero.
  const float fraction = Maxhp > 0.0 ? static_cast<float>(h) / static_cast<float>(Maxhp) : 0.0f;
  if (tv::Slider* bar = HpSlider.Get()) bar->SetValue(fraction);
}
