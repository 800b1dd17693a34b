#pragma once
// Small components that effect templates and scene objects of the battle carry.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

// Flies along its own forward axis and is gone after `DestroyDime` seconds.
class FrontMove : public tv::Component {
 public:
  float speed = 1.0f;
  float DestroyDime = 1.0f;
  float startSpeed = 0.0f;

  void Start() override;
  void Update() override;
};

// Removes its object `DestroyTime` seconds of game time after each time it is shown.
class FxAutoDestroy : public tv::Component {
 public:
  float DestroyTime = 1.0f;

  void OnEnable() override;

 private:
  tv::Routine CheckIfAlive();
};

// Scales a particle effect as a whole: its systems follow the object's scale, which is
// multiplied by `CustomScale` once when it comes alive.
class ParticleScales : public tv::Component {
 public:
  float CustomScale = 1.0f;

  void Awake() override { SetScale(); }
  void SetScale();
};

// Scrolls the texture of its image's material sideways; the material is shared, so every
// image that uses it scrolls along.
class MaterialAutoScroll : public tv::Component {
 public:
  std::shared_ptr<tv::Material> scrollmat;
  float ScrollSpeed = 1.0f;  // texture widths per second

  void Start() override;
  void Update() override;
};

// A burst where the screen is touched.
class ClickEffect : public tv::Component {
 public:
  tv::Handle<tv::GameObject> particle;
  tv::Handle<tv::ParticleSystem> fxparticle;

  void Update() override;
};

// Asks for the environment lighting to be computed again once, when the scene starts.
class Test : public tv::Component {
 public:
  void Start() override;
};
