#pragma once
// Hit and death effects on a fighter's materials. A stand-in that counts what it is asked to
// show, until the hit-feedback work makes the glow and the dissolve.
#include "engine/core/Component.h"

class NetWorkHealth : public tv::Component {
 public:
  void OnDamage() { ++hits; }
  void DieEvent() { died = true; }

  int hits = 0;
  bool died = false;
};
