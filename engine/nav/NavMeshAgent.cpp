/*
 * Walks agents straight to their destinations: Awake lists the agent, and the navigation system
 * calls Advance on each active one with the frame's delta time. SetDestination only stores state
 * that the next Advance reads. Arriving does not clear hasPath_, so the destination stands until
 * ResetPath.
 */
#include "engine/nav/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

namespace tv {

namespace {
LiveList<NavMeshAgent>& Agents() {
  static LiveList<NavMeshAgent> agents;
  return agents;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void NavMeshAgent::Awake() {
  Agents().Add(*this, [] {
    Runtime::Current().AddSystem(FramePhase::Navigation, "nav", [] {
      const float dt = Time::deltaTime();
      Agents().ForEach([dt](NavMeshAgent& a) {
        if (a.isActiveAndEnabled()) a.Advance(dt);
      });
    });
  });
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  // A target with a NaN or infinite part would spread into the position Advance computes, so it is
  // refused and the old destination stays.
  if (!isActiveAndEnabled() || IsDestroyed() || !Finite(target)) return false;
  destination_ = target;
  hasPath_ = true;
  return true;
}

void NavMeshAgent::ResetPath() {
  hasPath_ = false;
  velocity_ = Vector3::zero();
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_) return 0.0f;
  const Vector3 p = transform().position();
  return Vector3{destination_.x - p.x, 0.0f, destination_.z - p.z}.magnitude();
}

void NavMeshAgent::Warp(Vector3 position) {
  if (Finite(position)) transform().SetPosition(position);
}

void NavMeshAgent::Advance(float deltaTime) {
  // Cleared first so that every early return below reports a standing agent.
  velocity_ = Vector3::zero();
  Vector3 p = transform().position();
  if (p.y != kGroundHeight) {
    p.y = kGroundHeight;
    transform().SetPosition(p);
  }
  // The negated comparisons also catch NaN, and a zero delta must not reach the division by
  // deltaTime below.
  if (!hasPath_ || isStopped || !(deltaTime > 0.0f) || !(speed > 0.0f)) return;
  const Vector3 flat{destination_.x - p.x, 0.0f, destination_.z - p.z};
  const float remaining = flat.magnitude();
  const float travel = remaining - std::max(0.0f, stoppingDistance);
  if (travel <= 0.0f) return;
  // With 5 units remaining, stoppingDistance 1 and speed 3.5 over 0.1 s, travel is 4 and step
  // 0.35; the minimum prevents overshooting.
  const float step = std::min(speed * deltaTime, travel);
  const Vector3 direction = flat / remaining;
  // Landing exactly on the destination (not a float step short of it) keeps arrival tests exact.
  const Vector3 next = step == remaining ? Vector3{destination_.x, p.y, destination_.z} : p + direction * step;
  transform().SetPosition(next);
  velocity_ = direction * (step / deltaTime);
  if (updateRotation) transform().SetRotation(Quaternion::LookRotation(direction));
}

}  // namespace tv
