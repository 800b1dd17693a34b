/*
 * A transform stores local values, and world values are worked out through the parent chain on
 * every read. World setters convert their argument into the parent's space before storing it.
 * Nothing is cached, so a change to a parent shows in its children at their next read.
 */
#pragma once
// Position, rotation and scale of a scene object relative to its parent.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace tv {

class GameObject;

enum class Space { World, Self };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vector3 localPosition = Vector3::zero();
  Quaternion localRotation = Quaternion::identity();
  Vector3 localScale = Vector3::one();

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  // Angles are recovered from the quaternion, so they can differ from those set: a yaw of -90
  // reads back as 270.
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 e) { localRotation = Quaternion::Euler(e); }
  // Product of the scales up the parent chain (rotation ignored).
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  // In Self space the delta is turned by the rotation but not scaled, so its length stays in world
  // units.
  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space space = Space::Self);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  Vector3 TransformPoint(Vector3 local) const;
  // An axis whose world scale is 0 can't be inverted and gives 0 on that axis.
  Vector3 InverseTransformPoint(Vector3 world) const;
  // Unlike TransformPoint, this ignores position and scale.
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

 private:
  GameObject& owner_;
};

}  // namespace tv
