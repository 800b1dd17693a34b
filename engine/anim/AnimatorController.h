#pragma once
// The data of an animation controller: its parameters, its clips (length, looping, events at
// times, root motion), its states and the transitions between them. Controllers are read from
// JSON files under data/anim/ and shared, unchanged, by every animator that plays them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/resources/Resources.h"

namespace tv {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimationEvent {
  float time = 0.0f;          // seconds into the clip
  std::string functionName;   // what the receivers are told
  int intParameter = 0;
};

struct RootMotionKey {
  float time = 0.0f;
  Vector3 position;  // the model's offset from where the clip began, in its own axes
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds, above 0
  bool loop = false;
  std::vector<AnimationEvent> events;  // by time; equal times keep file order
  std::vector<RootMotionKey> rootMotion;  // by time; empty for none

  // The root offset at `time` (0..length), linear between keys, held before the first and
  // after the last.
  Vector3 SampleRoot(float time) const;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source state
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into clips
  float speed = 1.0f;
  std::vector<std::string> behaviours;  // state behaviour names (StateMachineBehaviour.h)
  std::vector<AnimatorTransition> transitions;
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;  // tried before the state's own
  int defaultState = 0;

  int FindState(std::string_view stateName) const;
  int FindParameter(std::string_view parameterName) const;
  const AnimationClip* ClipOf(int state) const;

  // Reads a controller from JSON text. On any fault of the text (bad JSON, a missing field, a
  // name that refers to nothing) logs one line naming `source` and the fault, and gives nullptr.
  static std::shared_ptr<const AnimatorController> Parse(std::string_view json, std::string_view source);
};

// Loads "anim/hero" from the data folder's anim/hero.json; each path is read once and shared.
template <>
struct ResourceLoader<AnimatorController> {
  static std::shared_ptr<const AnimatorController> Load(std::string_view path);
  static void ClearCache();  // for tests
};

}  // namespace tv
