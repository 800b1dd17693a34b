/*
 * Draws the gold upgrade rows from stored levels and sells levels while a press is held.
 * StateUpgrade gives each row its array position as stat index, then redraws the rows about once a
 * second and after a purchase. OnClick hands UpGrade to the hold repeater with BtnActive as the
 * flag that keeps it going; releasing, disabling the row or a failed attempt clears it. Levels and
 * prices are read from PlayDataManager each time, so the rows store neither.
 */
#include "game/meta/StateUpgrade.h"

#include <string>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "game/meta/HeroHp.h"
#include "game/meta/HoldRepeat.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

using row_look::SetText;

namespace {

constexpr int kLevelGroup = 2;
constexpr int kLockingRow = 4;  // rows 5 and 6 stay locked until this row's value reaches 1.0
constexpr int kHpRow = 7;

bool HasLimit(int row) { return row == 2 || row == 4 || row == 6; }

PlayDataManager* Data(const char* what) {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) tv::Log::Error(std::string("StateUpgrade: no PlayDataManager for ") + what);
  return data;
}

}  // namespace

void GoldStateButton::Init(int index) {
  indexType = index;
  PlayDataManager* data = Data("Init");
  if (!data) return;
  SetText(TitleText, data->GetStateName(index));
  OnRefresh(PlayDataManager::GoldStateLevel(index), data->GetGoldStateUpPrice(index));
  if (tv::GameObject* lock = LockImage.Get()) lock->SetActive(false);
}

void GoldStateButton::OnRefresh(std::int64_t level, double Price) {
  PlayDataManager* data = Data("OnRefresh");
  if (!data) return;
  const int t = indexType;
  SetText(LevelText, "Lv." + tv::text::FormatLong(level));
  SetText(PriceText, data->fDoubleToStringNumber(Price));
  const double now = data->GetGoldUpStateLevel(t, static_cast<double>(level));
  const double next = data->GetGoldUpStateLevel(t, static_cast<double>(level + 1));
  // The stat decides the format: row 0 shows plain numbers, row 7 uses fDoubleToStringNumber, and
  // the others are percentages, so 0.25 and 0.5 read "25% -> 50%".
  if (t == 0) {
    SetText(ContantsText, row_look::Plain(now) + " -> " + row_look::Plain(next));
  } else if (t == kHpRow) {
    SetText(ContantsText, data->fDoubleToStringNumber(now) + " -> " + data->fDoubleToStringNumber(next));
  } else {
    SetText(ContantsText, row_look::Hundredfold(now) + "% -> " + row_look::Hundredfold(next) + "%");
  }
  // A capped row overwrites the price written above and returns before SetButtonActive, which
  // would recolour the label white or red. MaxBtn then makes OnClick and UpGrade stop early.
  if (HasLimit(t) && level >= kMaxLevel) {
    SetText(PriceText, "MAX");
    row_look::SetColor(PriceText, tv::Color::green());
    if (tv::Image* face = BuyBtn.Get()) face->color = row_look::kDimmed;
    MaxBtn = true;
    return;
  }
  SetButtonActive(Price <= PlayDataManager::GetGold());
}

void GoldStateButton::SetButtonActive(bool isActive) { row_look::SetButtonActive(PriceText, BuyBtn, isActive); }

void GoldStateButton::SetLock(bool isActive) {
  if (tv::GameObject* lock = LockImage.Get()) lock->SetActive(isActive);
  if (tv::Button* button = BuyButton.Get()) button->interactable = !isActive;
}

void GoldStateButton::UpGrade() {
  if (MaxBtn) {
    BtnActive = false;
    return;
  }
  PlayDataManager* data = Data("UpGrade");
  if (!data) {
    BtnActive = false;
    return;
  }
  const int t = indexType;
  // Read before the level is added, because the price depends on the level and the payment below
  // must match the amount checked.
  const double price = data->GetGoldStateUpPrice(t);
  // The negated comparison also refuses when either side is NaN, which a plain less-than test
  // would let through.
  if (!(PlayDataManager::GetGold() >= price)) {
    BtnActive = false;
    return;
  }
  // Gold and levels are guarded by different groups: both are checked before either is written.
  // A refusal ends the hold too, rather than repeating the refused check (and its report).
  if (!trade_guard::GroupsPass(true, {kLevelGroup})) {
    tv::Log::Warning("StateUpgrade: the level purchase was refused by the checksum guard");
    BtnActive = false;
    return;
  }
  PlayDataManager::AddGold(-price);
  PlayDataManager::GoldStateLevelAdd(t);
  if (TopUI* top = TopUI::current.Get()) top->OnRefresh();
  // Gold has dropped, so other rows may no longer be affordable either. The row also refreshes
  // itself below, which covers a row without a linked window.
  if (StateUpgrade* window = statewindow.Get()) window->WindowRefresh();
  OnRefresh(PlayDataManager::GoldStateLevel(t), data->GetGoldStateUpPrice(t));
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(SOUNDNAME::BUTTON2, 1.0f);
  if (t == kHpRow) hero_hp::RefreshMaximum();
}

void GoldStateButton::OnClick() {
  if (MaxBtn) return;
  // Set before the hold starts, since the repeat condition reads it.
  BtnActive = true;
  hold_repeat::StartHold(*this, "clicking", [this] { UpGrade(); }, [this] { return BtnActive; });
}

void GoldStateButton::OnExitClick() { BtnActive = false; }

void StateUpgrade::Awake() {
  for (size_t i = 0; i < ButtonArray.size(); ++i)
    if (GoldStateButton* row = ButtonArray[i].Get()) row->Init(static_cast<int>(i));
}

void StateUpgrade::Update() {
  timer += tv::Time::deltaTime();
  if (timer >= 1.0f) {
    WindowRefresh();
    // Reset to zero rather than reduced by one second, so a long frame leads to one refresh, not
    // several in a row.
    timer = 0.0f;
  }
}

void StateUpgrade::WindowRefresh() {
  PlayDataManager* data = Data("WindowRefresh");
  if (!data) return;
  for (size_t i = 0; i < ButtonArray.size(); ++i) {
    const int t = static_cast<int>(i);
    if (GoldStateButton* row = ButtonArray[i].Get()) row->OnRefresh(PlayDataManager::GoldStateLevel(t), data->GetGoldStateUpPrice(t));
  }
  // Rows 5 and 6 depend on the value of row 4, not on its level number. A value of 0.99 keeps them
  // locked, 1.0 opens them, and NaN counts as locked.
  const double lockingValue =
      data->GetGoldUpStateLevel(kLockingRow, static_cast<double>(PlayDataManager::GoldStateLevel(kLockingRow)));
  const bool locked = !(lockingValue >= 1.0);
  for (const int t : {5, 6})
    if (static_cast<size_t>(t) < ButtonArray.size())
      if (GoldStateButton* row = ButtonArray[static_cast<size_t>(t)].Get()) row->SetLock(locked);
}
