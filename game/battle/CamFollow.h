#pragma once
// The battle scene's follow camera. This is a small stand-in: it names the scene's main camera
// (which the power-save screen switches off and on), keeps the follow point the hero's model
// gives it, and runs the stage-clear sequence (slow motion, the result, the next stage one level
// up). The follow itself, the shake, the boss intro and the death orbit come with the camera
// work, which keeps these operations.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/render/Camera.h"

class CamFollow : public tv::Component {
 public:
  static inline tv::Current<CamFollow> current;

  tv::Handle<tv::Camera> MainCam;
  tv::Handle<tv::GameObject> Pelvistarget;
  tv::Handle<tv::GameObject> BossTarget;

  void Awake() override;

  void ShakingCam() {}
  void BossEventStart(tv::GameObject* bosstarget);
  // Routines started by name: "ClearSloWMotion" when a normal stage's boss dies,
  // "DieCamLoopStart" when the hero dies or is stopped.
  tv::Routine ClearSloWMotion();
  tv::Routine DieCamLoopStart();
};
