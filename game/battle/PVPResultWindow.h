#pragma once
// The arena result window. A stand-in that keeps the verdict, until the arena work replaces it
// (title, score, clearing the map).
#include "engine/core/Component.h"

class PVPResultWindow : public tv::Component {
 public:
  void Winlose(bool won) {
    verdict = won ? 1 : 0;
  }

  int verdict = -1;  // -1 none yet, 0 lost, 1 won
};
