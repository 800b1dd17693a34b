/*
 * Builds the slot templates from code. EnsureItemSlotTemplates pairs each template path with a
 * builder; the builder adds its slot component to the root it is given, and BuildSlotParts then
 * creates the child objects and stores handles to them in that component's fields. Equipment slots
 * get a star row on top of this, through AddStarRow, which code outside can also call for a parent
 * of its own.
 */
#include "game/meta/ItemSlotTemplates.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/meta/CountedItemSlot.h"
#include "game/meta/EquipItemSlot.h"

namespace {

constexpr float kSlotSize = 96.0f;

tv::GameObject* Part(const char* name, tv::GameObject& parent, tv::Vector2 position, tv::Vector2 size, bool active = true) {
  tv::GameObject* object = tv::GameObject::Create(name, &parent);
  object->AddComponent<tv::RectTransform>(size)->SetAnchoredPosition(position);
  if (!active) object->SetActive(false);
  return object;
}

tv::Text* TextPart(const char* name, tv::GameObject& parent, tv::Vector2 position, float fontSize) {
  auto* text = Part(name, parent, position, {kSlotSize, 24.0f})->AddComponent<tv::Text>();
  text->fontSize = fontSize;
  return text;
}

// The parts every slot has, wired into `slot`; the root's button presses the slot.
template <class Slot>
void BuildSlotParts(tv::GameObject& root, Slot* slot) {
  root.AddComponent<tv::RectTransform>(tv::Vector2{kSlotSize, kSlotSize});
  slot->BackImage = root.AddComponent<tv::Image>()->template handle<tv::Image>();
  auto* button = root.AddComponent<tv::Button>();
  // The listener holds a handle, not the raw pointer, so a press after the slot component is gone
  // does nothing.
  button->onClick.AddListener([handle = slot->template handle<Slot>()] {
    if (Slot* s = handle.Get()) s->OnClick();
  });
  slot->ItemImage = Part("ItemImage", root, {0.0f, 6.0f}, {72.0f, 72.0f})->AddComponent<tv::Image>()->template handle<tv::Image>();
  slot->GradeText = TextPart("GradeText", root, {-30.0f, 36.0f}, 16.0f)->template handle<tv::Text>();
  slot->ItemLevelText = TextPart("ItemLevelText", root, {20.0f, 36.0f}, 14.0f)->template handle<tv::Text>();
  tv::GameObject* gauge = Part("ItemCountSlider", root, {0.0f, -38.0f}, {88.0f, 14.0f});
  auto* slider = gauge->AddComponent<tv::Slider>();
  // The gauge only displays a count; the player must not be able to drag it.
  slider->interactable = false;
  slider->SetMaxValue(5.0f);
  slider->SetValue(0.0f);
  slot->ItemCountSlider = slider->template handle<tv::Slider>();
  // Parented to the gauge, not the root, so hiding the gauge hides its text too.
  slot->ItemCountText = TextPart("ItemCountText", *gauge, {0.0f, 0.0f}, 12.0f)->template handle<tv::Text>();
  // No slot field keeps these two marks, so they can only be reached by child name; renaming one
  // breaks such a lookup.
  Part("Focus", root, {0.0f, 0.0f}, {kSlotSize, kSlotSize}, false)->AddComponent<tv::Image>();
  Part("EQICON", root, {32.0f, -20.0f}, {24.0f, 24.0f}, false)->AddComponent<tv::Image>();
}

void BuildEquipSlot(tv::GameObject& root) {
  auto* slot = root.AddComponent<EquipItemSlot>();
  BuildSlotParts(root, slot);
  slot->StarSc = AddStarRow(root, {0.0f, -22.0f})->handle<EquipItemStar>();
}

// Slot must have the handle fields that BuildSlotParts fills, and an OnClick.
template <class Slot>
void BuildCountedSlot(tv::GameObject& root) {
  BuildSlotParts(root, root.AddComponent<Slot>());
}

}  // namespace

EquipItemStar* AddStarRow(tv::GameObject& parent, tv::Vector2 position) {
  tv::GameObject* starRow = Part("StarSc", parent, position, {80.0f, 16.0f});
  auto* stars = starRow->AddComponent<EquipItemStar>();
  for (int star = 0; star < 4; ++star) {
    const std::string name = "Star" + std::to_string(star);
    // Centres fall at x = -27, -9, 9 and 27, symmetric about the row's middle, leaving 2 units
    // between the 16-wide marks.
    tv::GameObject* mark = Part(name.c_str(), *starRow, {-27.0f + 18.0f * static_cast<float>(star), 0.0f}, {16.0f, 16.0f}, false);
    mark->AddComponent<tv::Image>();
    // Pushed in creation order, so entry i of StarArray is "Star" followed by i.
    stars->StarArray.push_back(mark->handle());
  }
  return stars;
}

void EnsureItemSlotTemplates() {
  using namespace item_slot_templates;
  // Each path is tested separately, so repeated calls are harmless and a template already
  // registered under a path is kept.
  if (!tv::Templates::Has(kEquipSlot)) tv::Templates::Register(kEquipSlot, BuildEquipSlot);
  if (!tv::Templates::Has(kSkillSlot)) tv::Templates::Register(kSkillSlot, BuildCountedSlot<SkillItemSlot>);
  if (!tv::Templates::Has(kPetSlot)) tv::Templates::Register(kPetSlot, BuildCountedSlot<PetItemSlot>);
}
