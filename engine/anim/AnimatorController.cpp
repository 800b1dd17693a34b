/*
 * Turns JSON text into an AnimatorController in which names have become indices, and keeps one
 * shared copy per path. Load looks in a mutex-guarded cache, reads the file on a miss and hands
 * its text to Parse, which runs Build. Build reads parameters, clips, states and transitions in
 * that order, because later parts refer to earlier ones. A fault found on the way throws
 * ParseError, which Parse turns into a log line and a null result, so a half-built controller
 * never gets out. The lookups by name serve both the build and later queries.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace tv {

namespace {

using nlohmann::json;

// Carries a fault in the content of well-formed JSON. It is a type of its own so that Parse can
// log it apart from the JSON library's exceptions.
struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Being noreturn, it lets callers use a value straight after their check, and lets ReadMode end
// without a return.
[[noreturn]] void Fail(const std::string& what) { throw ParseError(what); }

// The result refers into `object`, so the JSON tree must outlive it. `where` only serves to place
// the fault in the log line.
const json& Field(const json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) Fail(where + ": missing \"" + key + "\"");
  return *it;
}

std::string StringField(const json& object, const char* key, const std::string& where) {
  const json& v = Field(object, key, where);
  if (!v.is_string()) Fail(where + ": \"" + key + "\" must be text");
  return v.get<std::string>();
}

// Only an absent key gives the fallback; a key with the wrong type, null included, is a fault. The
// same holds for BoolOr and ArrayOrEmpty.
float NumberOr(const json& object, const char* key, float fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number()) Fail(where + ": \"" + key + "\" must be a number");
  const double v = it->get<double>();
  if (!std::isfinite(v)) Fail(where + ": \"" + key + "\" must be finite");
  return static_cast<float>(v);
}

bool BoolOr(const json& object, const char* key, bool fallback, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) Fail(where + ": \"" + key + "\" must be true or false");
  return it->get<bool>();
}

// The empty list is static because a reference to it is returned: callers loop over the result
// after this function has ended.
const json& ArrayOrEmpty(const json& object, const char* key, const std::string& where) {
  static const json empty = json::array();
  auto it = object.find(key);
  if (it == object.end()) return empty;
  if (!it->is_array()) Fail(where + ": \"" + key + "\" must be a list");
  return *it;
}

AnimatorParameter ReadParameter(const json& j) {
  if (!j.is_object()) Fail("parameter entry must be an object");
  AnimatorParameter p;
  p.name = StringField(j, "name", "parameter");
  const std::string where = "parameter \"" + p.name + "\"";
  const std::string type = StringField(j, "type", where);
  if (type == "float") {
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = NumberOr(j, "default", 0.0f, where);
  } else if (type == "int") {
    p.type = AnimatorParameterType::Int;
    const float d = NumberOr(j, "default", 0.0f, where);
    // The value is read as a float, so 2.5 is refused here rather than cut to 2. The 1e9 limit
    // keeps the cast below within the range of a 32-bit int.
    if (d != std::floor(d) || std::fabs(d) > 1e9f) Fail(where + ": default must be a whole number");
    p.defaultInt = static_cast<int>(d);
  } else if (type == "bool") {
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = BoolOr(j, "default", false, where);
  } else if (type == "trigger") {
    p.type = AnimatorParameterType::Trigger;
  } else {
    Fail(where + ": unknown type \"" + type + "\"");
  }
  return p;
}

AnimationClip ReadClip(const json& j) {
  if (!j.is_object()) Fail("clip entry must be an object");
  AnimationClip clip;
  clip.name = StringField(j, "name", "clip");
  const std::string where = "clip \"" + clip.name + "\"";
  clip.length = NumberOr(j, "length", 1.0f, where);
  if (!(clip.length > 0.0f)) Fail(where + ": length must be above 0");
  clip.loop = BoolOr(j, "loop", false, where);
  for (const json& e : ArrayOrEmpty(j, "events", where)) {
    if (!e.is_object()) Fail(where + ": event entry must be an object");
    AnimationEvent ev;
    ev.functionName = StringField(e, "function", where + " event");
    const std::string ewhere = where + " event \"" + ev.functionName + "\"";
    ev.time = NumberOr(e, "time", 0.0f, ewhere);
    // Both ends are allowed, so an event may sit exactly on the clip's last moment.
    if (ev.time < 0.0f || ev.time > clip.length) Fail(ewhere + ": time must lie within the clip");
    const float arg = NumberOr(e, "int", 0.0f, ewhere);
    if (arg != std::floor(arg) || std::fabs(arg) > 1e9f) Fail(ewhere + ": \"int\" must be a whole number");
    ev.intParameter = static_cast<int>(arg);
    clip.events.push_back(std::move(ev));
  }
  // Events at 0.5 (A), 0.2 (B) and 0.5 (C) become B, A, C: the stable sort keeps A before C, as
  // the file had them.
  std::stable_sort(clip.events.begin(), clip.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  for (const json& k : ArrayOrEmpty(j, "rootMotion", where)) {
    if (!k.is_array() || k.size() != 4 || !std::all_of(k.begin(), k.end(), [](const json& n) { return n.is_number(); }))
      Fail(where + ": a root motion key is [time, x, y, z]");
    RootMotionKey key{k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}};
    if (!(key.time >= 0.0f && key.time <= clip.length)) Fail(where + ": root motion key time must lie within the clip");
    clip.rootMotion.push_back(key);
  }
  // SampleRoot walks the keys as neighbouring pairs and relies on this order; the file itself may
  // list them in any order.
  std::stable_sort(clip.rootMotion.begin(), clip.rootMotion.end(),
                   [](const RootMotionKey& a, const RootMotionKey& b) { return a.time < b.time; });
  return clip;
}

// Accepts a mode only for the parameter types it can test: "equals" on an int passes, but on a
// float it fails, as does "ifNot" on a trigger. An unknown mode word ends in the same fault.
ConditionMode ReadMode(const std::string& mode, AnimatorParameterType type, const std::string& where) {
  using T = AnimatorParameterType;
  if (mode == "if" && (type == T::Bool || type == T::Trigger)) return ConditionMode::If;
  if (mode == "ifNot" && type == T::Bool) return ConditionMode::IfNot;
  if (mode == "greater" && (type == T::Float || type == T::Int)) return ConditionMode::Greater;
  if (mode == "less" && (type == T::Float || type == T::Int)) return ConditionMode::Less;
  if (mode == "equals" && type == T::Int) return ConditionMode::Equals;
  if (mode == "notEqual" && type == T::Int) return ConditionMode::NotEqual;
  Fail(where + ": condition \"" + mode + "\" does not fit the parameter's type");
}

// Holds a transition until Build has found its owner. The source stays a name because "Any" has no
// state index.
struct PendingTransition {
  std::string from;  // "Any" for any state
  AnimatorTransition transition;
};

// Needs the controller's parameters and states to be complete, as it turns their names into
// indices. With states idle and run, a transition to "run" gets `to` = 1.
PendingTransition ReadTransition(const json& j, const AnimatorController& c) {
  if (!j.is_object()) Fail("transition entry must be an object");
  PendingTransition p;
  p.from = StringField(j, "from", "transition");
  const std::string toName = StringField(j, "to", "transition");
  const std::string where = "transition " + p.from + " -> " + toName;
  p.transition.to = c.FindState(toName);
  if (p.transition.to < 0) Fail(where + ": no state \"" + toName + "\"");
  // The presence of the key is what switches the exit time on, so an exitTime of 0 is not the same
  // as leaving it out.
  if (auto it = j.find("exitTime"); it != j.end()) {
    p.transition.hasExitTime = true;
    p.transition.exitTime = NumberOr(j, "exitTime", 1.0f, where);
    if (p.transition.exitTime < 0.0f) Fail(where + ": exitTime must not be negative");
  }
  p.transition.canTransitionToSelf = BoolOr(j, "canTransitionToSelf", false, where);
  for (const json& cj : ArrayOrEmpty(j, "conditions", where)) {
    if (!cj.is_object()) Fail(where + ": condition entry must be an object");
    AnimatorCondition cond;
    const std::string param = StringField(cj, "parameter", where);
    cond.parameter = c.FindParameter(param);
    if (cond.parameter < 0) Fail(where + ": no parameter \"" + param + "\"");
    cond.mode = ReadMode(StringField(cj, "mode", where), c.parameters[cond.parameter].type, where);
    cond.threshold = NumberOr(cj, "threshold", 0.0f, where);
    p.transition.conditions.push_back(cond);
  }
  return p;
}

// Throws on the first fault, and the partly filled controller is then freed with its shared
// pointer. Names must be unique within parameters, clips and states, since lookups go by name and
// would otherwise reach just one of the twins.
std::shared_ptr<AnimatorController> Build(const json& root) {
  if (!root.is_object()) Fail("the file must hold one object");
  auto c = std::make_shared<AnimatorController>();
  if (auto it = root.find("name"); it != root.end() && it->is_string()) c->name = it->get<std::string>();
  for (const json& p : ArrayOrEmpty(root, "parameters", "controller")) {
    AnimatorParameter param = ReadParameter(p);
    if (c->FindParameter(param.name) >= 0) Fail("parameter \"" + param.name + "\" is declared twice");
    c->parameters.push_back(std::move(param));
  }
  for (const json& cl : ArrayOrEmpty(root, "clips", "controller")) {
    AnimationClip clip = ReadClip(cl);
    for (const auto& other : c->clips)
      if (other.name == clip.name) Fail("clip \"" + clip.name + "\" is declared twice");
    c->clips.push_back(std::move(clip));
  }
  const json& states = ArrayOrEmpty(root, "states", "controller");
  if (states.empty()) Fail("a controller needs at least one state");
  for (const json& s : states) {
    if (!s.is_object()) Fail("state entry must be an object");
    AnimatorState state;
    state.name = StringField(s, "name", "state");
    const std::string where = "state \"" + state.name + "\"";
    // The transition loop below reads "Any" as every state, so a real state of that name could
    // never own transitions.
    if (state.name == "Any") Fail(where + ": the name is reserved for any-state transitions");
    if (c->FindState(state.name) >= 0) Fail(where + " is declared twice");
    const std::string clipName = StringField(s, "clip", where);
    // Clip names are unique by now, so at most one matches; without a match the index keeps its
    // initial -1.
    for (size_t i = 0; i < c->clips.size(); ++i)
      if (c->clips[i].name == clipName) state.clip = static_cast<int>(i);
    if (state.clip < 0) Fail(where + ": no clip \"" + clipName + "\"");
    state.speed = NumberOr(s, "speed", 1.0f, where);
    for (const json& b : ArrayOrEmpty(s, "behaviours", where)) {
      if (!b.is_string()) Fail(where + ": behaviour names are text");
      state.behaviours.push_back(b.get<std::string>());
    }
    c->states.push_back(std::move(state));
  }
  // The first state in the file is the default unless one is named. Index 0 is valid because an
  // empty state list was refused above.
  c->defaultState = 0;
  if (root.contains("defaultState")) {
    const std::string def = StringField(root, "defaultState", "controller");
    c->defaultState = c->FindState(def);
    if (c->defaultState < 0) Fail("no default state \"" + def + "\"");
  }
  // Runs after all states are in, so a transition may lead to a state listed later. Appending
  // keeps file order, which is the order in which transitions are tried.
  for (const json& t : ArrayOrEmpty(root, "transitions", "controller")) {
    PendingTransition p = ReadTransition(t, *c);
    if (p.from == "Any") {
      c->anyStateTransitions.push_back(std::move(p.transition));
      continue;
    }
    const int from = c->FindState(p.from);
    if (from < 0) Fail("transition from unknown state \"" + p.from + "\"");
    c->states[from].transitions.push_back(std::move(p.transition));
  }
  return c;
}

}  // namespace

// Example: with keys at 0 s (z = 0) and 2 s (z = 4), time 0.5 gives t = 0.25 and z = 1. When two
// keys share a time, sampling exactly there gives the first, and later times blend from the
// second.
Vector3 AnimationClip::SampleRoot(float time) const {
  if (rootMotion.empty()) return Vector3::zero();
  if (time <= rootMotion.front().time) return rootMotion.front().position;
  for (size_t i = 1; i < rootMotion.size(); ++i) {
    const RootMotionKey& b = rootMotion[i];
    // The earlier tests failed, so `time` lies after the previous key and this is the first pair
    // that encloses it.
    if (time <= b.time) {
      const RootMotionKey& a = rootMotion[i - 1];
      const float span = b.time - a.time;
      const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
      return a.position + (b.position - a.position) * t;
    }
  }
  return rootMotion.back().position;
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Gives null for an index out of range, such as the -1 of no state. The pointer goes into `clips`,
// so it lasts only as long as the controller does.
const AnimationClip* AnimatorController::ClipOf(int state) const {
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  const int clip = states[state].clip;
  return clip >= 0 && clip < static_cast<int>(clips.size()) ? &clips[clip] : nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view text, std::string_view source) {
  try {
    const json root = json::parse(text.begin(), text.end());
    auto c = Build(root);
    // Covers a name that is absent, empty or not text, all of which Build lets through.
    if (c->name.empty()) c->name = std::string(source);
    return c;
  } catch (const json::exception& e) {
    Log::Error("Animation data " + std::string(source) + " is not valid JSON: " + e.what());
  } catch (const ParseError& e) {
    Log::Error("Animation data " + std::string(source) + " is malformed: " + e.what());
  }
  return nullptr;
}

namespace {
// In `byPath` a null value marks a path whose file was read but found faulty. The transparent
// comparison lets a string_view be looked up without building a string.
struct ControllerCache {
  std::mutex lock;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> byPath;
};
ControllerCache& Cache() {
  static ControllerCache cache;
  return cache;
}
}  // namespace

// The lock is held only around the map, not while reading and parsing, so a slow file doesn't hold
// up loads of other paths.
std::shared_ptr<const AnimatorController> ResourceLoader<AnimatorController>::Load(std::string_view path) {
  ControllerCache& cache = Cache();
  {
    std::lock_guard guard(cache.lock);
    // A hit may be null, which spares a faulty file from being parsed again.
    if (auto it = cache.byPath.find(path); it != cache.byPath.end()) return it->second;
  }
  const auto file = Resources::DataPath(std::string(path) + ".json");
  std::ifstream in(file, std::ios::binary);
  // A missing file gets no cache entry, so the next call looks on disk again.
  if (!in) {
    Resources::ReportMissing(path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // A faulty file is logged once and then reads as absent, like a missing one.
  auto controller = AnimatorController::Parse(text.str(), path);
  std::lock_guard guard(cache.lock);
  // If another thread stored the same path in the meantime, emplace keeps that entry and this copy
  // is dropped, so both callers share one controller.
  return cache.byPath.emplace(std::string(path), controller).first->second;
}

// Controllers already handed out live on through their shared pointers; the next Load of a path
// reads its file again.
void ResourceLoader<AnimatorController>::ClearCache() {
  ControllerCache& cache = Cache();
  std::lock_guard guard(cache.lock);
  cache.byPath.clear();
}

}  // namespace tv
