#pragma once
// A push button. A press that starts on an interactable button sends onPressDown; its release
// sends onPressUp (even when the button stopped being interactable meanwhile, so that a hold
// always ends), then onClick when the button is still interactable. A press on a button that
// is not interactable does nothing at all.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace tv {

class Button : public Selectable {
 public:
  Event<> onClick;
  Event<> onPressDown;
  Event<> onPressUp;

  bool isPressed() const { return pressed_; }

  // The pointer goes down on the button.
  void PressDown();
  // The pointer comes up; `overButton` false when it was dragged off first (no click).
  void PressUp(bool overButton = true);

  void OnDisable() override { pressed_ = false; }  // a hidden button cannot be released later

 private:
  bool pressed_ = false;
};

}  // namespace tv
