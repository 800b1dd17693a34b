#pragma once
// The skill screen: the list of the 20 skills and the detail panel of the skill last pressed.
// The panel upgrades a skill with spare copies and skill books, and equips it by opening the
// skill pad's change mode; the pad slot the player then taps takes the skill and refreshes this
// list (which closes the panel).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/meta/CountedItemList.h"
#include "game/meta/CountedItemSlot.h"

class SkillList : public CountedItemList {
 public:
  // Marks the skills held by the four pad slots ("EQSkill" 0 to 3), then closes the skill panel.
  void OnRefresh() override;
  // The list's equip and combine presses: both are the skill info panel's, so the list has
  // nothing to do.
  void OnEquip() {}
  void OnComb() {}

 protected:
  int EntryCount() const override;
  std::vector<int> EquippedEntries() const override;
};

class SkillItemInfo : public tv::Component {
 public:
  static inline tv::Current<SkillItemInfo> current;

  tv::Handle<tv::GameObject> PrintWindow;
  tv::Handle<SkillItemSlot> ItemSlot;
  tv::Handle<tv::Text> EquipStateText;     // the skill's action parameters
  tv::Handle<tv::Text> EquipStateNumText;
  tv::Handle<tv::Text> BaseStateText;      // the owned effect
  tv::Handle<tv::Text> BaseStateNumText;
  tv::Handle<tv::GameObject> OptionBtn;    // shown only for an owned skill
  int currentItemIndex = 0;
  tv::Handle<SkillList> itemlist;
  tv::Handle<CountedItemSlot> SelectSlot;
  tv::Handle<tv::Text> RevampPriceText;
  tv::Handle<tv::Button> RevampBtn;
  tv::Handle<tv::Text> SkillPointText;     // skill books held

  void Awake() override;
  void OnEnable() override { WindowActive(false); }

  void OnRefresh(int index);
  void OnUpgradeClick();
  void OnEquip();
  void WindowActive(bool isactive);
  void SetSelectSlot(CountedItemSlot* slot);
  void RevampRefresh();
  void OnSkillItemAllRefresh();
  tv::Transform* GetEquipTransform() const;
};
