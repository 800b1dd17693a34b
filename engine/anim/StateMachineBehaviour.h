#pragma once
// Code attached to states of an animation controller, called when its state is entered and
// left. Controller files name behaviours per state; the game registers a factory under each
// name, and every animator gets its own instances (made the first time they are needed).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

class Animator;

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0.0f;  // grows past 1 while a looping state repeats
  float length = 0.0f;          // seconds of the state's clip
  bool loop = false;
  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

using StateMachineBehaviourFactory = std::function<std::shared_ptr<StateMachineBehaviour>()>;

namespace StateMachineBehaviours {
void Register(std::string name, StateMachineBehaviourFactory factory);
template <class T>
void Register(std::string name) {
  Register(std::move(name), [] { return std::make_shared<T>(); });
}
// A new instance, or nullptr (logged once per name) when nothing is registered under `name`.
std::shared_ptr<StateMachineBehaviour> Create(std::string_view name);
void Clear();  // for tests
}  // namespace StateMachineBehaviours

}  // namespace tv
