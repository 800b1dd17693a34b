#include "engine/core/Transform.h"

#include <array>
#include <vector>

#include "engine/core/GameObject.h"

namespace tv {
namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

// The world pose of `t`, in one walk from the root down. Each step is the arithmetic of the
// one-level definitions below, in the same order (a child's position is its parent's
// TransformPoint of its local position; rotation and scale fold from the root), so the results
// are the same to the bit; but a deep object no longer works out each parent's pose again for
// every level above it, which made a position cost the square of the depth.
Pose WorldPose(const Transform& t) {
  std::array<const Transform*, 16> nearChain;
  std::vector<const Transform*> deepChain;
  size_t depth = 0;
  for (const Transform* at = &t; at; at = at->parent()) {
    if (depth < nearChain.size()) {
      nearChain[depth] = at;
    } else {
      if (deepChain.empty()) deepChain.assign(nearChain.begin(), nearChain.end());
      deepChain.push_back(at);
    }
    ++depth;
  }
  const Transform* const* chain = depth <= nearChain.size() ? nearChain.data() : deepChain.data();
  const Transform& root = *chain[depth - 1];
  Pose pose{root.localPosition, root.localRotation, root.localScale};
  for (size_t k = depth - 1; k-- > 0;) {
    const Transform& next = *chain[k];
    pose.position = pose.position + pose.rotation * Vector3::Scale(pose.scale, next.localPosition);
    pose.rotation = pose.rotation * next.localRotation;
    pose.scale = Vector3::Scale(pose.scale, next.localScale);
  }
  return pose;
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? WorldPose(*this).position : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* p = parent();
  localRotation = p ? Quaternion::Inverse(p->rotation()) * world : world;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  const Pose pose = WorldPose(*this);
  return pose.position + pose.rotation * Vector3::Scale(pose.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 s = lossyScale();
  const Vector3 unrotated = Quaternion::Inverse(rotation()) * (world - position());
  auto inv = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
  return Vector3::Scale(unrotated, {inv(s.x), inv(s.y), inv(s.z)});
}

void Transform::Translate(Vector3 delta, Space space) {
  const Vector3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  SetPosition(position() + worldDelta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  if (space == Space::Self)
    localRotation = localRotation * q;
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 dir = worldTarget - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace tv
