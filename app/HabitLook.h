#pragma once
// What the player's habits read off the screen, shared by them: names of shown objects, whether a
// control is in reach, and the tutorial pointers lying on controls.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"

namespace tolvarin::habit_look {

inline constexpr std::string_view kPointer = "QuestClicker";

inline bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Whether a person would press `control` now: it is shown and interactable, and a press on it
// would land there, not on a lock or a window drawn over it.
inline bool InReach(const tv::Selectable& control) { return control.IsInteractable() && tv::Input::PressLands(control); }

// A shown button in reach by name, under a parent named `parent` when one is given.
inline tv::Button* Pressable(std::string_view name, std::string_view parent = {}) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject& object = button->gameObject();
    if (object.name != name || !InReach(*button)) continue;
    if (!parent.empty() && !(object.parent() && object.parent()->name == parent)) continue;
    return button;
  }
  return nullptr;
}

// The pointer lying on `control`, whether or not it shows; nullptr when there is none.
inline tv::Button* PointerOn(const tv::GameObject& control) {
  for (tv::GameObject* child : control.children())
    if (child->name == kPointer && !child->IsDestroyed())
      if (tv::Button* pointer = child->GetComponent<tv::Button>()) return pointer;
  return nullptr;
}

}  // namespace tolvarin::habit_look
