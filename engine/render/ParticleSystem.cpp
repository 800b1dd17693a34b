/*
 * Keeps a play clock for particle effects. Awake puts each effect in a shared list, and a system
 * in the EndFrame phase advances the listed ones by the frame's delta time. Play, Stop and Clear
 * only change state between those steps.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace tv {

namespace {
LiveList<ParticleSystem>& Systems() {
  static LiveList<ParticleSystem> systems;
  return systems;
}

template <class Act>
void ForTree(ParticleSystem& root, bool withChildren, Act&& act) {
  if (!withChildren) {
    act(root);
    return;
  }
  for (ParticleSystem* p : root.gameObject().GetComponentsInChildren<ParticleSystem>(false)) act(*p);
}
}  // namespace

void ParticleSystem::Awake() {
  Systems().Add(*this, [] {
    Runtime::Current().AddSystem(FramePhase::EndFrame, "render-particles", [] {
      const double dt = Time::deltaTime();
      Systems().ForEach([dt](ParticleSystem& p) { p.Advance(dt); });
    });
  });
}

void ParticleSystem::Play(bool withChildren) {
  ForTree(*this, withChildren, [](ParticleSystem& p) {
    if (!p.isActiveAndEnabled()) return;
    // Playing an effect that already runs neither rewinds nor counts it; a stopped one starts
    // again from 0.
    if (!p.playing_) {
      p.time_ = 0.0;
      ++p.playCount_;
    }
    p.playing_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForTree(*this, withChildren, [](ParticleSystem& p) { p.playing_ = false; });
}

void ParticleSystem::Clear(bool withChildren) {
  // Rewinds without stopping, so a playing effect that does not loop gets its full duration again.
  ForTree(*this, withChildren, [](ParticleSystem& p) { p.time_ = 0.0; });
}

void ParticleSystem::Advance(double seconds) {
  // The negated comparison also refuses a NaN step, which would otherwise spoil time_ for good.
  if (!playing_ || !(seconds > 0.0)) return;
  time_ += seconds;
  if (!loop && time_ >= duration) playing_ = false;
}

}  // namespace tv
