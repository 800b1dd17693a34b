/*
 * Switches between the list panel and the costume panel, and fills the list with slots. OnRefresh
 * picks the panel, and for an equipment type Refresh then destroys the old slot objects and makes
 * one for each index from 1 to EquipMaxCount. The handles kept in Equipitemslotlist let later
 * calls redraw a single slot or find the first one without a rebuild.
 */
#include "game/meta/EquipList.h"

#include "engine/core/Templates.h"
#include "game/meta/EquipItemInfo.h"
#include "game/meta/EquipItemSlot.h"
#include "game/state/PlayDataManager.h"

namespace {

void ShowPanel(const std::vector<tv::Handle<tv::GameObject>>& panels, size_t entry, bool active) {
  if (entry < panels.size())
    if (tv::GameObject* panel = panels[entry].Get()) panel->SetActive(active);
}

}  // namespace

void EquipList::OnRefresh(int type) {
  if (type == kCostumeTab) {
    ShowPanel(ItemSkinActive, 0, false);
    ShowPanel(ItemSkinActive, 1, true);
    currenttype = kCostumeTab;
    if (EquipItemInfo* panel = EquipItemInfo::current.Get()) panel->InfoClose();
    return;
  }
  ShowPanel(ItemSkinActive, 0, true);
  ShowPanel(ItemSkinActive, 1, false);
  Refresh(type);
  if (EquipItemInfo* panel = EquipItemInfo::current.Get()) panel->WindowActive(false);
}

void EquipList::Refresh(int type) {
  currenttype = type;
  const int equipped = PlayDataManager::GetEquipSlot(type);
  // Emptied before the parent is looked up, so a missing parent leaves an empty list instead of
  // handles to old slots.
  Equipitemslotlist.clear();
  tv::GameObject* parent = ContantsList.Get();
  if (!parent) return;
  // Walks a copy of the child list, so the loop holds even if Destroy changes the parent's own
  // list.
  for (tv::GameObject* child : std::vector<tv::GameObject*>(parent->children())) tv::Destroy(child);
  for (int index = 1; index <= PlayDataManager::EquipMaxCount; ++index) {
    tv::GameObject* object = tv::Templates::Instantiate(SlotPrefab, tv::Vector3::zero(), tv::Quaternion::identity(), parent);
    EquipItemSlot* slot = object ? object->GetComponent<EquipItemSlot>() : nullptr;
    if (!slot) return;  // the template is missing or carries no slot (logged by Instantiate)
    slot->OnRefresh(type, index);
    Equipitemslotlist.push_back(slot->handle<EquipItemSlot>());
    if (index == equipped) slot->SetEquip();
  }
}

// Takes a position, not an item index: 4 redraws the slot of item 5.
void EquipList::SlotRefresh(int index) {
  if (index < 0 || index >= static_cast<int>(Equipitemslotlist.size())) return;
  if (EquipItemSlot* slot = Equipitemslotlist[static_cast<size_t>(index)].Get()) slot->NextRefresh();
}

void EquipList::OnEquip() {
  // The panel goes first, because Refresh reads the equipped index again and marks that slot.
  if (EquipItemInfo* panel = EquipItemInfo::current.Get()) panel->OnEquip();
  Refresh(currenttype);
}

tv::Transform* EquipList::GetFirstEquipitemslotlist() const {
  if (Equipitemslotlist.empty()) return nullptr;
  EquipItemSlot* first = Equipitemslotlist.front().Get();
  return first ? &first->transform() : nullptr;
}
