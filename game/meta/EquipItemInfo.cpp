/*
 * Shows the selected equipment item and carries out upgrading, combining and equipping. A slot's
 * click calls OnRefresh, which stores the type and index that the later actions work on, and then
 * SetSelectSlot, which moves the focus. Upgrade and combine check their conditions again, pass the
 * checksum guard, change the saved data and then redraw both the list slot and the panel. The
 * panel's window is opened by OnRefresh and closed when the component is enabled.
 */
#include "game/meta/EquipItemInfo.h"

#include <string>

#include "base/Log.h"
#include "game/battle/Playermovement.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/EquipItemSlot.h"
#include "game/meta/EquipList.h"
#include "game/meta/HoldRepeat.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PlayDataStore.h"

using row_look::SetText;

namespace {

constexpr int kEnhancedMsg = 1135;
constexpr int kEnhanceAchievement = 5;
constexpr const char* kCombineHold = "clicking";

void Sound(SOUNDNAME name) {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(name, 1.0f);
}

void Show(const tv::Handle<tv::GameObject>& object, bool active) {
  if (tv::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void EquipItemInfo::Awake() {
  current.Claim(this, "Not Single EquipItemInfo");
  RevampRefresh();
}

void EquipItemInfo::OnRefresh(int type, int index) {
  currentItemType = type;
  currentItemIndex = index;
  const int count = PlayDataManager::GetEquipItem(type, index);
  // A count of zero still shows the options; a negative count hides them.
  Show(OptionBtn, count >= 0);
  const int level = PlayDataManager::GetEquipItemLevel(type, index);
  if (EquipItemSlot* slot = ItemSlot.Get()) slot->OnRefresh(type, index);

  PlayDataManager* data = PlayDataManager::current.Get();
  GameDataManager* rules = GameDataManager::current.Get();
  // By this point the stored item and the large slot have already changed, but the effect texts
  // have not. The window is not opened on this path.
  if (!data || !rules) {
    tv::Log::Error("EquipItemInfo: no PlayDataManager or GameDataManager to show the item");
    return;
  }
  EquipItemData worn;
  EquipItemData owned;
  // The last argument selects the effects: true for those while equipped, false for those from
  // owning the item.
  rules->HaveEquipData(worn, type, index, level, true);
  rules->HaveEquipData(owned, type, index, level, false);
  const EquipItemDataPrint wornPrint = rules->EquipDataPrint(worn);
  const EquipItemDataPrint ownedPrint = rules->EquipDataPrint(owned);
  SetText(EquipStateText, wornPrint.Main);
  SetText(EquipStateNumText, wornPrint.Data);
  SetText(BaseStateText, ownedPrint.Main);
  SetText(BaseStateNumText, ownedPrint.Data);

  const double price = rules->GetEquipItemUpgradePrice(level);
  SetText(RevampPriceText, "x" + data->fDoubleToStringNumber(price));
  if (tv::Button* upgrade = RevampBtn.Get()) upgrade->interactable = price <= PlayDataManager::GetRevamp();
  // The same two conditions that CombClick tests, written as "more than CombCount - 1", which for
  // whole numbers means at least CombCount.
  SetButtonActive(index < PlayDataManager::EquipMaxCount && count > PlayDataManager::CombCount - 1);
  RevampRefresh();
  Show(PrintWindow, true);
}

// Repeats the level, price and balance tests, so a click does not depend on how the button was
// last drawn. The price is read before the level goes up, because it depends on the level being
// left.
void EquipItemInfo::OnUpgradeClick() {
  const int type = currentItemType;
  const int index = currentItemIndex;
  const int level = PlayDataManager::GetEquipItemLevel(type, index);
  if (level >= PlayDataManager::EquipMaxLevel) return;
  GameDataManager* rules = GameDataManager::current.Get();
  if (!rules) return;
  const double price = rules->GetEquipItemUpgradePrice(level);
  if (price > PlayDataManager::GetRevamp()) return;
  // The level (the type's group) and the stones (the double group) are checked together first,
  // so that a refused level never costs its stones.
  if (!trade_guard::GroupsPass(true, {PlayDataStore::EquipGroup(type)})) {
    tv::Log::Warning("EquipItemInfo: the upgrade was refused by the checksum guard");
    return;
  }
  PlayDataManager::AddEquipItemLevel(type, index);
  PlayDataManager::AddRevamp(-price);
  if (EquipItemSlot* selected = SelectSlot.Get()) selected->NextRefresh();
  OnRefresh(type, index);
  // Runs after the level has been stored, so the refresh works from the new level.
  if (PlayDataManager* data = PlayDataManager::current.Get()) data->BaseEquipItemStateRefresh();
  if (SystemMsgMgr* toasts = SystemMsgMgr::current.Get())
    toasts->AddMsg(LanguageMgr::current ? LanguageMgr::current->GetMsg(kEnhancedMsg) : std::string());
  PlayDataManager::AddAchievements(kEnhanceAchievement);
  Sound(SOUNDNAME::POP);
}

// One combine step of a hold. Too few copies or an index at the limit clears BtnActive and so ends
// the hold. The result has index + 1, so the last index that can be combined is EquipMaxCount - 1,
// which yields EquipMaxCount.
void EquipItemInfo::CombClick() {
  const int type = currentItemType;
  const int index = currentItemIndex;
  if (PlayDataManager::GetEquipItem(type, index) < PlayDataManager::CombCount ||
      index >= PlayDataManager::EquipMaxCount) {
    BtnActive = false;
    return;
  }
  // Both counts are in the type's group; a refusal ends the hold rather than repeating it.
  if (!trade_guard::GroupsPass(false, {PlayDataStore::EquipGroup(type)})) {
    tv::Log::Warning("EquipItemInfo: the combine was refused by the checksum guard");
    BtnActive = false;
    return;
  }
  PlayDataManager::CombEquipItem(type, index);
  PlayDataManager::AddEquipItem(type, index + 1);
  if (EquipItemSlot* selected = SelectSlot.Get()) selected->NextRefresh();
  if (EquipList* list = itemlist.Get()) list->SlotRefresh(index);
  // Redraws the remaining count and the button's tint, so the panel stays current between the
  // steps of a hold.
  OnRefresh(type, index);
  Sound(SOUNDNAME::BUTTON2);
}

void EquipItemInfo::OnCombClick() {
  if (currentItemIndex >= PlayDataManager::EquipMaxCount) return;
  // Must be true before the hold starts, because the condition passed below reads it.
  BtnActive = true;
  // The hold also ends when the panel is put away: its hidden button never sees the release.
  hold_repeat::StartHold(*this, kCombineHold, [this] { CombClick(); }, [this] {
    const tv::GameObject* window = PrintWindow.Get();
    return BtnActive && window && window->activeInHierarchy();
  });
}

// Tints the button without blocking it; CombClick does the actual refusing.
void EquipItemInfo::SetButtonActive(bool isActive) {
  if (tv::Image* face = CombBtn.Get()) face->color = isActive ? tv::Color::white() : row_look::kDimmed;
}

// Hides the window directly and leaves BtnActive alone. A hold still running stops because its
// condition also requires the window to be active.
void EquipItemInfo::OnEquip() {
  if (PlayDataManager* data = PlayDataManager::current.Get()) data->SetEquipSlot(currentItemType, currentItemIndex);
  if (Playermovement* hero = Playermovement::current.Get()) hero->ItemEquip();
  Show(PrintWindow, false);
  Sound(SOUNDNAME::BUTTON1);
}

void EquipItemInfo::InfoClose() {
  WindowActive(false);
  Sound(SOUNDNAME::BUTTON1);
}

void EquipItemInfo::WindowActive(bool isactive) {
  // Closing also ends a hold, while opening leaves the flag as it is.
  if (!isactive) BtnActive = false;
  Show(PrintWindow, isactive);
}

// Focus is removed from the old slot before it is given to the new one, so pressing the same slot
// twice leaves it focused. Passing null clears the selection.
void EquipItemInfo::SetSelectSlot(EquipItemSlot* slot) {
  if (EquipItemSlot* previous = SelectSlot.Get()) previous->SetFocus(false);
  SelectSlot = slot ? slot->handle<EquipItemSlot>() : tv::Handle<EquipItemSlot>();
  if (slot) slot->SetFocus(true);
  Sound(SOUNDNAME::BUTTON1);
}

void EquipItemInfo::RevampRefresh() {
  if (PlayDataManager* data = PlayDataManager::current.Get()) SetText(HaveRevampText, data->GetRevampText());
}

tv::Transform* EquipItemInfo::GetEquipTransform() const {
  EquipList* list = itemlist.Get();
  return list ? list->GetFirstEquipitemslotlist() : nullptr;
}
