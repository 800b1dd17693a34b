#pragma once
// Counts whole minutes of play: one more in "PTM" for every 60 s of (scaled) time the scene runs.
#include "engine/core/Component.h"

class TimeManager : public tv::Component {
 public:
  static constexpr float kMinute = 60.0f;

  void Awake() override;
  void AddTimeMin();
};
