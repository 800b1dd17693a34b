#pragma once
// The runtime runs frames. One frame, in this order:
//   1. apply a pending scene switch
//   2. BeginFrame systems (input, completions handed over from other threads)
//   3. Start for components that have not started
//   4. Update, in creation order
//   5. due timed calls
//   6. resumed routines
//   7. Animation systems (events crossed this frame, state enter/exit, root motion)
//   8. Navigation systems
//   9. Trigger systems (stay contacts)
//  10. LateUpdate, in creation order
//  11. end-of-frame routines
//  12. EndFrame systems, then deferred destroys are freed
// Exactly one runtime is current at a time; the free functions (Time, Destroy, tag search,
// scenes) act on it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace tv {

enum class FramePhase { BeginFrame, Animation, Navigation, Triggers, EndFrame };

class Runtime {
 public:
  // 1/64 s: exact in binary, so timers land on the frames the design implies.
  static constexpr double kDefaultStep = 1.0 / 64.0;

  Runtime();
  // Frees every object without calling component callbacks.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  // Runs one frame that advances unscaled time by `unscaledDelta` seconds.
  void Step(double unscaledDelta = kDefaultStep);
  // Runs frames of `step` until `seconds` of unscaled time have passed.
  void RunFor(double seconds, double step = kDefaultStep);

  // An engine service that runs once per frame in `phase`. Registering a key twice keeps the
  // first; services stay for the runtime's life.
  void AddSystem(FramePhase phase, std::string key, std::function<void()> run);
  bool HasSystem(const std::string& key) const;
  // Called once when the runtime is destroyed, before objects are freed (for service state).
  void OnShutdown(std::function<void()> run);

