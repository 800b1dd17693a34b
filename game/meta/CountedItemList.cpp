/*
 * Builds the slots from a template and redraws them in place, while derived lists supply the entry
 * count and the equipped entries. Awake has to run before the redraws have anything to work on. A
 * slot's position in SKillslotlist doubles as its entry index, and each method here relies on
 * that.
 */
#include "game/meta/CountedItemList.h"

#include <algorithm>

#include "engine/core/Templates.h"

void CountedItemList::Awake() {
  SKillslotlist.clear();
  tv::GameObject* parent = ContantsList.Get();
  if (!parent) return;
  // Walks a copy of the child list, so destroying children cannot disturb the loop.
  for (tv::GameObject* child : std::vector<tv::GameObject*>(parent->children())) tv::Destroy(child);
  for (int index = 0; index < EntryCount(); ++index) {
    tv::GameObject* object = tv::Templates::Instantiate(SlotPrefab, tv::Vector3::zero(), tv::Quaternion::identity(), parent);
    CountedItemSlot* slot = object ? object->GetComponent<CountedItemSlot>() : nullptr;
    // Stopping here rather than skipping keeps positions and indices equal in the slots already
    // built.
    if (!slot) return;  // the template is missing or carries no slot (logged by Instantiate)
    slot->OnRefresh(index);
    SKillslotlist.push_back(slot->handle<CountedItemSlot>());
  }
}

void CountedItemList::Refresh() {
  const std::vector<int> equipped = EquippedEntries();
  for (size_t position = 0; position < SKillslotlist.size(); ++position) {
    CountedItemSlot* slot = SKillslotlist[position].Get();
    if (!slot) continue;
    slot->OnRefresh(static_cast<int>(position));
    // The mark is cleared first because slots are reused and may still carry it from an earlier
    // draw.
    slot->SetEquip(false);
    if (std::find(equipped.begin(), equipped.end(), static_cast<int>(position)) != equipped.end()) slot->SetEquip(true);
  }
}

void CountedItemList::SlotRefresh(int index) {
  if (index < 0 || index >= static_cast<int>(SKillslotlist.size())) return;
  if (CountedItemSlot* slot = SKillslotlist[static_cast<size_t>(index)].Get()) slot->NextRefresh();
}

tv::Transform* CountedItemList::GetFirstEquipitemslotlist() const {
  if (SKillslotlist.empty()) return nullptr;
  CountedItemSlot* first = SKillslotlist.front().Get();
  return first ? &first->transform() : nullptr;
}
