/*
 * Draws one card per costume, handles buying, levelling and wearing, and keeps the price colours
 * current. The manager hands each card its position as the costume index, and the card's clicks
 * then read levels and balances from PlayDataManager by that index. Spending follows one order:
 * price test, checksum guard, level added, currency taken, redraw. A card must therefore be drawn
 * once before its buttons are used. Wearing goes back through the manager, because it has to
 * change two cards at once.
 */
#include "game/meta/Costume.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "game/battle/Playermovement.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/HoldRepeat.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

using row_look::SetColor;
using row_look::SetText;

namespace {

constexpr int kCloverEarnedMsg = 1038;
constexpr int kCostumeGroup = 2;
constexpr int kGemGroups[] = {1, 0};
constexpr const char* kLevelHold = "clicking";
constexpr float kRetintEvery = 1.0f;

std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : std::string(); }

// Falls back to plain number formatting when there is no PlayDataManager, so a card still shows a
// price.
std::string BigNumber(double value) {
  PlayDataManager* data = PlayDataManager::current.Get();
  return data ? data->fDoubleToStringNumber(value) : tv::text::FormatDouble(value);
}

void RefreshTopBar() {
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
}

}  // namespace

int CostumeBtn::SkinPrice(int index) {
  if (index == 0) return 0;
  if (index == 1 || index == 2) return 500;
  if (index >= 3 && index <= 8) return 1000;
  return 999999;
}

// The arithmetic is in double because levels have no upper limit: level 3 costs 900, but from
// level 4635 on the result would no longer fit a 32-bit int.
double CostumeBtn::SkinUpgradePrice(int level) {
  const double L = level;
  return L * L * 100.0;
}

// Stores the index first, since UpBtnPriceRefresh and the click handlers take no index and work
// from BtnIndex. Level 0 means not owned and shows the buy button; a higher level shows the
// level-up group. Each branch hides the other's control, so a card can switch state when redrawn.
void CostumeBtn::OnRefresh(int index) {
  BtnIndex = index;
  const int level = PlayDataManager::GetSkinLv(index);
  if (level == 0) {
    const int price = SkinPrice(index);
    // A balance equal to the price is enough, which matches the test in BuySkinClick.
    const bool affordable = PlayDataManager::GetGem() >= price;
    SetText(TitleText, "Lv.1 ");
    SetText(ContantsText, Msg(kCloverEarnedMsg) + " 1%");
    SetText(BuyPriceText, tv::text::FormatInt(price));
    SetColor(BuyPriceText, affordable ? tv::Color::white() : tv::Color::red());
    if (tv::Button* buy = BuyBtn.Get()) {
      buy->interactable = affordable;
      buy->gameObject().SetActive(true);
    }
    if (tv::GameObject* group = UpGradeBtn.Get()) group->SetActive(false);
  } else {
    SetText(TitleText, "Lv." + tv::text::FormatInt(level) + " ");
    SetText(ContantsText, Msg(kCloverEarnedMsg) + " " + tv::text::FormatInt(level) + "%");
    if (tv::Button* buy = BuyBtn.Get()) buy->gameObject().SetActive(false);
    if (tv::GameObject* group = UpGradeBtn.Get()) group->SetActive(true);
    UpBtnPriceRefresh();
  }
  SetText(UpgradePriceText, BigNumber(SkinUpgradePrice(level)));
}

// Changes colours without touching the price text, which makes it cheap enough to repeat on a
// timer. The text changes with the level, and OnRefresh writes it then.
void CostumeBtn::UpBtnPriceRefresh() {
  const bool affordable = PlayDataManager::GetClover() >= SkinUpgradePrice(PlayDataManager::GetSkinLv(BtnIndex));
  if (tv::Image* face = UpGradeBtnActive.Get()) face->color = affordable ? tv::Color::white() : tv::Color(1, 1, 1, 0.5f);
  SetColor(UpgradePriceText, affordable ? tv::Color::white() : tv::Color::red());
}

