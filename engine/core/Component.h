#pragma once
// The base of every behaviour in a scene. The runtime calls, in this order over a component's
// life: Awake and OnEnable when it is made on an active object (Awake waits until the object is
// first active otherwise), Start before its first Update, Update and LateUpdate every frame while
// it is enabled on an active object, OnDisable when it or its object is switched off, and
// OnDestroy when it or its object is destroyed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace tv {

class GameObject;
class Transform;
class Collider;
class Runtime;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Called every frame for each trigger volume this object's collider is inside of (or that
  // is inside this object's trigger).
  virtual void OnTriggerStay(Collider& /*other*/) {}
  // False when the component's class keeps the empty OnTriggerStay above: the contact pass
  // skips objects on which nothing listens, which keeps a dense crowd from costing a call per
  // pair of bodies.
  bool listensToTriggerStay() const { return listensToTriggerStay_; }
  // Components made so far whose class has its own OnTriggerStay, so the contact pass notices
  // one that a callback adds while it delivers.
  static unsigned long long TriggerStayListenersMade();

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  template <class T = Component>
  Handle<T> handle() {
    return Handle<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
  }
  template <class T>
  T* GetComponent() const;

  // Timed calls by name, on scaled time. They go on while the object is hidden, and end when the
  // component is destroyed or the call is cancelled.
  void Invoke(std::string name, float delay, std::function<void()> call);
  void InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  // Routines, started at once and stopped by name or by handle.
  RoutineHandle StartCoroutine(std::string name, Routine routine);
  RoutineHandle StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }
  void StopCoroutine(std::string_view name);
  void StopCoroutine(RoutineHandle routine);
  void StopAllCoroutines();
  bool IsRunning(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool onEnableCalled_ = false;  // OnEnable ran and OnDisable is owed
  bool destroyed_ = false;
  bool listensToTriggerStay_ = true;
  bool hasUpdate_ = true;      // the class has its own Update: the update pass visits it
  bool hasLateUpdate_ = true;  // likewise for LateUpdate
  unsigned long long creationIndex_ = 0;
  static void CountTriggerStayListener();
};

// Whether T, or a class between it and Component, declares OnTriggerStay. Anything the check
// cannot read (an overload set, a private override) counts as listening.
template <class T>
constexpr bool HasOwnTriggerStay() {
  if constexpr (requires { requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>; }) {
    return false;
  } else {
    return true;
  }
}

// Whether T, or a class between it and Component, declares Update (LateUpdate). Most components
// (texts, images, buttons, colliders) have neither, and a scene holds thousands of them: the
// update passes visit only those that do. Anything the check cannot read counts as having one.
template <class T>
constexpr bool HasOwnUpdate() {
  if constexpr (requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; }) {
    return false;
  } else {
    return true;
  }
}
template <class T>
constexpr bool HasOwnLateUpdate() {
  if constexpr (requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; }) {
    return false;
  } else {
    return true;
  }
}

}  // namespace tv
