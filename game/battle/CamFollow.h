#pragma once
// The battle scene's camera rig. After every frame it stands behind and above the follow point
// at an orbit angle, a distance and a height, and looks at it. Its timed sequences dramatise
// the fight and may slow the whole game: the boss intro, the stage-clear slow motion that opens
// the result and starts the next stage, the death orbit and the arena slow motion. A hit on any
// monster shakes it through the rig's own animation.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Drag.h"

class CamFollow : public tv::Component {
 public:
  static inline tv::Current<CamFollow> current;

  // Names the routines are started and stopped by.
  static constexpr std::string_view kBossIntro = "BossEventLoopStart";
  static constexpr std::string_view kStageClear = "ClearSloWMotion";
  static constexpr std::string_view kDeathOrbit = "DieCamLoopStart";
  static constexpr std::string_view kArenaSlow = "PVPSlowLoop";

  tv::Handle<tv::GameObject> target;
  float distance = 2.75f;
  float height = 2.5f;
  float heightDamping = 2.0f;
  float rotationDamping = 0.0f;
  float lookAtAngle = 0.0f;
  tv::Handle<tv::Animator> anim;
  tv::Handle<tv::GameObject> Pelvistarget;
  tv::Handle<tv::GameObject> BossTarget;
  tv::Handle<tv::Camera> MainCam;

  void Awake() override;
  void LateUpdate() override;
  // The rig's trigger volume against an obstacle: the camera climbs out of it.
  void OnTriggerStay(tv::Collider& other) override;

  void ShakingCam();
  void SetTarget(tv::GameObject* _target);
  void BossEventStart(tv::GameObject* bosstarget);
  void PVPEventStart();
  // Sequences other parts start by name on the rig: StartCoroutine("ClearSloWMotion",
  // ClearSloWMotion()) when a normal stage's boss dies, "DieCamLoopStart" when the hero dies.
  tv::Routine ClearSloWMotion();
  tv::Routine DieCamLoopStart();

 private:
  tv::Routine BossEventLoopStart();
  tv::Routine PVPSlowLoop();
};

// A drag on the screen orbits the camera and raises or lowers it.
class CamRotUI : public tv::Component, public tv::DragReceiver {
 public:
  static constexpr float kDegreesPerPixel = 0.3f;
  static constexpr float kHeightPerPixel = -0.3f;  // dragging up lowers the camera
  static constexpr float kMinHeight = 1.0f;
  static constexpr float kMaxHeight = 8.0f;

  tv::Vector3 m_vPrePos;

  void OnBeginDrag(const tv::PointerEventData& data) override;
  void OnDrag(const tv::PointerEventData& data) override;
  void OnEndDrag(const tv::PointerEventData& data) override;
};

// Turns its object to face the camera after every frame.
class BillBoard : public tv::Component {
 public:
  void LateUpdate() override;
};

// Switches the battle camera off while its object is shown: a full-screen window hides the
// battle, so there is nothing to draw behind it.
class MainCamDisEnabler : public tv::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};
