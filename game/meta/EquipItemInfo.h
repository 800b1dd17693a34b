#pragma once
// The equipment screen's info panel: the item last pressed with its equipped and owned effects,
// and the actions on it: upgrade with enhancement stones (one step a press), combine five spare
// copies into one of the next index (held to repeat), and equip.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class EquipItemSlot;
class EquipList;

class EquipItemInfo : public tv::Component {
 public:
  static inline tv::Current<EquipItemInfo> current;

  tv::Handle<tv::GameObject> PrintWindow;
  tv::Handle<EquipItemSlot> ItemSlot;
  tv::Handle<tv::Text> EquipStateText;
  tv::Handle<tv::Text> EquipStateNumText;
  tv::Handle<tv::Text> BaseStateText;
  tv::Handle<tv::Text> BaseStateNumText;
  tv::Handle<tv::GameObject> OptionBtn;  // shown only for an owned item
  int currentItemType = 0;
  int currentItemIndex = 0;
  tv::Handle<EquipList> itemlist;
  bool BtnActive = false;  // the combine button is held
  tv::Handle<EquipItemSlot> SelectSlot;
  tv::Handle<tv::Text> RevampPriceText;
  tv::Handle<tv::Button> RevampBtn;
  tv::Handle<tv::Image> CombBtn;
  tv::Handle<tv::Text> HaveRevampText;

  void Awake() override;
  void OnEnable() override { InfoClose(); }
  // A hold never outlives its window: a hidden panel cannot see the release.
  void OnDisable() override { BtnActive = false; }

  void OnRefresh(int type, int index);
  void OnUpgradeClick();
  void OnCombClick();
  void OnCombExitClick() { BtnActive = false; }
  void CombClick();
  void SetButtonActive(bool isActive);
  void OnEquip();
  void InfoClose();
  void WindowActive(bool isactive);
  void SetSelectSlot(EquipItemSlot* slot);
  void RevampRefresh();
  tv::Transform* GetEquipTransform() const;
};
