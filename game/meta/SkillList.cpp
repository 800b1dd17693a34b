/*
 * Runs the skill list and its detail panel over values stored in PlayDataManager. The list
 * supplies its entry count and the equipped skills; the panel loads one skill by index, remembers
 * it in currentItemIndex, and its upgrade and equip presses act on that index. An upgrade checks
 * everything first, then writes copies, level and books, and last redraws the selected slot, the
 * panel and the list entry from the stored values.
 */
#include "game/meta/SkillList.h"

#include <string>

#include "base/Log.h"
#include "game/battle/SkillPadGroup.h"
#include "game/meta/RowLook.h"
#include "game/meta/TradeGuard.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"

using row_look::SetText;

namespace {

constexpr int kSkillGroup = 5;
constexpr int kSkillAchievement = 11;

void Sound(SOUNDNAME name) {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(name, 1.0f);
}

}  // namespace

int SkillList::EntryCount() const { return PlayDataManager::SkillMaxCount; }

std::vector<int> SkillList::EquippedEntries() const {
  std::vector<int> equipped;
  // An empty pad slot holds -1 and is left out, so the result can be shorter than kSlotCount:
  // slots 4, -1, 7, -1 give {4, 7}.
  for (int slot = 0; slot < SkillPadGroup::kSlotCount; ++slot)
    if (const int skill = PlayDataManager::GetEquipSkill(slot); skill != -1) equipped.push_back(skill);
  return equipped;
}

void SkillList::OnRefresh() {
  Refresh();
  if (SkillItemInfo* panel = SkillItemInfo::current.Get()) panel->WindowActive(false);
}

void SkillItemInfo::Awake() {
  current.Claim(this, "Not Single SkillItemInfo");
  RevampRefresh();
}

void SkillItemInfo::OnRefresh(int index) {
  // Stored before anything else because the upgrade and equip presses read it. If a manager is
  // missing below, the slot and option button have already changed but the window is not opened.
  currentItemIndex = index;
  const int count = PlayDataManager::GetSkillItem(index);
  if (tv::GameObject* options = OptionBtn.Get()) options->SetActive(count >= 0);
  const int level = PlayDataManager::GetSkillLvItem(index);
  if (SkillItemSlot* slot = ItemSlot.Get()) slot->OnRefresh(index);

  PlayDataManager* data = PlayDataManager::current.Get();
  GameDataManager* rules = GameDataManager::current.Get();
  if (!data || !rules) {
    tv::Log::Error("SkillItemInfo: no PlayDataManager or GameDataManager to show the skill");
    return;
  }
  EquipItemData owned;
  SkillUsingData action;
  rules->HaveEquipSKillData(owned, action, index, level);
  SetText(EquipStateText, action.GetMainText());
  SetText(EquipStateNumText, action.GetSubText());
  const EquipItemDataPrint print = rules->EquipDataPrint(owned);
  SetText(BaseStateText, print.Main);
  SetText(BaseStateNumText, print.Data);

  const double price = rules->GetEquipItemUpgradePrice(level);
  SetText(RevampPriceText, "x" + data->fDoubleToStringNumber(price));
  // The current level is also the number of copies the next level costs: at level 3 the button
  // needs at least 3 copies as well as enough books.
  if (tv::Button* upgrade = RevampBtn.Get())
    upgrade->interactable = count >= level && price <= PlayDataManager::GetSkillPoint();
  RevampRefresh();
  if (tv::GameObject* window = PrintWindow.Get()) window->SetActive(true);
}

void SkillItemInfo::OnUpgradeClick() {
  const int index = currentItemIndex;
  const int level = PlayDataManager::GetSkillLvItem(index);
  if (level >= PlayDataManager::EquipMaxLevel) return;
  GameDataManager* rules = GameDataManager::current.Get();
  if (!rules) return;
  // The button shows the state of the last refresh, so the conditions are tested again on the
  // stored values. The price has to be read here, before the level rises, since it depends on the
  // level.
  const double price = rules->GetEquipItemUpgradePrice(level);
  if (PlayDataManager::GetSkillItem(index) < level || price > PlayDataManager::GetSkillPoint()) return;
  // Copies and level (group 5) and the books (the double group) are checked together first, so
  // that no copy or book is spent on a refused level.
  if (!trade_guard::GroupsPass(true, {kSkillGroup})) {
    tv::Log::Warning("SkillItemInfo: the upgrade was refused by the checksum guard");
    return;
  }
  PlayDataManager::DownSkillItem(index, level);
  PlayDataManager::AddSkillLvItem(index);
  PlayDataManager::AddSkillPoint(-price);
  if (CountedItemSlot* selected = SelectSlot.Get()) selected->NextRefresh();
  // Reads the raised level back, so the panel shows the next price and decides again whether the
  // button can be pressed.
  OnRefresh(index);
  if (SkillList* list = itemlist.Get()) list->SlotRefresh(index);
  if (PlayDataManager* data = PlayDataManager::current.Get()) data->BaseEquipItemStateRefresh();
  PlayDataManager::AddAchievements(kSkillAchievement);
  Sound(SOUNDNAME::POP);
}

void SkillItemInfo::OnEquip() {
  if (SkillPadGroup* pad = SkillPadGroup::current.Get()) pad->OnEquipFirstClick(currentItemIndex);
  else tv::Log::Warning("SkillItemInfo: no skill pad to equip on");
  Sound(SOUNDNAME::BUTTON1);
}

void SkillItemInfo::WindowActive(bool isactive) {
  if (tv::GameObject* window = PrintWindow.Get()) window->SetActive(isactive);
}

void SkillItemInfo::SetSelectSlot(CountedItemSlot* slot) {
  // Unfocusing comes first so that passing the slot already selected leaves it focused. Null just
  // clears the selection.
  if (CountedItemSlot* previous = SelectSlot.Get()) previous->SetFocus(false);
  SelectSlot = slot ? slot->handle<CountedItemSlot>() : tv::Handle<CountedItemSlot>();
  if (slot) slot->SetFocus(true);
}

void SkillItemInfo::RevampRefresh() {
  if (PlayDataManager* data = PlayDataManager::current.Get()) SetText(SkillPointText, data->GetSkillPointText());
}

void SkillItemInfo::OnSkillItemAllRefresh() {
  if (SkillList* list = itemlist.Get()) list->OnRefresh();
}

tv::Transform* SkillItemInfo::GetEquipTransform() const {
  // Null when no list is linked, so callers must check the result.
  SkillList* list = itemlist.Get();
  return list ? list->GetFirstEquipitemslotlist() : nullptr;
}
