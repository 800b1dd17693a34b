/*
 * Plays the three effects as coroutines that write shader properties through SetOnAll. Awake
 * records each renderer's shared material by index, and RestoreMaterials puts them back after the
 * spawn and hit effects; the death effect leaves the model fully dissolved. The flag active keeps
 * a second glow from starting during the first, and IsDie lets the death effect start only once.
 */
#include "game/battle/NetWorkHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void NetWorkHealth::Awake() {
  sharedMaterial.clear();
  // An empty renderer still stores a null, which keeps both lists aligned by index for
  // RestoreMaterials.
  for (const auto& renderer : HitMaterial)
    sharedMaterial.push_back(renderer ? renderer->sharedMaterial() : nullptr);
}

void NetWorkHealth::OnEnable() {
  if (!HitMaterial.empty()) StartCoroutine("SpawnDissolve", SpawnDissolve());
}

void NetWorkHealth::OnDamage() {
  if (!active && !HitMaterial.empty()) StartCoroutine("HitFlash", HitFlash());
}

void NetWorkHealth::DieEvent() {
  if (!IsDie) StartCoroutine("DieDissolve", DieDissolve());
  IsDie = true;
}

void NetWorkHealth::SetOnAll(const char* property, float value) {
  for (const auto& renderer : HitMaterial)
    if (tv::SkinnedMeshRenderer* r = renderer.Get())
      if (tv::Material* own = r->material()) own->SetFloat(property, value);
}

void NetWorkHealth::RestoreMaterials() {
  for (size_t i = 0; i < HitMaterial.size() && i < sharedMaterial.size(); ++i)
    if (tv::SkinnedMeshRenderer* r = HitMaterial[i].Get()) r->SetSharedMaterial(sharedMaterial[i]);
}

// A dying model's spawn and glow effects step at half pace: every step waits one frame more.
tv::Routine NetWorkHealth::SpawnDissolve() {
  float d = 1.0f;
  SetOnAll("_Offset1", kOffsetValue);
  while (d > 0.0f) {
    if (IsDie) co_await tv::NextFrame{};
    SetOnAll("_DissolveValue", d);
    // Falling from 1 at 2 per second, the dissolve-in takes about half a second.
    d -= 2.0f * tv::Time::deltaTime();
    co_await tv::EndOfFrame{};
  }
  if (IsDie) co_await tv::NextFrame{};
  RestoreMaterials();
  co_await tv::NextFrame{};
}

tv::Routine NetWorkHealth::HitFlash() {
  active = true;
  float t = 0.0f;
  while (t < 2.0f) {
    if (IsDie) co_await tv::NextFrame{};
    SetOnAll("_Emission", tv::Mathf::PingPong(t, kGlowPeak));
    // At 20 per second t reaches 2 in about 0.1 seconds. The glow peaks at t = 0.9 and is back to
    // 0 at 1.8, so one hit shows a single pulse.
    t += 20.0f * tv::Time::deltaTime();
    co_await tv::EndOfFrame{};
  }
  SetOnAll("_Emission", 0.0f);
  active = false;
  if (IsDie) co_await tv::NextFrame{};
  RestoreMaterials();
  co_await tv::NextFrame{};
}

tv::Routine NetWorkHealth::DieDissolve() {
  co_await tv::WaitForSeconds{0.2f};
  float d = 0.0f;
  do {
    SetOnAll("_DissolveValue", d);
    SetOnAll("_Offset1", kOffsetValue);
    // Rising at 0.5 per second, the dissolve-out takes about 2 seconds, in which the model sinks
    // about 0.2 units.
    d += 0.5f * tv::Time::deltaTime();
    transform().Translate(tv::Vector3::down() * (0.1f * tv::Time::deltaTime()), tv::Space::Self);
    co_await tv::EndOfFrame{};
  } while (d < 1.0f);
  SetOnAll("_DissolveValue", 1.0f);
  co_await tv::NextFrame{};
}