void CostumeBtn::BuySkinClick() {
  const int price = SkinPrice(BtnIndex);
  if (PlayDataManager::GetGem() < price) return;
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) {
    tv::Log::Error("CostumeBtn: no PlayDataManager to buy with");
    return;
  }
  // The costume (group 2) and the gems (groups 1 and 0) are checked together first, so that a
  // refused costume is never paid for.
  if (!trade_guard::GroupsPass(false, {kCostumeGroup, kGemGroups[0], kGemGroups[1]})) {
    tv::Log::Warning("CostumeBtn: the purchase was refused by the checksum guard");
    return;
  }
  data->AddSkinLv(BtnIndex);
  PlayDataManager::AddGem(-price);
  RefreshTopBar();
  // Drawn again as an owned card: the level-up price of the first level replaces the bought
  // card's "0".
  OnRefresh(BtnIndex);
}

// One step of a hold, run again while BtnActive stays true. Running short of clover returns
// without ending the hold; the guard's refusal ends it.
void CostumeBtn::SkinLevelUp() {
  // The price is taken before the level is added and reused for the payment. Going from level 3 to
  // 4 costs 900; computing it after AddSkinLv would charge 1600.
  const double price = SkinUpgradePrice(PlayDataManager::GetSkinLv(BtnIndex));
  if (price > PlayDataManager::GetClover()) return;
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) return;
  // The level (group 2) and the clover (the double group) are checked together first; a refusal
  // ends the hold rather than repeating the refused check.
  if (!trade_guard::GroupsPass(true, {kCostumeGroup})) {
    tv::Log::Warning("CostumeBtn: the level-up was refused by the checksum guard");
    BtnActive = false;
    return;
  }
  data->AddSkinLv(BtnIndex);
  PlayDataManager::AddClover(-price);
  RefreshTopBar();
  OnRefresh(BtnIndex);
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON2, 1.0f);
  // The cards share one clover balance, so paying for this one can make the others unaffordable.
  if (CostumeManager* manager = CostumeManager::current.Get()) manager->AllPriceRefresh();
}

void CostumeBtn::OnLevelClick() {
  // Set before the hold starts, because the hold's condition reads this flag.
  BtnActive = true;
  hold_repeat::StartHold(*this, kLevelHold, [this] { SkinLevelUp(); }, [this] { return BtnActive; });
}

void CostumeBtn::OnEquipClick() {
  if (CostumeManager* manager = CostumeManager::current.Get()) manager->OnEquipClick(BtnIndex);
}

void CostumeBtn::SetEquipBtnActive(bool active) {
  if (tv::Button* wear = EquipBtn.Get()) wear->interactable = active;
}

CostumeBtn* CostumeManager::Card(int index) const {
  if (index < 0 || index >= static_cast<int>(costumArray.size())) return nullptr;
  return costumArray[static_cast<size_t>(index)].Get();
}

// Draws the cards, then wears the current costume again so that its equip button ends up disabled.
// This also calls SkinChange on the hero each time the panel is enabled.
void CostumeManager::OnEnable() {
  for (int i = 0; i < static_cast<int>(costumArray.size()); ++i)
    if (CostumeBtn* card = Card(i)) card->OnRefresh(i);
  OnEquipClick(PlayDataManager::GetCurrentSkinIndex());
}

// Picks up clover gained or spent outside the cards, about once a second. The timer restarts from
// zero, so any time beyond the second is dropped.
void CostumeManager::Update() {
  RefreshTimer += tv::Time::deltaTime();
  if (RefreshTimer >= kRetintEvery) {
    AllPriceRefresh();
    RefreshTimer = 0.0f;
  }
}

void CostumeManager::OnEquipClick(int index) {
  if (index < 0 || index >= kCostumeCount) {
    tv::Log::Warning("CostumeManager: costume " + tv::text::FormatInt(index) + " is outside 0..8");
    return;
  }
  if (PlayDataManager::GetSkinLv(index) < 1) {
    tv::Log::Warning("CostumeManager: costume " + tv::text::FormatInt(index) + " is not owned");
    return;
  }
  // The old card must be released while the stored index still names it. When the same costume is
  // chosen again, its button is enabled here and disabled on the next line, so it ends disabled.
  if (CostumeBtn* worn = Card(PlayDataManager::GetCurrentSkinIndex())) worn->SetEquipBtnActive(true);
  if (CostumeBtn* chosen = Card(index)) chosen->SetEquipBtnActive(false);
  PlayDataManager::SetCurrentSkinIndex(index);
  if (Playermovement* hero = Playermovement::current.Get()) hero->SkinChange();
}

void CostumeManager::AllPriceRefresh() {
  for (const tv::Handle<CostumeBtn>& handle : costumArray)
    if (CostumeBtn* card = handle.Get()) card->UpBtnPriceRefresh();
}