  // Time.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double deltaTime() const { return deltaTime_; }
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s >= 0.0f && s <= 1e6f ? s : 0.0f; }  // NaN and negatives stop time
  long long frameCount() const { return frameCount_; }

  // Scenes.
  const std::string& activeScene() const { return activeScene_; }
  int activeSceneId() const { return activeSceneId_; }
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  int backgroundLoadFrames = 8;

  // Objects.
  GameObject* CreateObject(std::string name, GameObject* parent);
  void DestroyObject(GameObject* object, float delay);
  void DestroyComponent(Component* component, float delay);
  void MarkPersistent(GameObject* object);
  std::vector<GameObject*> FindWithTag(std::string_view tag) const;
  std::vector<Component*> LiveComponents() const;
  // Every live component, hidden objects' included (a full scan, for tools and tests).
  std::vector<Component*> LiveComponentsIncludingHidden() const;
  // The live components on active objects that `cast` (a dynamic_cast to the key's type, as
  // void*) accepts, cast, in creation order: what a search by type answers. The runtime keeps,
  // per key, the components that match (the first call scans them all, later ones are tested
  // once when made) and the last answer, which stands until the scene's shape changes: searches
  // do not walk the scene.
  using TypeCast = void* (*)(Component*);
  const std::vector<void*>& ShownComponentsOfType(std::type_index key, TypeCast cast);
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend struct Routine::promise_type;

  struct TimedCall {
    Component* owner;
    std::weak_ptr<Component> ownerRef;
    std::string name;
    double due;
    double rate;  // 0 for a single call
    std::function<void()> call;
    unsigned long long id;
    bool cancelled = false;
  };
  struct RunningRoutine {
    Component* owner;
    std::weak_ptr<Component> ownerRef;
    std::string name;
    Routine::Handle top;
    unsigned long long id;
    bool stopped = false;
  };
  struct DelayedDestroy {
    std::weak_ptr<GameObject> object;
    std::weak_ptr<Component> component;
    double due;
  };

  // Lifecycle helpers.
  void Register(std::shared_ptr<Component> component, GameObject& owner);
  void Wake(Component& c);             // Awake then OnEnable as the object's state allows
  void ActivateTree(GameObject& o);    // after SetActive(true)
  void DeactivateTree(GameObject& o);  // after SetActive(false)
  void DisableComponent(Component& c);
  void EnableComponent(Component& c);
  void DestroyTree(GameObject& o);
  void DestroyComponentNow(Component& c);
  void NoteDestroyed(Component& c);  // for the end-of-frame sweep
  void NoteDestroyed(GameObject& o);
  template <class List>
  static void SweepFrom(List& list, unsigned long long first);
  static void EraseInOrder(std::vector<GameObject*>& list, GameObject* object);
  void StopRoutinesOf(const Component& c);
  void TagChanged(GameObject& o, const std::string& oldTag);

  // Frame phases.
  void ApplySceneSwitch();
  void RunSystems(FramePhase phase);
  void RunStarts();
  void RunUpdates(bool late);
  void RunTimedCalls();
  void RunRoutines(bool endOfFrame);
  bool RoutineReady(Routine::promise_type& leaf, bool endOfFrame) const;
  void ResumeRoutine(RunningRoutine& r);
  void AdvanceBackgroundLoads();
  void RunDelayedDestroys();
  void FreeDestroyed();

  // Routines and timed calls (public through Component).
  unsigned long long StartRoutine(Component& owner, std::string name, Routine routine);
  void StopRoutine(const Component& owner, std::string_view name);
  void StopRoutine(unsigned long long id);
  bool RoutineRunning(const Component& owner, std::string_view name) const;
  void AddTimedCall(Component& owner, std::string name, double delay, double rate, std::function<void()> call);
  void CancelTimedCalls(const Component& owner, std::string_view name, bool all);
  bool HasTimedCall(const Component& owner, std::string_view name, bool any) const;

  double time_ = 0.0, unscaledTime_ = 0.0, deltaTime_ = 0.0, unscaledDeltaTime_ = 0.0;
  float timeScale_ = 1.0f;
  long long frameCount_ = 0;
  bool inFrame_ = false;

  unsigned long long nextObjectIndex_ = 1, nextComponentIndex_ = 1, nextId_ = 1;
  std::vector<std::shared_ptr<GameObject>> objects_;  // creation order; destroyed ones until freed
  std::vector<std::shared_ptr<Component>> components_;  // creation order
  // The components whose class has its own Update (LateUpdate), creation order. Owned through
  // components_, so an entry stays valid until FreeDestroyed drops both.
  std::vector<Component*> updaters_, lateUpdaters_;
  struct TypeIndex {
    TypeCast cast;
    std::vector<Component*> items;  // creation order, owned through components_
    std::vector<void*> shown;  // the live ones on active objects, cast, as of shownVersion
    unsigned long long shownVersion = 0;
  };
  TypeIndex& IndexOfType(std::type_index key, TypeCast cast);
  // Moves on whenever a component is made or destroyed or an object's active-in-hierarchy flag
  // changes: everything that can change which components a search by type finds.
  unsigned long long shapeVersion_ = 1;
  std::unordered_map<std::type_index, TypeIndex> typeIndexes_;
  std::vector<Component*> pendingStart_;
  std::unordered_map<std::string, std::vector<GameObject*>> tagIndex_;  // live objects, creation order
  std::vector<TimedCall> timedCalls_;
  std::vector<RunningRoutine> routines_;
  std::vector<DelayedDestroy> delayedDestroys_;
  bool anyDestroyed_ = false;
  // What the next sweep must look at (see FreeDestroyed).
  static constexpr unsigned long long kNothingDestroyed = ~0ull;
  unsigned long long firstDestroyedComponent_ = kNothingDestroyed, firstDestroyedObject_ = kNothingDestroyed;
  std::vector<GameObject*> objectsLosingComponents_;

  std::string activeScene_;
  int activeSceneId_ = 1;
  int nextSceneId_ = 2;
  static constexpr int kPersistentScene = 0;
  std::string pendingScene_;
  bool switchPending_ = false;
  std::vector<std::shared_ptr<AsyncOperation>> backgroundLoads_;

  std::map<FramePhase, std::vector<std::pair<std::string, std::function<void()>>>> systems_;
  std::vector<std::function<void()>> shutdownHooks_;
};

}  // namespace tv
