#pragma once
// Plays one sound effect at its object when the object is shown, once or repeating.
#include "engine/core/Component.h"
#include "game/shell/SoundName.h"

class ObjPlay : public tv::Component {
 public:
  ObjPlay() = default;
  // The scene's settings, given on creation so they hold when the object first shows.
  explicit ObjPlay(SOUNDNAME type, bool repeating = false, float repeatTime = 2.0f, float startTime = 0.0f)
      : Repeating(repeating), RepeatTime(repeatTime), StartTime(startTime), soundtype(type) {}

  bool Repeating = false;
  float RepeatTime = 2.0f;
  float StartTime = 0.0f;
  SOUNDNAME soundtype = SOUNDNAME::NULL_;

  void OnEnable() override;
  void OnDisable() override;
  void RepeatSound();
};
