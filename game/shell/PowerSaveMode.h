#pragma once
// The power-save cover: a full-screen cover under which the game runs on with less power. A
// second after it is shown it halves the frame rate, switches the 3D camera off and shows a
// clock; dragging the unlock handle up past -70 takes it away again.
//
// isOpen (true while the cover is fully open) outlives a scene reload; the data-server client
// reads it to lengthen its save interval. "svd" 11 in the store means the cover is open; the
// death window turns it into 10 before it reloads the battle scene, and the new scene's
// SoundOnOff then reopens the cover.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class PowerSaveMode : public tv::Component {
 public:
  // The handle's local height above which the cover unlocks, and above which the hint shows.
  static constexpr float kUnlockHeight = -70.0f;
  static constexpr float kHintHeight = -115.0f;

  tv::Handle<tv::GameObject> MainObject;
  tv::Handle<tv::Animator> FadeObj;
  tv::Handle<tv::GameObject> Draging;
  tv::Handle<tv::GameObject> OpenFx;
  tv::Handle<tv::GameObject> SwordPos;
  tv::Handle<tv::Text> TimeText;
  static inline bool isOpen = false;

  void OnEnable() override;
  void OnDisable() override;

  void OnDrage();
  void TimerLoop();
  void opening();
  void DisableWindow();
  void DisableAllWindow();
};
