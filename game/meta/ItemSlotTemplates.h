#pragma once
// The slot templates of the equipment, skill and pet lists: a grade frame (the slot's face and
// its button), the icon, the grade letter, the level, the count gauge with its text, the hidden
// "Focus" highlight and "EQICON" equipped mark, and for equipment the four hidden star marks.
namespace item_slot_templates {
inline constexpr const char* kEquipSlot = "UI/EquipItemSlot";
inline constexpr const char* kSkillSlot = "UI/SkillItemSlot";
inline constexpr const char* kPetSlot = "UI/PetItemSlot";
}  // namespace item_slot_templates

// Registers the three templates unless they are registered already.
void EnsureItemSlotTemplates();

class EquipItemStar;
namespace tv {
class GameObject;
struct Vector2;
}  // namespace tv

// A row of four hidden star marks ("Star0".."Star3") under parent, as the equipment slots and
// the reveal cards show them.
EquipItemStar* AddStarRow(tv::GameObject& parent, tv::Vector2 position);
