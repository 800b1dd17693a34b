#pragma once
// The device's back key: closes the topmost open window, or opens and closes the options window.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class KeyOptionActive : public tv::Component {
 public:
  tv::Handle<tv::GameObject> OptionWindo;
  std::vector<tv::Handle<tv::GameObject>> WindowArray;    // lobby windows
  std::vector<tv::Handle<tv::GameObject>> WindowArrayUp;  // windows above them, closed first

  void Update() override;
  // One press: closes at most one window.
  void OnBackKey();
};
