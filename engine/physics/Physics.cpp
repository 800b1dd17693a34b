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

Bounds SphereBounds(Vector3 c, float r) { return {c - Vector3{r, r, r}, c + Vector3{r, r, r}}; }

Bounds ObbBounds(const Obb& o) {
  const Vector3 extent = Abs(o.axes[0]) * o.half.x + Abs(o.axes[1]) * o.half.y + Abs(o.axes[2]) * o.half.z;
  return {o.center - extent, o.center + extent};
}

Vector3 ClosestPointOn(const Obb& o, Vector3 point) {
  const Vector3 d = point - o.center;
  Vector3 out = o.center;
  for (int i = 0; i < 3; ++i) {
    const float h = Axis(o.half, i);
    out += o.axes[i] * std::clamp(Vector3::Dot(d, o.axes[i]), -h, h);
  }
  return out;
}

// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const Obb& a, const Obb& b) {
  std::array<Vector3, 15> axes;
  size_t count = 0;
  for (const Vector3& x : a.axes) axes[count++] = x;
  for (const Vector3& y : b.axes) axes[count++] = y;
  for (const Vector3& x : a.axes)
    for (const Vector3& y : b.axes)
      if (Vector3 c = Vector3::Cross(x, y); c.sqrMagnitude() > 1e-10f) axes[count++] = c.normalized();
  const Vector3 d = b.center - a.center;
  for (size_t k = 0; k < count; ++k) {
    const Vector3& axis = axes[k];
    auto radius = [&](const Obb& o) {
      return std::fabs(Vector3::Dot(o.axes[0], axis)) * o.half.x + std::fabs(Vector3::Dot(o.axes[1], axis)) * o.half.y +
             std::fabs(Vector3::Dot(o.axes[2], axis)) * o.half.z;
    };
    if (std::fabs(Vector3::Dot(d, axis)) > radius(a) + radius(b)) return false;
  }
  return true;
}

bool ObjectListens(const GameObject& object) {
  for (const auto& c : object.components())
    if (c->listensToTriggerStay()) return true;
  return false;
}

void SendStay(GameObject& object, Collider& other) {
  // A callback may add components, so the listeners are taken first. Raw pointers suffice:
  // destroyed components are only freed at the end of the frame. A component whose class
  // keeps the empty OnTriggerStay would do nothing and is not called.
  constexpr size_t kInline = 8;
  std::array<Component*, kInline> inlineTargets;
  std::vector<Component*> moreTargets;
  size_t count = 0;
  for (const auto& c : object.components()) {
    if (!c->listensToTriggerStay()) continue;
    if (count < kInline) {
      inlineTargets[count] = c.get();
    } else {
      if (moreTargets.empty()) moreTargets.assign(inlineTargets.begin(), inlineTargets.end());
      moreTargets.push_back(c.get());
    }
    ++count;
  }
  Component* const* targets = count <= kInline ? inlineTargets.data() : moreTargets.data();
  for (size_t i = 0; i < count; ++i) {
    Component* c = targets[i];
    if (c->IsDestroyed() || !c->isActiveAndEnabled() || !Usable(other)) continue;
    c->OnTriggerStay(other);
  }
}

bool Finite(const Bounds& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// This frame's colliders as they stood when the pass began, sorted along x for the sweep,
// with what the pair tests need. Pairs found again after a callback are judged on this same
// picture, whatever the callbacks moved since.
struct SweepEntry {
  Collider* collider;
  const GameObject* object;
  Bounds box;
  bool isTrigger;
  bool listens;  // something on its object has an OnTriggerStay of its own
  bool isSphere, isBox;
  Vector3 centre;  // sphere: world centre and radius
  float radius;
  Obb obb;  // box
};

// The box is worked out from the shape the entry keeps, as the collider's own bounds are, so a
// collider's world pose is read once per pass rather than twice.
SweepEntry EntryOf(Collider& c) {
  SweepEntry e{&c, &c.gameObject(), {}, c.isTrigger, false, false, false, {}, 0.0f, {}};
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    e.isSphere = true;
    e.centre = sphere->worldCenter();
    e.radius = sphere->worldRadius();
    e.box = SphereBounds(e.centre, e.radius);
  } else if (const auto* boxCollider = dynamic_cast<const BoxCollider*>(&c)) {
    e.isBox = true;
    e.obb = ObbOf(*boxCollider);
    e.box = ObbBounds(e.obb);
  } else {
    e.box = c.bounds();
  }
  return e;
}

