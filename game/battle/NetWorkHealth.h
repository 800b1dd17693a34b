#pragma once
// Material effects on the model of a monster or the arena opponent: a dissolve-in whenever it
// is shown, a short glow when it is hit, and a dissolve-out while it sinks when it dies. Each
// effect writes to the renderers' own material copies, so other models that share a material
// are untouched, and the spawn and glow effects give every renderer its kept material back.
//
// HitMaterial is taken as it stands when the component comes alive: build the model hidden,
// fill the list, then show it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class NetWorkHealth : public tv::Component {
 public:
  static constexpr float kOffsetValue = 10000.0f;
  static constexpr float kGlowPeak = 0.9f;

  std::vector<tv::Handle<tv::SkinnedMeshRenderer>> HitMaterial;
  bool active = false;
  std::vector<std::shared_ptr<tv::Material>> sharedMaterial;
  bool IsDie = false;

  void Awake() override;
  void OnEnable() override;

  void OnDamage();
  void DieEvent();

 private:
  tv::Routine SpawnDissolve();
  tv::Routine HitFlash();
  tv::Routine DieDissolve();
  void SetOnAll(const char* property, float value);
  void RestoreMaterials();
};
