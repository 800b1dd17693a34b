/*
 * Forwards a component's timed calls, routines and enabled changes to its owner's runtime, passing
 * the component along so the runtime knows whose they are. owner_ is null until the object
 * attaches the component, which happens after construction, so a constructor must not use these
 * methods.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace tv {

Transform& Component::transform() const { return owner_->transform(); }

namespace {
// The count never goes down, so it shows that a listener was added, not how many are alive.
unsigned long long& TriggerStayListeners() {
  static unsigned long long made = 0;
  return made;
}
}  // namespace

unsigned long long Component::TriggerStayListenersMade() { return TriggerStayListeners(); }
void Component::CountTriggerStayListener() { ++TriggerStayListeners(); }

bool Component::isActiveAndEnabled() const { return !destroyed_ && enabled_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (destroyed_ || enabled == enabled_) return;
  // Set before the runtime is told, so callbacks run from there see the new value. On a hidden
  // object, enabling only records the flag.
  enabled_ = enabled;
  Runtime& rt = owner_->runtime_;
  if (!enabled) {
    rt.DisableComponent(*this);
  } else if (owner_->activeInHierarchy()) {
    rt.Wake(*this);
  }
}

void Component::Invoke(std::string name, float delay, std::function<void()> call) {
  // A single call is passed as rate 0, so InvokeRepeating with rate 0 makes the same request.
  owner_->runtime_.AddTimedCall(*this, std::move(name), delay, 0.0, std::move(call));
}

void Component::InvokeRepeating(std::string name, float delay, float rate, std::function<void()> call) {
  owner_->runtime_.AddTimedCall(*this, std::move(name), delay, rate, std::move(call));
}

// The last argument is true in the overloads without a name, which keeps an empty name distinct
// from all names.
void Component::CancelInvoke(std::string_view name) { owner_->runtime_.CancelTimedCalls(*this, name, false); }
void Component::CancelInvoke() { owner_->runtime_.CancelTimedCalls(*this, {}, true); }
bool Component::IsInvoking(std::string_view name) const { return owner_->runtime_.HasTimedCall(*this, name, false); }
bool Component::IsInvoking() const { return owner_->runtime_.HasTimedCall(*this, {}, true); }

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
  return RoutineHandle{owner_->runtime_.StartRoutine(*this, std::move(name), std::move(routine))};
}
void Component::StopCoroutine(std::string_view name) { owner_->runtime_.StopRoutine(*this, name); }
void Component::StopCoroutine(RoutineHandle routine) {
  if (routine) owner_->runtime_.StopRoutine(routine.id);
}
void Component::StopAllCoroutines() { owner_->runtime_.StopRoutinesOf(*this); }
bool Component::IsRunning(std::string_view name) const { return owner_->runtime_.RoutineRunning(*this, name); }

}  // namespace tv
