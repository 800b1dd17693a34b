#pragma once
// The equipment screen's list: tabs 0 to 2 show the 28 items of one equipment type, tab 3 the
// costume panel in place of the list. Every tab change and every equip rebuilds the 28 slots.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

class EquipItemSlot;

class EquipList : public tv::Component {
 public:
  static constexpr int kCostumeTab = 3;

  tv::Handle<tv::GameObject> ContantsList;  // parent of the slots
  std::string SlotPrefab;                   // the slot template
  int currenttype = -1;
  std::vector<tv::Handle<tv::GameObject>> ItemSkinActive;  // 0 the list panel, 1 the costume panel
  std::vector<tv::Handle<EquipItemSlot>> Equipitemslotlist;  // position p: the slot of index p + 1

  // The first show opens tab 0; each later show reopens the tab last shown (the costume tab too).
  void OnEnable() override { OnRefresh(currenttype < 0 ? 0 : currenttype); }

  void OnRefresh(int type);
  void Refresh(int type);
  void SlotRefresh(int index);
  void OnEquip();
  // The list's combine press: combining is the info panel's, so the list has nothing to do.
  void OnComb() {}
  tv::Transform* GetFirstEquipitemslotlist() const;
};
