#pragma once
// Colliders, trigger contacts and ray casts. Colliders are spheres and boxes (boxes turn and
// scale with their object). Once per frame, in the trigger phase, every pair of overlapping
// colliders of which at least one is a trigger sends OnTriggerStay(other) to the components of
// both objects (pairs in the order of a sweep along x). Only components whose class has its
// own OnTriggerStay are called, and pairs with no such component on either object cost almost
// nothing, so a dense crowd stays cheap. Ray casts report every collider they enter on the
// layers of a mask; a ray that starts inside a collider does not report that collider.
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace tv {

struct Bounds {
  Vector3 min, max;
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

class Collider : public Component {
 public:
  Vector3 center;  // in the object's own space
  bool isTrigger = false;

  Bounds bounds() const;
  // The closest point of this collider to `point` (the point itself when inside).
  virtual Vector3 ClosestPoint(Vector3 point) const = 0;
  // Where a ray (unit direction) enters this collider: distance, or a negative value for none.
  virtual float Raycast(Vector3 origin, Vector3 direction, Vector3* normal) const = 0;

  void Awake() override;

 protected:
  virtual Bounds ComputeBounds() const = 0;
};

class SphereCollider final : public Collider {
 public:
  explicit SphereCollider(float r = 0.5f) : radius(r) {}
  float radius;

  Vector3 worldCenter() const;
  float worldRadius() const;  // the radius times the largest scale
  Vector3 ClosestPoint(Vector3 point) const override;
  float Raycast(Vector3 origin, Vector3 direction, Vector3* normal) const override;

 protected:
  Bounds ComputeBounds() const override;
};

class BoxCollider final : public Collider {
 public:
  explicit BoxCollider(Vector3 s = Vector3::one()) : size(s) {}
  Vector3 size;

  Vector3 worldCenter() const;
  Vector3 worldHalfExtents() const;
  Vector3 ClosestPoint(Vector3 point) const override;
  float Raycast(Vector3 origin, Vector3 direction, Vector3* normal) const override;

 protected:
  Bounds ComputeBounds() const override;
};

// Plain state: the game keeps velocities and flags here; nothing is simulated.
class Rigidbody : public Component {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  float mass = 1.0f;
  Vector3 velocity;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
};

// Named layers 0..31. "Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4 and "UI" 5
// are built in; scenes name the others with Define.
namespace LayerMask {
inline constexpr int kAllLayers = ~0;
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);
void Define(int layer, std::string name);
int NameToLayer(std::string_view name);  // -1 for an unknown name
std::string LayerToName(int layer);      // "" for an unnamed layer
int GetMask(std::initializer_list<std::string_view> names);  // unknown names add nothing
}  // namespace LayerMask

namespace Physics {
// Every collider the ray enters within maxDistance on the mask's layers, nearest first.
std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   int layerMask = LayerMask::kDefaultRaycastLayers, bool hitTriggers = true);
bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit,
             float maxDistance = std::numeric_limits<float>::infinity(),
             int layerMask = LayerMask::kDefaultRaycastLayers, bool hitTriggers = true);
// Whether two colliders touch or overlap.
bool Overlap(const Collider& a, const Collider& b);
// Sends this frame's trigger contacts (what the frame system calls).
void DeliverTriggerContacts();
}  // namespace Physics

}  // namespace tv
