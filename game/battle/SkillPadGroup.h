#pragma once
// The stage's skill pad. A stand-in holding only what the hero calls (stopping the automatic
// skills when the hero dies or is stopped), until the skill-pad work replaces it.
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class SkillPadGroup : public tv::Component {
 public:
  static inline tv::Current<SkillPadGroup> current;

  void Awake() override { current.Claim(this, "Not Single SkillPadGroup"); }
  void AutoStop() { autoOn = false; }

  bool autoOn = false;
};
