#pragma once
// An on/off switch of the options window: a button with a marker object that is shown exactly
// while the switch is on.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class BtnToggle : public tv::Component {
 public:
  tv::Handle<tv::GameObject> ActiveObj;
  bool IsActive = false;

  void OnEnable() override;

  void ActiveSetting(bool isactive);
  // Flips the switch; returns the new state.
  bool OnClick();

 private:
  void ShowMarker();
};
