/*
 * Runs the red-gem purchases: each row shows a stat's level, price and effect, and UpGrade buys
 * one level at a time while the row is held. BtnActive carries the hold: OnClick sets it, the
 * repeat asks for it, and release, disabling or a refused purchase clears it. The window redraws
 * its rows after a purchase and once a second, since the same red gems pay for all of them.
 */
#include "game/meta/RedGemStateUpgrade.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "game/meta/HeroHp.h"
#include "game/meta/HoldRepeat.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/HeroWindow.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

using row_look::SetText;

namespace {

constexpr int kLevelGroup = 2;
constexpr int kHpRow = 5;

PlayDataManager* Data(const char* what) {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) tv::Log::Error(std::string("RedGemStateUpgrade: no PlayDataManager for ") + what);
  return data;
}

}  // namespace

void RedGemStateButton::Init(int index) {
  indexType = index;
  PlayDataManager* data = Data("Init");
  if (!data) return;
  SetText(TitleText, data->GetRedGemStateName(index));
  OnRefresh(PlayDataManager::RedGemStateLevel(index), data->GetRedGemStateUpPrice(index));
  if (tv::GameObject* lock = LockImage.Get()) lock->SetActive(false);
}

// Stat 0 shows its value as it is, stat 5 goes through the same number formatter as the price, and
// the rest are fractions shown as percentages. Level and price come from the caller and must
// belong to indexType, which Init therefore sets before calling this.
void RedGemStateButton::OnRefresh(std::int64_t level, double Price) {
  PlayDataManager* data = Data("OnRefresh");
  if (!data) return;
  const int t = indexType;
  SetText(LevelText, "Lv." + tv::text::FormatLong(level));
  SetText(PriceText, data->fDoubleToStringNumber(Price));
  const double now = data->GetRedGemUpStateLevel(t, static_cast<double>(level));
  const double next = data->GetRedGemUpStateLevel(t, static_cast<double>(level + 1));
  if (t == 0) {
    SetText(ContantsText, row_look::Plain(now) + " -> " + row_look::Plain(next));
  } else if (t == kHpRow) {
    SetText(ContantsText, data->fDoubleToStringNumber(now) + " -> " + data->fDoubleToStringNumber(next));
  } else {
    SetText(ContantsText, row_look::Hundredfold(now) + "% -> " + row_look::Hundredfold(next) + "%");
  }
  SetButtonActive(Price <= PlayDataManager::GetRedGem());
}

void RedGemStateButton::SetButtonActive(bool isActive) { row_look::SetButtonActive(PriceText, BuyBtn, isActive); }

void RedGemStateButton::SetLock(bool isActive) {
  if (tv::GameObject* lock = LockImage.Get()) lock->SetActive(isActive);
}

void RedGemStateButton::UpGrade() {
  PlayDataManager* data = Data("UpGrade");
  if (!data) {
    BtnActive = false;
    return;
  }
  const int t = indexType;
  const double price = data->GetRedGemStateUpPrice(t);
  // The negated comparison also turns away a price that is not a number.
  if (!(PlayDataManager::GetRedGem() >= price)) {
    BtnActive = false;
    return;
  }
  // Red gems are in no checksum group, so the level's group is checked before any is spent.
  if (!trade_guard::GroupsPass(false, {kLevelGroup})) {
    tv::Log::Warning("RedGemStateUpgrade: the level purchase was refused by the checksum guard");
    BtnActive = false;
    return;
  }
  PlayDataManager::AddRedGem(-price);
  PlayDataManager::RedGemStateLevelAdd(t);
  // The row's herowindow is the upgrade window, while the window's own herowindow is the header,
  // so this call redraws all rows and then the header, after the gems and the level have changed.
  if (RedGemStateUpgrade* window = herowindow.Get()) window->WindowRefresh();
  OnRefresh(PlayDataManager::RedGemStateLevel(t), data->GetRedGemStateUpPrice(t));
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON2, 1.0f);
  if (t == kHpRow) hero_hp::RefreshMaximum();
}

void RedGemStateButton::OnClick() {
  // Set before the hold starts, because the hold's condition reads it.
  BtnActive = true;
  hold_repeat::StartHold(*this, "clicking", [this] { UpGrade(); }, [this] { return BtnActive; });
}

void RedGemStateButton::OnExitClick() { BtnActive = false; }

// A row's place in ButtonArray decides which stat it buys, so reordering the array changes what
// the rows sell; an empty entry still uses up its index.
void RedGemStateUpgrade::Awake() {
  for (size_t i = 0; i < ButtonArray.size(); ++i)
    if (RedGemStateButton* row = ButtonArray[i].Get()) row->Init(static_cast<int>(i));
}

void RedGemStateUpgrade::Update() {
  timer += tv::Time::deltaTime();
  if (timer >= 1.0f) {
    WindowRefresh();
    timer = 0.0f;
  }
}

void RedGemStateUpgrade::WindowRefresh() {
  PlayDataManager* data = Data("WindowRefresh");
  if (!data) return;
  for (size_t i = 0; i < ButtonArray.size(); ++i) {
    const int t = static_cast<int>(i);
    if (RedGemStateButton* row = ButtonArray[i].Get())
      row->OnRefresh(PlayDataManager::RedGemStateLevel(t), data->GetRedGemStateUpPrice(t));
  }
  if (HeroWindow* header = herowindow.Get()) header->WindowRefresh();
}
