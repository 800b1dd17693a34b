#pragma once
// Scene glue for a lock screen over a window that needs a server: while the window is open the
// lock is shown whenever `online` says the server cannot answer, and hidden again once it can.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class OfflineLockSwitch : public tv::Component {
 public:
  static constexpr float kCheckEvery = 1.0f;

  tv::Handle<tv::GameObject> lockObject;
  std::function<bool()> online;

  void OnEnable() override;
  void OnDisable() override { CancelInvoke("CheckOnline"); }
  void CheckOnline();
};
