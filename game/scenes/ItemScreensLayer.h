#pragma once
// The layout of the item screens inside their lobby windows: the equipment screen with its
// three type tabs and the costume tab, the skill screen, and the pet screen with its pet-equip
// window, and the binding of their buttons to the screens' operations.
#include "engine/core/GameObject.h"

class CostumeManager;
class EquipItemInfo;
class EquipList;
class PetEquipList;
class PetItemInfo;
class PetList;
class SkillItemInfo;
class SkillList;

namespace item_screens {

struct EquipmentScreen {
  EquipList* list;
  EquipItemInfo* info;
  CostumeManager* costumes;
};
EquipmentScreen BuildEquipmentScreen(tv::GameObject* window);

struct SkillScreen {
  SkillList* list;
  SkillItemInfo* info;
};
SkillScreen BuildSkillScreen(tv::GameObject* window);

struct PetScreen {
  PetList* list;
  PetItemInfo* info;
  PetEquipList* slots;
};
// `canvas` holds the pet slots' keeper, which is alive from the start so that the equipped
// pets appear on the stage at once; the rest lies in `window`.
PetScreen BuildPetScreen(tv::GameObject* window, tv::GameObject* canvas);

}  // namespace item_screens
