#pragma once
// Plays a model's slash effects by index (the attack and skill animations name them).
#include "engine/core/Component.h"

class SlashEffectPlayer : public tv::Component {
 public:
  void Play(int index) {
    lastEffect = index;
    ++played;
  }

  int lastEffect = -1;
  int played = 0;
};
