/*
 * Gives effect objects their simple behaviour: timed flight and removal, scaling, texture
 * scrolling, a burst at the pointer and a lighting update. The components don't call one another.
 */
#include "game/battle/SceneEffects.h"

#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"

void FrontMove::Start() {
  // The flight uses this copy, so changing speed after Start has no effect.
  startSpeed = speed;
  tv::Destroy(&gameObject(), DestroyDime);
}

void FrontMove::Update() {
  transform().Translate(tv::Vector3::forward() * (startSpeed * tv::Time::deltaTime()), tv::Space::Self);
}

void FxAutoDestroy::OnEnable() { StartCoroutine("CheckIfAlive", CheckIfAlive()); }

tv::Routine FxAutoDestroy::CheckIfAlive() {
  co_await tv::WaitForSeconds{DestroyTime};
  tv::Destroy(&gameObject());
}

void ParticleScales::SetScale() {
  for (tv::ParticleSystem* system : gameObject().GetComponentsInChildren<tv::ParticleSystem>(true))
    system->scalingMode = tv::ParticleSystemScalingMode::Hierarchy;
  // Multiplies the current scale, so calls add up: a CustomScale of 2 applied twice gives 4.
  transform().localScale *= CustomScale;
}

void MaterialAutoScroll::Start() {
  if (tv::Image* image = GetComponent<tv::Image>()) scrollmat = image->material;
}

void MaterialAutoScroll::Update() {
  // Stays empty when the object has no image or the image has no material.
  if (!scrollmat) return;
  tv::Vector2 offset = scrollmat->mainTextureOffset();
  offset.x += ScrollSpeed * tv::Time::deltaTime();
  scrollmat->SetMainTextureOffset(offset);
}

void ClickEffect::Update() {
  if (!tv::Input::GetMouseButtonDown(0)) return;
  const tv::Vector2 pointer = tv::Input::mousePosition();
  transform().SetPosition({pointer.x, pointer.y, 0.0f});
  if (tv::ParticleSystem* fx = fxparticle.Get()) {
    // Stopping first lets a new press restart a burst that is still playing.
    fx->Stop();
    fx->Play();
  }
}

void Test::Start() { tv::DynamicGI::UpdateEnvironment(); }