// As Physics::Overlap, on the entries' picture.
bool Touching(const SweepEntry& a, const SweepEntry& b) {
  if (!a.isTrigger && !b.isTrigger) return false;
  if (a.object == b.object) return false;
  if (!a.box.Intersects(b.box)) return false;
  if (a.isSphere && b.isSphere) {
    const float r = a.radius + b.radius;
    return (a.centre - b.centre).sqrMagnitude() <= r * r;
  }
  if ((a.isSphere && b.isBox) || (a.isBox && b.isSphere)) {
    const SweepEntry& s = a.isSphere ? a : b;
    const SweepEntry& o = a.isSphere ? b : a;
    return (ClosestPointOn(o.obb, s.centre) - s.centre).sqrMagnitude() <= s.radius * s.radius;
  }
  if (a.isBox && b.isBox) return BoxesOverlap(a.obb, b.obb);
  return Physics::Overlap(*a.collider, *b.collider);
}

struct ContactPair {
  size_t i, j;  // sweep positions, i < j
};

// The touching pairs in sweep order (by i, then j) that come after `after`, leaving out pairs
// with no listener on either side: those would send nothing. A collider that listens is tried
// against everything in its x range; one that does not, only against the listeners there, so a
// crowd with few listeners costs little more than a scattered one.
void CollectContacts(const std::vector<SweepEntry>& entries, const ContactPair* after,
                     std::vector<ContactPair>& out) {
  out.clear();
  std::vector<size_t> listeners;
  for (size_t k = 0; k < entries.size(); ++k)
    if (entries[k].listens) listeners.push_back(k);
  size_t firstListenerAbove = 0;  // into `listeners`: the first one past i
  for (size_t i = after ? after->i : 0; i < entries.size(); ++i) {
    while (firstListenerAbove < listeners.size() && listeners[firstListenerAbove] <= i) ++firstListenerAbove;
    const SweepEntry& ei = entries[i];
    const size_t jFrom = after && i == after->i ? after->j + 1 : i + 1;
    auto consider = [&](size_t j) {
      if (j >= jFrom && Touching(ei, entries[j])) out.push_back({i, j});
    };
    if (ei.listens) {
      for (size_t j = i + 1; j < entries.size() && entries[j].box.min.x <= ei.box.max.x; ++j) consider(j);
    } else {
      for (size_t k = firstListenerAbove; k < listeners.size() && entries[listeners[k]].box.min.x <= ei.box.max.x; ++k)
        consider(listeners[k]);
    }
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
  return SphereBounds(c, worldRadius());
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

Bounds BoxCollider::ComputeBounds() const { return ObbBounds(ObbOf(*this)); }

Vector3 BoxCollider::ClosestPoint(Vector3 point) const { return ClosestPointOn(ObbOf(*this), point); }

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
  std::vector<SweepEntry> entries;
  Colliders().ForEach([&](Collider& c) {
    if (!Usable(c)) return;
    SweepEntry entry = EntryOf(c);
    // A collider at a position that is not a number touches nothing, and would spoil the sort.
    if (!Finite(entry.box)) return;
    entry.listens = ObjectListens(*entry.object);
    entries.push_back(entry);
  });
  // Sweep along x: only colliders whose extents overlap there are tested in full.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const SweepEntry& a, const SweepEntry& b) { return a.box.min.x < b.box.min.x; });
  std::vector<ContactPair> contacts;
  CollectContacts(entries, nullptr, contacts);
  // Callbacks may destroy or hide colliders: each contact is checked again before it is sent.
  // Raw pointers suffice: a collider destroyed by a callback is only freed at the end of the frame.
  unsigned long long listenersMade = Component::TriggerStayListenersMade();
  for (size_t k = 0; k < contacts.size(); ++k) {
    Collider* a = entries[contacts[k].i].collider;
    Collider* b = entries[contacts[k].j].collider;
    if (!Usable(*a) || !Usable(*b)) continue;
    SendStay(a->gameObject(), *b);
    if (Usable(*a) && Usable(*b)) SendStay(b->gameObject(), *a);
    if (Component::TriggerStayListenersMade() != listenersMade) {
      // A callback made a listener: the pairs it may now hear are found again from here on.
      listenersMade = Component::TriggerStayListenersMade();
      for (SweepEntry& e : entries) e.listens = ObjectListens(*e.object);
      const ContactPair sent = contacts[k];
      CollectContacts(entries, &sent, contacts);
      k = static_cast<size_t>(-1);  // the loop's ++k starts the new list at its first pair
    }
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
