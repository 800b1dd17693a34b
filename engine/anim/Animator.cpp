/*
 * Plays animation clips as a state machine, one step per frame for each active animator. A step
 * enters the default state if none has been entered yet, takes at most one transition, then moves
 * the clip time on, works out the root motion and sends the events passed. Setting a parameter
 * only stores a value that the next step's transitions look at, while Play switches state at once.
 * Behaviours, handlers and receivers may switch state, replace the controller or destroy the
 * animator from inside a callback, so a serial number that grows with each such change tells the
 * running code to stop. Parameters and added behaviours belong to the current controller and have
 * to be given again after a new one is set.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace tv {

namespace {

// Bounds the work of one step: a clip that would wrap more often than this in one frame
// (a tiny clip and a huge step) fires its events this many times, not without end.
constexpr double kMaxWrapsPerStep = 10000.0;

LiveList<Animator>& Animators() {
  static LiveList<Animator> animators;
  return animators;
}

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

// Joins the shared list and hands it the code that registers the Animation-phase system. That
// system passes over animators that are not active and enabled, so their clip time stands still.
void Animator::Awake() {
  Animators().Add(*this, [] {
    Runtime::Current().AddSystem(FramePhase::Animation, "anim", [] {
      Animators().ForEach([](Animator& a) {
        if (a.isActiveAndEnabled()) a.Advance(Time::deltaTime());
      });
    });
  });
}

// Forgets the old state without calling its exit behaviours; event handlers stay. The new default
// state is only chosen here: its enter behaviours run in the next Advance. The serial goes up so
// that a callback loop of the old controller stops.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  params_.clear();
  paramByIndex_.clear();
  behaviours_.clear();
  addedBehaviours_.clear();
  state_ = -1;
  time_ = 0.0;
  entered_ = false;
  ++serial_;
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters) {
    Param value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool};
    // Conditions name parameters by index, so this keeps a pointer per index into params_, whose
    // elements must therefore stay where they are as more are added. Two parameters of the same
    // name share one element, with the later default.
    paramByIndex_.push_back(&params_.insert_or_assign(p.name, value).first->second);
  }
  state_ = controller_->defaultState;
}

bool Animator::LoadController(std::string_view path) {
  // If nothing is loaded, the previous controller is dropped all the same and the animator is left
  // bare.
  SetController(Resources::Load<AnimatorController>(path));
  return controller_ != nullptr;
}

// The whole text is the key, so a wrong name used every frame is logged once per animator, while a
// different message still gets through.
void Animator::WarnOnce(const std::string& line) const {
  if (std::find(warned_.begin(), warned_.end(), line) != warned_.end()) return;
  warned_.push_back(line);
  Log::Warning(line);
}

Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType wanted, const char* verb) {
  // With no controller, the first set creates the parameter with the type of that call. Setting
  // the same name as another type later goes on to the look-up below and is refused with a
  // warning.
  if (!controller_ && params_.find(name) == params_.end()) {
    // A bare animator keeps whatever it is given.
    return &params_.emplace(std::string(name), Param{wanted}).first->second;
  }
  // Same look-up and warnings as a read; the parameter itself belongs to this (non-const) animator.
  return const_cast<Param*>(std::as_const(*this).FindParam(name, wanted, verb));
}

const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType wanted, const char* verb) const {
  auto it = params_.find(name);
  if (it == params_.end()) {
    if (controller_) WarnOnce("Animator parameter " + std::string(name) + " does not exist in " + controller_->name);
    return nullptr;
  }
  // GetBool may look at a trigger, but SetBool may not set one: the exception holds only for the
  // verb "read".
  const bool triggerAsBool = wanted == AnimatorParameterType::Bool && it->second.type == AnimatorParameterType::Trigger;
  if (it->second.type != wanted && !(triggerAsBool && std::string_view(verb) == "read")) {
    WarnOnce("Animator parameter " + std::string(name) + " is a " + TypeName(it->second.type) + ", not a " +
             TypeName(wanted));
    return nullptr;
  }
  return &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Bool, "set")) p->b = value;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (Param* p = FindParam(name, AnimatorParameterType::Int, "set")) p->i = value;
}
void Animator::SetFloat(std::string_view name, float value) {
  // NaN is dropped and the earlier value stays.
  if (std::isnan(value)) return;
  if (Param* p = FindParam(name, AnimatorParameterType::Float, "set")) p->f = value;
}
void Animator::SetTrigger(std::string_view name) {
  // The flag stays up until a transition that tests it is taken or ResetTrigger clears it.
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "set")) p->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name, AnimatorParameterType::Trigger, "set")) p->b = false;
}
bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Bool, "read");
  return p && p->b;
}
int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Int, "read");
  return p ? p->i : 0;
}
float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name, AnimatorParameterType::Float, "read");
  return p ? p->f : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const { return params_.find(name) != params_.end(); }

// Without a clip the default-made info is returned. Before the first step the default state is
// already reported, although it has not been entered.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
  AnimatorStateInfo info;
  const AnimationClip* clip = controller_ ? controller_->ClipOf(state_) : nullptr;
  if (!clip) return info;
  info.name = controller_->states[state_].name;
  info.length = clip->length;
  info.loop = clip->loop;
  // time_ is not wrapped, so a looping clip goes past 1: 2.5 seconds into a one-second loop give
  // 2.5, the middle of the third round.
  info.normalizedTime = static_cast<float>(time_ / clip->length);
  return info;
}

std::string Animator::currentStateName() const { return GetCurrentAnimatorStateInfo().name; }
float Animator::normalizedTime() const { return GetCurrentAnimatorStateInfo().normalizedTime; }

void Animator::AddEventHandler(std::string functionName, EventHandler handler) {
  handlers_[std::move(functionName)].push_back(std::move(handler));
}

void Animator::RemoveEventHandlers(std::string_view functionName) {
  if (auto it = handlers_.find(functionName); it != handlers_.end()) handlers_.erase(it);
}

void Animator::AddBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> behaviour) {
  const int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0 || !behaviour) {
    WarnOnce("Animator state " + std::string(stateName) + " not found for a behaviour");
    return;
  }
  // The behaviour waits here until its state is next entered or left. If that state is already
  // playing, the first call it gets is the exit.
  addedBehaviours_[state].push_back(std::move(behaviour));
}

// Makes a state's behaviours on first use and keeps them, so each animator has its own instances.
// Names that Create does not know are left out.
std::vector<std::shared_ptr<StateMachineBehaviour>>& Animator::BehavioursOf(int state) {
  auto it = behaviours_.find(state);
  if (it == behaviours_.end()) {
    std::vector<std::shared_ptr<StateMachineBehaviour>> made;
    for (const std::string& name : controller_->states[state].behaviours)
      if (auto b = StateMachineBehaviours::Create(name)) made.push_back(std::move(b));
    it = behaviours_.emplace(state, std::move(made)).first;
  }
  // The behaviours added in code follow those the file names.
  if (auto added = addedBehaviours_.find(state); added != addedBehaviours_.end()) {
    for (auto& b : added->second) it->second.push_back(std::move(b));
    addedBehaviours_.erase(added);
  }
  return it->second;
}

// Runs the exit callbacks while the old state is still current, then switches, then runs the enter
// callbacks. If an exit callback calls Play, that inner switch completes, the serial no longer
// matches and this outer one gives up, so the latest request wins.
void Animator::EnterState(int state, double time) {
  const unsigned long long switchSerial = ++serial_;
  if (entered_ && state_ >= 0) {
    const AnimatorStateInfo leaving = GetCurrentAnimatorStateInfo();
    const int leavingState = state_;
    // Loops over a copy, because a callback may replace the controller, which clears the stored
    // list; the copied pointers also keep the behaviours alive meanwhile.
    for (const auto& b : std::vector(BehavioursOf(leavingState))) {
      b->OnStateExit(*this, leaving);
      if (serial_ != switchSerial || IsDestroyed()) return;  // an exit callback switched state itself
    }
  }
  state_ = state;
  time_ = time;
  entered_ = true;
  const AnimatorStateInfo entering = GetCurrentAnimatorStateInfo();
  for (const auto& b : std::vector(BehavioursOf(state))) {
    b->OnStateEnter(*this, entering);
    if (serial_ != switchSerial || IsDestroyed()) return;
  }
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
  const int state = controller_ ? controller_->FindState(stateName) : -1;
  if (state < 0) {
    WarnOnce("Animator state " + std::string(stateName) + " not found");
    return;
  }
  const AnimationClip* clip = controller_->ClipOf(state);
  // Negative and non-finite positions become 0. On a two-second clip 1.5 means 3.0 seconds: a loop
  // is then half-way through its second round, while the next line holds a clip that does not loop
  // at 2.0, its end.
  double time = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) * clip->length : 0.0;
  if (!clip->loop) time = std::min<double>(time, clip->length);
  EnterState(state, time);
}

// All conditions must hold, so a transition without conditions passes.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const Param& p = *paramByIndex_[c.parameter];
    const float number = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    bool holds = false;
    switch (c.mode) {
      case ConditionMode::If: holds = p.b; break;
      case ConditionMode::IfNot: holds = !p.b; break;
      case ConditionMode::Greater: holds = number > c.threshold; break;
      case ConditionMode::Less: holds = number < c.threshold; break;
      // Equality is tested on the integer value against the rounded threshold: 2.6 is compared as
      // 3.
      case ConditionMode::Equals: holds = p.i == static_cast<int>(std::lround(c.threshold)); break;
      case ConditionMode::NotEqual: holds = p.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    Param& p = *paramByIndex_[c.parameter];
    // Only the triggers this transition tests are cleared; others stay set for a later step.
    if (p.type == AnimatorParameterType::Trigger) p.b = false;
  }
}

bool Animator::TryTransition() {
  // Transitions from any state come before the state's own, and within each list the first that
  // holds wins. Exit times are not looked at here.
  for (const AnimatorTransition& t : controller_->anyStateTransitions) {
    if (t.to == state_ && !t.canTransitionToSelf) continue;
    if (!ConditionsHold(t)) continue;
    // Triggers are cleared before the callbacks run, so one set again by a callback is kept. It
    // also has to come first because a callback may replace the controller that t belongs to.
    ConsumeTriggers(t);
    EnterState(t.to, 0.0f);
    return true;
  }
  const AnimationClip* clip = controller_->ClipOf(state_);
  // Counts whole loops too: at 1.1 an exit time of 0.75 has passed, so the transition does not
  // wait for 0.75 of the second round.
  const double normalized = time_ / clip->length;
  for (const AnimatorTransition& t : controller_->states[state_].transitions) {
    if (t.hasExitTime) {
      // A clip that does not loop stops at its end, so an exit time past 1 means its end.
      const float exit = clip->loop ? t.exitTime : std::min(t.exitTime, 1.0f);
      if (normalized < exit) continue;
    }
    if (!ConditionsHold(t)) continue;
    ConsumeTriggers(t);
    EnterState(t.to, 0.0f);
    return true;
  }
  return false;
}

void Animator::Advance(float deltaTime) {
  // Cleared before any return, so a step without movement does not report the last one's.
  deltaPosition_ = Vector3::zero();
  if (!controller_ || state_ < 0) return;
  if (!entered_) {
    EnterState(state_, time_);
    if (IsDestroyed() || !controller_) return;
  }
  // Comes before the time step, so a state reached now already plays for this frame's time.
  TryTransition();
  if (IsDestroyed() || !controller_) return;
  // A negative speed counts as 0, so clips do not run backwards. Otherwise the two speeds
  // multiply: 1.5 and 2 turn a step of 0.1 seconds into 0.3.
  const float rate = std::max(0.0f, speed) * controller_->states[state_].speed;
  const double dt = std::isfinite(deltaTime) && deltaTime > 0.0f ? double(deltaTime) * std::max(0.0f, rate) : 0.0;
  StepTime(dt);
}

void Animator::StepTime(double dt) {
  const AnimationClip& clip = *controller_->ClipOf(state_);
  const double length = clip.length;
  const double t0 = time_;
  double t1 = t0 + dt;
  if (clip.loop) {
    t1 = std::min(t1, t0 + length * kMaxWrapsPerStep);
  } else {
    t1 = std::min(t1, length);
  }
  // Ends the step when no time passes: a zero step, or a clip already at its end, which thus does
  // not send its last events again. A clip of length 0 also stops here, before the divisions by
  // length.
  if (!(t1 > t0)) return;
  // Stored before the events go out, so a handler that asks for the position sees the end of this
  // step.
  time_ = t1;

  // Root motion: the offset gained over [t0, t1], whole loops included.
  if (!clip.rootMotion.empty()) {
    Vector3 delta;
    if (clip.loop) {
      // Whole loops crossed, plus the position in the last loop, minus that in the first. With
      // length 1, a step from 0.8 to 2.3 and one unit of travel per loop: 2 + 0.3 - 0.8 = 1.5.
      const double c0 = std::floor(t0 / length), c1 = std::floor(t1 / length);
      const Vector3 perLoop = clip.SampleRoot(clip.length) - clip.SampleRoot(0.0f);
      delta = perLoop * static_cast<float>(c1 - c0) + clip.SampleRoot(static_cast<float>(t1 - c1 * length)) -
              clip.SampleRoot(static_cast<float>(t0 - c0 * length));
    } else {
      delta = clip.SampleRoot(static_cast<float>(t1)) - clip.SampleRoot(static_cast<float>(t0));
    }
    // Turned by the object's own rotation and recorded even when applyRootMotion is off, so other
    // code can apply the movement itself.
    deltaPosition_ = transform().localRotation * delta;
    if (applyRootMotion) transform().localPosition += deltaPosition_;
  }

  // Events: each event time T in [t0, t1) is passed once; a clip that ends also sends the
  // events that sit exactly at its end.
  const unsigned long long serial = serial_;
  // Checked after every event, before clip is touched again: a handler may have let go of the
  // controller that owns it. Once the state has changed, the old clip's remaining events are
  // dropped.
  auto stillPlaying = [&] { return serial_ == serial && !IsDestroyed() && controller_; };
  if (clip.loop) {
    // An event at the very end of a loop happens when the next loop begins; the loop before
    // the first one is visited for that reason (but nothing happens before time 0).
    const double firstLoop = std::floor(t0 / length) - 1.0, lastLoop = std::floor(t1 / length);
    for (double loop = firstLoop; loop <= lastLoop; loop += 1.0) {
      for (const AnimationEvent& e : clip.events) {
        const double at = loop * length + e.time;
        // With length 1 and an event at 1.0, a step from 1.0 to 1.2 finds it through loop 0, the
        // loop before the current one. In a step starting at 0, loop -1 would put it at time 0,
        // which the last test rejects; an event with time 0 still fires.
        if (at < t0 || at >= t1 || (at <= 0.0 && e.time > 0.0f)) continue;
        Dispatch(e);
        if (!stillPlaying()) return;
      }
    }
  } else {
    const bool reachedEnd = t1 >= length;
    for (const AnimationEvent& e : clip.events) {
      // A step from 0.9 to 1.0 on a one-second clip fails the first test for an event at 1.0, as
      // the range excludes its end; the second test lets it through.
      const bool passed = (e.time >= t0 && e.time < t1) || (reachedEnd && e.time >= length && t0 < length);
      if (!passed) continue;
      Dispatch(e);
      if (!stillPlaying()) return;
    }
  }
}

void Animator::Dispatch(const AnimationEvent& e) {
  if (auto it = handlers_.find(e.functionName); it != handlers_.end()) {
    // A copy, since a handler may add or remove handlers for this name while the loop runs.
    const std::vector<EventHandler> calls = it->second;
    for (const auto& call : calls)
      if (call) call(e.intParameter);
  }
  if (IsDestroyed()) return;
  // Raw pointers suffice: destroyed components are only freed at the end of the frame.
  std::vector<Component*> targets;
  targets.reserve(gameObject().components().size());
  // The list is copied first because a receiver may add components, which could move the original
  // under the loop.
  for (const auto& c : gameObject().components()) targets.push_back(c.get());
  for (Component* c : targets) {
    // Tested just before each call, as an earlier receiver may have destroyed or disabled this
    // one.
    if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
    if (auto* receiver = dynamic_cast<AnimationEventReceiver*>(c))
      receiver->OnAnimationEvent(e.functionName, e.intParameter);
  }
}

}  // namespace tv
