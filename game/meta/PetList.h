#pragma once
// The pet screen: the list of the 28 pets, the detail panel of the pet last pressed, and the
// pet-equip window with the three pet slots (two of which open at hero levels 60 and 99). A pet
// placed in a slot makes the stage's pets again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/CountedItemList.h"
#include "game/meta/CountedItemSlot.h"

class PetList : public CountedItemList {
 public:
  // Marks the pets held by the three pet slots ("EQPet" 0 to 2), then hides the pet panel.
  void OnRefresh() override;
  // The list's equip and combine presses: both are the pet info panel's, so the list has
  // nothing to do.
  void OnEquip() {}
  void OnComb() {}

 protected:
  int EntryCount() const override;
  std::vector<int> EquippedEntries() const override;
};

// The pet-equip window and the equipped pets shown on the pet screen.
class PetEquipList : public tv::Component {
 public:
  static constexpr int kSlotCount = 3;

  tv::Handle<tv::GameObject> PetEquipWindow;
  std::vector<tv::Handle<tv::Image>> MainPetSlot;   // entry s: pet slot s on the screen
  std::vector<tv::Handle<tv::Image>> EquipPetSlot;  // entry s: pet slot s in the window

  // The equipped pets appear on the stage as soon as this starts.
  void Start() override;

  void PetEquipWindowOpen();
  void OnEquipImageRefresh();
  // Places pet `index` in pet slot `slot`: placed, swapped with the slot that holds it, or
  // taken off when it sits in `slot` already. A slot outside 0..2 is refused (logged).
  void OnEquipClick(int slot, int index);
};

class PetItemInfo : public tv::Component {
 public:
  static inline tv::Current<PetItemInfo> current;

  tv::Handle<tv::GameObject> PrintWindow;
  tv::Handle<PetItemSlot> ItemSlot;
  tv::Handle<tv::Text> EquipStateText;     // the pet's damage line
  tv::Handle<tv::Text> EquipStateNumText;
  tv::Handle<tv::Text> BaseStateText;      // the owned effect
  tv::Handle<tv::Text> BaseStateNumText;
  tv::Handle<tv::GameObject> OptionBtn;    // shown only for an owned pet
  int currentItemIndex = -1;
  tv::Handle<PetList> itemlist;
  tv::Handle<PetEquipList> PetEquiplist;
  tv::Handle<CountedItemSlot> SelectSlot;
  tv::Handle<tv::Text> RevampPriceText;
  tv::Handle<tv::Button> RevampBtn;
  tv::Handle<tv::Text> SkillPointText;     // soul stones held

  void Awake() override;
  void OnEnable() override { WindowActive(false); }

  void OnRefresh(int index);
  void OnUpgradeClick();
  void OnEquip();
  void OnEqipSlotClick(int slotindex);
  void WindowActive(bool isactive);
  void SetSelectSlot(CountedItemSlot* slot);
  void RevampRefresh();
  tv::Transform* GetEquipTransform() const;
};

// The level locks of the two later pet slots, drawn each time the window is shown: entry 0
// opens at hero level 60, entry 1 at 99.
class PetSetlevel : public tv::Component {
 public:
  std::vector<tv::Handle<tv::Button>> ClickBtn;
  std::vector<tv::Handle<tv::GameObject>> LockImage;

  void OnEnable() override;
};
