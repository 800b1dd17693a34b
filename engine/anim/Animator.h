#pragma once
// Plays an animation controller on its object. Once per frame, in the animation phase (after
// Update and the routines), it
//   1. takes at most one transition: any-state transitions first, then the current state's,
//      each in file order; a transition holds when all its conditions hold and, with an exit
//      time, once the state's normalized time has reached it; the triggers it tests are used up;
//   2. advances the state by the scaled frame time x `speed` x the state's speed, moves the
//      model by the clip's root motion (its local position, in its own axes), and sends every
//      event whose time it passed, in time order, loop wraps included however large the step.
// Leaving a state calls its behaviours' OnStateExit, entering one their OnStateEnter (the
// default state is entered in the first frame). Events go to the handlers added with
// AddEventHandler and to every component on the object that is an AnimationEventReceiver.
//
// With a controller, parameters are those it declares: another name, or a setter of the wrong
// type, logs one warning and is ignored. Without a controller the animator is a plain store of
// parameters of any name (stand-in models).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace tv {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view functionName, int intParameter) = 0;
};

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

  float speed = 1.0f;  // playback speed; below 0 counts as 0
  bool applyRootMotion = true;

  // Sets the controller and restarts at its default state with default parameters.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  // Loads the controller at a resource path ("anim/hero"); false (and no controller) when
  // the data is missing or faulty.
  bool LoadController(std::string_view path);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;  // also reads a trigger's state
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Switches to a state now (leaving and entering behaviours run at once), at a normalized
  // time of its clip. An unknown name logs a warning and changes nothing.
  void Play(std::string_view stateName, float normalizedTime = 0.0f);
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  std::string currentStateName() const;
  float normalizedTime() const;
  bool IsInTransition(int /*layer*/ = 0) const { return false; }

  // Root motion of the latest frame, in the parent's axes.
  Vector3 deltaPosition() const { return deltaPosition_; }

  using EventHandler = std::function<void(int intParameter)>;
  void AddEventHandler(std::string functionName, EventHandler handler);
  void RemoveEventHandlers(std::string_view functionName);

  // Attaches a behaviour instance to a state (besides those its file names).
  void AddBehaviour(std::string_view stateName, std::shared_ptr<StateMachineBehaviour> behaviour);

  // One animation step by `deltaTime` seconds of scaled time (what the frame system calls).
  void Advance(float deltaTime);

  void Awake() override;

 private:
  struct Param {
    AnimatorParameterType type;
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  Param* FindParam(std::string_view name, AnimatorParameterType wanted, const char* verb);
  const Param* FindParam(std::string_view name, AnimatorParameterType wanted, const char* verb) const;
  void WarnOnce(const std::string& line) const;

  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  bool TryTransition();
  void EnterState(int state, double time);
  std::vector<std::shared_ptr<StateMachineBehaviour>>& BehavioursOf(int state);
  void StepTime(double dt);
  void Dispatch(const AnimationEvent& e);

  std::shared_ptr<const AnimatorController> controller_;
  std::map<std::string, Param, std::less<>> params_;
  std::vector<Param*> paramByIndex_;  // the controller's parameters, by index
  int state_ = -1;
  double time_ = 0.0;  // seconds in the state, growing past the length while a loop repeats
  bool entered_ = false;
  unsigned long long serial_ = 0;  // counts state entries, so a step notices a switch
  Vector3 deltaPosition_;
  std::map<std::string, std::vector<EventHandler>, std::less<>> handlers_;
  std::map<int, std::vector<std::shared_ptr<StateMachineBehaviour>>> behaviours_;
  std::map<int, std::vector<std::shared_ptr<StateMachineBehaviour>>> addedBehaviours_;
  mutable std::vector<std::string> warned_;
};

}  // namespace tv
