/*
 * Turns pointer presses into events, updating pressed_ before the listeners run so that one
 * repeating the same call has no effect.
 */
#include "engine/ui/Button.h"

namespace tv {

void Button::PressDown() {
  if (!IsInteractable() || pressed_) return;
  pressed_ = true;
  onPressDown.Invoke();
}

void Button::PressUp(bool overButton) {
  if (!pressed_) return;
  pressed_ = false;
  onPressUp.Invoke();
  if (overButton && IsInteractable()) onClick.Invoke();
}

}  // namespace tv
