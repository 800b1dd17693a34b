#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/math/Quaternion.h"

namespace tv {

namespace {

LiveList<Collider>& Colliders() {
  static LiveList<Collider> colliders;
  return colliders;
}

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

bool Usable(const Collider& c) { return !c.IsDestroyed() && c.isActiveAndEnabled(); }

struct Obb {
  Vector3 center;
  std::array<Vector3, 3> axes;
  Vector3 half;
};

Obb ObbOf(const BoxCollider& b) {
  const Quaternion r = b.transform().rotation();
  return {b.worldCenter(), {r * Vector3::right(), r * Vector3::up(), r * Vector3::forward()}, b.worldHalfExtents()};
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const Obb& a, const Obb& b) {
  std::vector<Vector3> axes(a.axes.begin(), a.axes.end());
  axes.insert(axes.end(), b.axes.begin(), b.axes.end());
  for (const Vector3& x : a.axes)
    for (const Vector3& y : b.axes)
      if (Vector3 c = Vector3::Cross(x, y); c.sqrMagnitude() > 1e-10f) axes.push_back(c.normalized());
  const Vector3 d = b.center - a.center;
  for (const Vector3& axis : axes) {
    auto radius = [&](const Obb& o) {
      return std::fabs(Vector3::Dot(o.axes[0], axis)) * o.half.x + std::fabs(Vector3::Dot(o.axes[1], axis)) * o.half.y +
             std::fabs(Vector3::Dot(o.axes[2], axis)) * o.half.z;
    };
    if (std::fabs(Vector3::Dot(d, axis)) > radius(a) + radius(b)) return false;
  }
  return true;
}

void SendStay(GameObject& object, Collider& other) {
  // Raw pointers suffice: destroyed components are only freed at the end of the frame.
  std::vector<Component*> targets;
  targets.reserve(object.components().size());
  for (const auto& c : object.components()) targets.push_back(c.get());
  for (Component* c : targets) {
    if (c->IsDestroyed() || !c->isActiveAndEnabled() || !Usable(other)) continue;
    c->OnTriggerStay(other);
  }
}

struct LayerNames {
  std::map<int, std::string> names{{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
};
LayerNames& Layers() {
  static LayerNames layers;
  return layers;
}

}  // namespace

// --- Colliders ---------------------------------------------------------------------------

void Collider::Awake() {
  Colliders().Add(*this, [] {
    Runtime::Current().AddSystem(FramePhase::Triggers, "physics-triggers", [] { Physics::DeliverTriggerContacts(); });
  });
}

Bounds Collider::bounds() const { return ComputeBounds(); }

Vector3 SphereCollider::worldCenter() const { return transform().TransformPoint(center); }
float SphereCollider::worldRadius() const {
  const Vector3 s = Abs(transform().lossyScale());
  return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::ComputeBounds() const {
  const Vector3 c = worldCenter();
  const float r = worldRadius();
  return {c - Vector3{r, r, r}, c + Vector3{r, r, r}};
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const {
  const Vector3 c = worldCenter();
  const Vector3 d = point - c;
  const float r = worldRadius();
  return d.magnitude() <= r ? point : c + d.normalized() * r;
}

float SphereCollider::Raycast(Vector3 origin, Vector3 direction, Vector3* normal) const {
  const Vector3 c = worldCenter();
  const float r = worldRadius();
  const Vector3 m = origin - c;
  const float cTerm = Vector3::Dot(m, m) - r * r;
  if (cTerm <= 0.0f) return -1.0f;  // starts inside
  const float b = Vector3::Dot(m, direction);
  if (b > 0.0f) return -1.0f;  // points away
  const float disc = b * b - cTerm;
  if (disc < 0.0f) return -1.0f;
  const float t = -b - std::sqrt(disc);
  if (normal) *normal = (origin + direction * t - c).normalized();
  return std::max(t, 0.0f);
}

Vector3 BoxCollider::worldCenter() const { return transform().TransformPoint(center); }
Vector3 BoxCollider::worldHalfExtents() const { return Vector3::Scale(Abs(size), Abs(transform().lossyScale())) * 0.5f; }

Bounds BoxCollider::ComputeBounds() const {
  const Obb o = ObbOf(*this);
  const Vector3 extent = Abs(o.axes[0]) * o.half.x + Abs(o.axes[1]) * o.half.y + Abs(o.axes[2]) * o.half.z;
  return {o.center - extent, o.center + extent};
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
  const Obb o = ObbOf(*this);
  const Vector3 d = point - o.center;
  Vector3 out = o.center;
  for (int i = 0; i < 3; ++i) {
    const float h = Axis(o.half, i);
    out += o.axes[i] * std::clamp(Vector3::Dot(d, o.axes[i]), -h, h);
  }
  return out;
}

float BoxCollider::Raycast(Vector3 origin, Vector3 direction, Vector3* normal) const {
  const Obb o = ObbOf(*this);
  const Vector3 d = origin - o.center;
  float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
  int nearAxis = 0;
  float nearSign = 1.0f;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float pos = Vector3::Dot(d, o.axes[i]);
    const float dir = Vector3::Dot(direction, o.axes[i]);
    const float h = Axis(o.half, i);
    if (std::fabs(pos) > h) inside = false;
    if (std::fabs(dir) < 1e-12f) {
      if (std::fabs(pos) > h) return -1.0f;
      continue;
    }
    float t1 = (-h - pos) / dir, t2 = (h - pos) / dir;
    float sign = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = i;
      nearSign = sign;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return -1.0f;
  }
  if (inside || tFar < 0.0f || tNear < 0.0f) return -1.0f;
  if (normal) *normal = o.axes[nearAxis] * nearSign;
  return tNear;
}

// --- Queries ------------------------------------------------------------------------------

bool Physics::Overlap(const Collider& a, const Collider& b) {
  const auto* sa = dynamic_cast<const SphereCollider*>(&a);
  const auto* sb = dynamic_cast<const SphereCollider*>(&b);
  if (sa && sb) {
    const float r = sa->worldRadius() + sb->worldRadius();
    return (sa->worldCenter() - sb->worldCenter()).sqrMagnitude() <= r * r;
  }
  if (sa || sb) {
    const SphereCollider& s = sa ? *sa : *sb;
    const Collider& other = sa ? b : a;
    const Vector3 c = s.worldCenter();
    const float r = s.worldRadius();
    return (other.ClosestPoint(c) - c).sqrMagnitude() <= r * r;
  }
  const auto* ba = dynamic_cast<const BoxCollider*>(&a);
  const auto* bb = dynamic_cast<const BoxCollider*>(&b);
  return ba && bb && BoxesOverlap(ObbOf(*ba), ObbOf(*bb));
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                            bool hitTriggers) {
  std::vector<RaycastHit> hits;
  const Vector3 dir = direction.normalized();
  if (dir == Vector3::zero() || !(maxDistance >= 0.0f)) return hits;
  Colliders().ForEach([&](Collider& c) {
    if (!Usable(c) || (c.isTrigger && !hitTriggers)) return;
    const int layer = c.gameObject().layer;
    if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) return;
    Vector3 normal;
    const float t = c.Raycast(origin, dir, &normal);
    if (t < 0.0f || t > maxDistance) return;
    hits.push_back({&c, origin + dir * t, normal, t});
  });
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, int layerMask,
                      bool hitTriggers) {
  const auto hits = RaycastAll(origin, direction, maxDistance, layerMask, hitTriggers);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

void Physics::DeliverTriggerContacts() {
  struct Entry {
    Collider* collider;
    Bounds box;
    const SphereCollider* sphere;  // with its world centre and radius, for the common case
    Vector3 centre;
    float radius;
  };
  std::vector<Entry> entries;
  Colliders().ForEach([&](Collider& c) {
    if (!Usable(c)) return;
    const auto* sphere = dynamic_cast<const SphereCollider*>(&c);
    entries.push_back({&c, c.bounds(), sphere, sphere ? sphere->worldCenter() : Vector3{},
                       sphere ? sphere->worldRadius() : 0.0f});
  });
  // Sweep along x: only colliders whose extents overlap there are tested in full.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.box.min.x < b.box.min.x; });
  // Raw pointers suffice: a collider destroyed by a callback is only freed at the end of the frame.
  std::vector<std::pair<Collider*, Collider*>> contacts;
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& ei = entries[i];
    for (size_t j = i + 1; j < entries.size() && entries[j].box.min.x <= ei.box.max.x; ++j) {
      const Entry& ej = entries[j];
      Collider& a = *ei.collider;
      Collider& b = *ej.collider;
      if (!a.isTrigger && !b.isTrigger) continue;
      if (&a.gameObject() == &b.gameObject()) continue;
      if (!ei.box.Intersects(ej.box)) continue;
      if (ei.sphere && ej.sphere) {
        const float r = ei.radius + ej.radius;
        if ((ei.centre - ej.centre).sqrMagnitude() > r * r) continue;
      } else if (!Overlap(a, b)) {
        continue;
      }
      contacts.emplace_back(&a, &b);
    }
  }
  // Callbacks may destroy or hide colliders: each contact is checked again before it is sent.
  for (auto [a, b] : contacts) {
    if (!Usable(*a) || !Usable(*b)) continue;
    SendStay(a->gameObject(), *b);
    if (Usable(*a) && Usable(*b)) SendStay(b->gameObject(), *a);
  }
}

// --- Layers -------------------------------------------------------------------------------

void LayerMask::Define(int layer, std::string name) {
  if (layer < 0 || layer > 31 || name.empty()) return;
  Layers().names[layer] = std::move(name);
}

int LayerMask::NameToLayer(std::string_view name) {
  for (const auto& [layer, n] : Layers().names)
    if (n == name) return layer;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  auto it = Layers().names.find(layer);
  return it == Layers().names.end() ? std::string() : it->second;
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (std::string_view n : names)
    if (const int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

}  // namespace tv
