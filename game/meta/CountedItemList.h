#pragma once
// The list of the skill and pet screens: one slot per entry, built once when the list is made
// and redrawn in place (with the equipped marks) each time it is shown.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/meta/CountedItemSlot.h"

class CountedItemList : public tv::Component {
 public:
  tv::Handle<tv::GameObject> ContantsList;  // parent of the slots
  std::string SlotPrefab;                   // the slot template
  std::vector<tv::Handle<CountedItemSlot>> SKillslotlist;  // position p: the slot of index p

  void Awake() override;
  void OnEnable() override { OnRefresh(); }

  // Redraws every slot with its equipped mark, then puts the screen's panel away.
  virtual void OnRefresh() = 0;
  void Refresh();
  void SlotRefresh(int index);
  tv::Transform* GetFirstEquipitemslotlist() const;

 protected:
  virtual int EntryCount() const = 0;
  // The entries held by the equip slots (empty slots left out).
  virtual std::vector<int> EquippedEntries() const = 0;
};
