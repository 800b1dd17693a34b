#pragma once
// The least of the skill screen that the skill pad needs: the detail panel of one skill (whose
// equip button opens the pad's change mode) and the list that marks the equipped skills. The
// skill screen proper replaces these.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"

class SkillList : public tv::Component {
 public:
  // The skill index of each slot of the list, and whether that skill sits on the pad.
  std::vector<int> SlotSkills;
  std::vector<bool> Equipped;

  // Marks each slot as equipped when one of the four pad slots ("EQSkill" 0 to 3) holds its
  // skill, every other slot as not equipped, then closes the detail panel when it exists.
  void OnRefresh();
};

class SkillItemInfo : public tv::Component {
 public:
  static inline tv::Current<SkillItemInfo> current;

  tv::Handle<SkillList> itemlist;
  int SkillIndex = -1;  // the skill the panel shows

  void Awake() override;

  // The panel's equip button: the pad opens in change mode with this panel's skill.
  void OnEquipClick();
  void Close();
};
