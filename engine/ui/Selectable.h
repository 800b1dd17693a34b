#pragma once
// The common part of every control the player can operate: it reacts only while it is
// interactable and enabled on a shown object.
#include "engine/core/Component.h"

namespace tv {

class Selectable : public Component {
 public:
  bool interactable = true;
  bool IsInteractable() const { return interactable && isActiveAndEnabled() && !IsDestroyed(); }
};

}  // namespace tv
