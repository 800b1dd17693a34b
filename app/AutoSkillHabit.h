#pragma once
// One habit of the runner's player: once the skill pad's auto button is shown and pressable
// while auto-skill is off (its glow is not playing: after the hero stopped or an arena duel
// began), it presses the button after a person's pause, so the hero goes on using its skills.
#include <random>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace tolvarin {

class AutoSkillHabit {
 public:
  explicit AutoSkillHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time. True in the frame it pressed.
  bool Tick(double now);

 private:
  static constexpr double kLookEvery = 1.0;  // seconds between glances at the pad

  tv::Button* AutoButtonShownOff();

  std::mt19937_64& random_;
  double nextLook_ = 0.0;
  double pressAt_ = -1.0;  // when the button, once seen off, will be pressed
  tv::Handle<tv::Button> button_;
};

}  // namespace tolvarin
