/*
 * Drives a game's objects, components, coroutines and timers through a fixed sequence of phases
 * per frame, on two clocks, one scaled and one not. Component callbacks may create, destroy or
 * start things at nearly any point, so the code marks entries as destroyed, stopped or cancelled
 * and erases them later, at points where no loop is walking the list. The vectors of shared
 * pointers own objects and components; update lists, tag lists and type indexes hold raw pointers
 * into them and must be swept first. Creation indexes keep those lists sorted, which both the call
 * order and the binary searches rely on.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <unordered_map>

#include "base/Log.h"
#include "engine/core/Time.h"

namespace tv {
namespace {

Runtime* g_current = nullptr;

// Timers compare accumulated double time with due times built from decimal delays; this
// tolerance keeps 0.5 + 0.1 * 5 from landing one frame after 1.0.
constexpr double kTimeTolerance = 1e-7;

}  // namespace

// Scene builders live for the whole process; SceneManager's functions (Scene.cpp) fill it.
std::unordered_map<std::string, SceneBuilder>& SceneRegistry() {
  // A function-local static is built on first use, so scenes can be registered from static
  // initialisers without depending on the order in which source files are initialised.
  static std::unordered_map<std::string, SceneBuilder> registry;
  return registry;
}

// ---------------------------------------------------------------------------------------------
// Construction

Runtime::Runtime() {
  if (g_current) Log::Error("A second engine runtime was made while one is running; it replaces the first");
  g_current = this;
}

Runtime::~Runtime() {
  // Hooks run while objects and components still exist and this runtime is still the current one.
  for (auto& hook : shutdownHooks_) hook();
  // Shutting down calls no component callbacks: what a component refers to outside the runtime
  // may already be gone, and the program saves its state before it stops the runtime.
  for (auto& object : objects_) object->destroyed_ = true;
  for (auto& c : components_) c->destroyed_ = true;
  // Destroying a suspended frame runs the destructors of its locals, so this happens while the
  // components are still allocated. A frame waiting on a child destroys that child through its
  // ChildAwaiter.
  for (auto& r : routines_)
    if (r.top) r.top.destroy();
  routines_.clear();
  timedCalls_.clear();
  pendingStart_.clear();
  updaters_.clear();
  lateUpdaters_.clear();
  typeIndexes_.clear();
  tagIndex_.clear();
  // Components hold raw back-pointers to their objects: drop components first.
  for (auto& object : objects_) object->components_.clear();
  components_.clear();
  objects_.clear();
  // A runtime made later may already have taken over as current; its registration must survive the
  // end of this one.
  if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::Current() {
  assert(g_current && "no engine runtime is running");
  return *g_current;
}

Runtime* Runtime::TryCurrent() { return g_current; }

void Runtime::AddSystem(FramePhase phase, std::string key, std::function<void()> run) {
  // Keys are unique across all phases, not per phase: a key registered for Animation is also
  // refused for EndFrame.
  if (HasSystem(key)) return;
  systems_[phase].emplace_back(std::move(key), std::move(run));
}

bool Runtime::HasSystem(const std::string& key) const {
  for (const auto& [phase, list] : systems_)
    for (const auto& entry : list)
      if (entry.first == key) return true;
  return false;
}

void Runtime::OnShutdown(std::function<void()> run) { shutdownHooks_.push_back(std::move(run)); }

// ---------------------------------------------------------------------------------------------
// The frame

void Runtime::Step(double unscaledDelta) {
  // The negated comparison also catches NaN, which would otherwise poison both clocks for good.
  // Such a frame still runs, with a delta of zero.
  if (!(unscaledDelta >= 0.0) || !std::isfinite(unscaledDelta)) unscaledDelta = 0.0;
  // A switch asked for between frames (for example the first scene) applies before anything runs.
  if (switchPending_) ApplySceneSwitch();

  inFrame_ = true;
  ++frameCount_;
  unscaledDeltaTime_ = unscaledDelta;
  deltaTime_ = unscaledDelta * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;

  RunSystems(FramePhase::BeginFrame);
  RunStarts();
  RunUpdates(false);
  RunTimedCalls();
  RunRoutines(false);
  RunSystems(FramePhase::Animation);
  RunSystems(FramePhase::Navigation);
  RunSystems(FramePhase::Triggers);
  RunUpdates(true);
  RunRoutines(true);
  RunSystems(FramePhase::EndFrame);
  // Due delayed destroys come before the sweep so that their objects are freed in this same frame.
  // The scene switch comes last, when no component, routine or timer of the old scene is on the
  // call stack of this frame.
  RunDelayedDestroys();
  FreeDestroyed();
  AdvanceBackgroundLoads();
  if (switchPending_) ApplySceneSwitch();
  inFrame_ = false;
}

void Runtime::RunFor(double seconds, double step) {
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(seconds)) {
    Log::Error("RunFor needs a positive, finite step and duration");
    return;
  }
  // The tolerance avoids one frame too many from rounding. From time 0 with a step of 0.1 and 1
  // second asked, ten additions give slightly less than 1.0; compared with 1.0 exactly, an
  // eleventh frame would run.
  const double end = unscaledTime_ + seconds - kTimeTolerance;
  while (unscaledTime_ < end) Step(step);
}

void Runtime::RunSystems(FramePhase phase) {
  auto it = systems_.find(phase);
  if (it == systems_.end()) return;
  // The size is read again on each pass, so a system added to this phase by a running system still
  // runs in this frame.
  for (size_t i = 0; i < it->second.size(); ++i) {
    auto run = it->second[i].second;  // a copy: a system may register another
    run();
  }
}

void Runtime::RunStarts() {
  // Components made during a Start get their own Start in the same pass.
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    // Swapping leaves pendingStart_ empty to collect components enabled by the Start calls below;
    // the outer loop then takes them as the next batch.
    batch.swap(pendingStart_);
    std::sort(batch.begin(), batch.end(),
              [](const Component* a, const Component* b) { return a->creationIndex_ < b->creationIndex_; });
    for (Component* c : batch) {
      // A component enabled, disabled and enabled again before its first Start is listed twice,
      // and started_ stops the second call. One that is disabled now is simply dropped, because
      // EnableComponent lists it again when it comes back.
      if (c->destroyed_ || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Runtime::RunUpdates(bool late) {
  // Components made during this pass wait for the next frame (their Start comes first).
  const std::vector<Component*>& list = late ? lateUpdaters_ : updaters_;
  // The count is fixed before the loop. Entries cannot vanish during the pass, since destroyed
  // components leave the list only in FreeDestroyed.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = list[i];  // the list may grow inside the call: index, never hold a reference
    if (c->destroyed_ || !c->started_ || !c->isActiveAndEnabled()) continue;
    if (late)
      c->LateUpdate();
    else
      c->Update();
  }
}

void Runtime::RunTimedCalls() {
  // Due calls run in order of due time; a repeating call that is still due runs again.
  for (int guard = 0; guard < 10000; ++guard) {
    size_t best = timedCalls_.size();
    for (size_t i = 0; i < timedCalls_.size(); ++i) {
      const TimedCall& t = timedCalls_[i];
      if (t.cancelled || t.due > time_ + kTimeTolerance) continue;
      if (best == timedCalls_.size() || t.due < timedCalls_[best].due ||
          (t.due == timedCalls_[best].due && t.id < timedCalls_[best].id))
        best = i;
    }
    if (best == timedCalls_.size()) break;
    TimedCall& t = timedCalls_[best];
    auto owner = t.ownerRef.lock();
    if (!owner || owner->destroyed_) {
      t.cancelled = true;
      continue;
    }
    auto call = t.call;  // the call may add timed calls and move this entry
    // The next due time builds on the old one, not on the current time, so repeats do not drift.
    // With due 1.0, rate 0.1 and time 1.25, the call runs for 1.0, 1.1 and 1.2 in this frame and
    // is left due at 1.3. This is settled before the call, so the call can still cancel its own
    // repetition.
    if (t.rate > 0.0)
      t.due += t.rate;
    else
      t.cancelled = true;
    call();
  }
  std::erase_if(timedCalls_, [](const TimedCall& t) { return t.cancelled; });
}

bool Runtime::RoutineReady(Routine::promise_type& leaf, bool endOfFrame) const {
  // The end-of-frame pass does not compare frame numbers: a routine that began this wait during
  // Update resumes in the same frame.
  if (endOfFrame) return leaf.wait == WaitKind::EndOfFrame;
  switch (leaf.wait) {
    case WaitKind::EndOfFrame: return false;
    case WaitKind::None:
    // A routine started in Update reaches the routine pass of that same frame, so the frame number
    // must have moved on. Without this check a wait of zero seconds begun in frame 10 would end in
    // frame 10 instead of 11.
    case WaitKind::NextFrame: return frameCount_ > leaf.waitFrame;
    case WaitKind::ScaledSeconds: return frameCount_ > leaf.waitFrame && time_ + kTimeTolerance >= leaf.resumeAt;
    case WaitKind::RealSeconds:
      return frameCount_ > leaf.waitFrame && unscaledTime_ + kTimeTolerance >= leaf.resumeAt;
    case WaitKind::Until: return frameCount_ > leaf.waitFrame && (!leaf.until || leaf.until());
  }
  return false;
}

namespace {
// Finds the innermost routine of a chain of awaits. Only that one is suspended on a real wait; its
// callers are suspended on their children, so resuming them directly would skip the child's
// remaining work.
Routine::Handle Leaf(Routine::Handle top) {
  Routine::Handle h = top;
  while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
  return h;
}
}  // namespace

void Runtime::ResumeRoutine(RunningRoutine& r) {
  // Copy what is needed: the routine may start routines and grow the list.
  const unsigned long long id = r.id;
  Routine::Handle top = r.top;
  Routine::Handle leaf = Leaf(top);
  leaf.promise().wait = WaitKind::None;
  leaf.resume();
  // One resume can finish several levels, since a child that ends passes control straight to its
  // parent. Only the end of the top routine retires the entry, which is looked up by id because
  // the list may have moved.
  if (top.done()) {
    for (auto& other : routines_)
      if (other.id == id) other.stopped = true;
  }
}

void Runtime::RunRoutines(bool endOfFrame) {
  // The index and the fresh size allow for routines started by a resumed one. Those are appended
  // and looked at later in this pass, where RoutineReady decides whether they must wait.
  for (size_t i = 0; i < routines_.size(); ++i) {
    RunningRoutine& r = routines_[i];
    if (r.stopped || !r.top || r.top.done()) continue;
    auto owner = r.ownerRef.lock();
    if (!owner || owner->destroyed_) {
      r.stopped = true;
      continue;
    }
    if (!RoutineReady(Leaf(r.top).promise(), endOfFrame)) continue;
    ResumeRoutine(r);
  }
}

void Runtime::RunDelayedDestroys() {
  std::vector<DelayedDestroy> due;
  // Due entries are moved out before anything is destroyed, because OnDisable and OnDestroy may
  // add new delayed destroys to this list. The due time is in scaled time, so a time scale of zero
  // holds these back.
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
    if (d.due > time_ + kTimeTolerance) return false;
    due.push_back(d);
    return true;
  });
  for (auto& d : due) {
    if (auto o = d.object.lock(); o && !o->destroyed_) DestroyTree(*o);
    if (auto c = d.component.lock(); c && !c->destroyed_) DestroyComponentNow(*c);
  }
}

// Drops the destroyed entries of a list kept in creation order, from creation index `first` on.
template <class List>
void Runtime::SweepFrom(List& list, unsigned long long first) {
  // Requires a list sorted by creation index. If the oldest destroyed entry has index 4990 out of
  // 5000, only the last eleven are examined; with kNothingDestroyed the search lands at the end
  // and nothing is touched.
  auto from = std::lower_bound(list.begin(), list.end(), first,
                               [](const auto& entry, unsigned long long index) { return entry->creationIndex_ < index; });
  list.erase(std::remove_if(from, list.end(), [](const auto& entry) { return entry->destroyed_; }), list.end());
}

// Removes `object` from a tag list (creation order) by a binary search: the untagged list holds
// most of the scene.
void Runtime::EraseInOrder(std::vector<GameObject*>& list, GameObject* object) {
  auto at = std::lower_bound(list.begin(), list.end(), object, [](const GameObject* a, const GameObject* b) {
    return a->creationIndex_ < b->creationIndex_;
  });
  if (at != list.end() && *at == object) list.erase(at);
}

void Runtime::FreeDestroyed() {
  // Stopped routines are freed here, when none of them can be running.
  std::erase_if(routines_, [](RunningRoutine& r) {
    if (!r.stopped && r.top && !r.top.done()) return false;
    // Destroying the top frame also frees the children it is waiting for, so the entry needs to
    // track just the top handle.
    if (r.top) r.top.destroy();
    return true;
  });
  if (!anyDestroyed_) return;
  anyDestroyed_ = false;
  std::erase_if(pendingStart_, [](Component* c) { return c->destroyed_; });
  // The lists are in creation order and nothing before the oldest entry destroyed since the last
  // sweep can be destroyed: the sweep starts there instead of at the front of thousands.
  const unsigned long long firstComponent = std::exchange(firstDestroyedComponent_, kNothingDestroyed);
  const unsigned long long firstObject = std::exchange(firstDestroyedObject_, kNothingDestroyed);
  // The raw-pointer lists are swept before components_, because the sweep reads creationIndex_ and
  // destroyed_ through those pointers. Objects go last, as the step before still reaches them
  // through objectsLosingComponents_.
  SweepFrom(updaters_, firstComponent);
  SweepFrom(lateUpdaters_, firstComponent);
  for (auto& [key, index] : typeIndexes_) SweepFrom(index.items, firstComponent);
  SweepFrom(components_, firstComponent);
  // Only the objects that lost a component, in creation order as a full walk would meet them.
  std::sort(objectsLosingComponents_.begin(), objectsLosingComponents_.end(),
            [](const GameObject* a, const GameObject* b) { return a->creationIndex_ < b->creationIndex_; });
  for (GameObject* o : std::exchange(objectsLosingComponents_, {})) {
    o->losesComponents_ = false;
    std::erase_if(o->components_, [](const std::shared_ptr<Component>& c) { return c->destroyed_; });
  }
  SweepFrom(objects_, firstObject);
}

void Runtime::NoteDestroyed(Component& c) {
  ++shapeVersion_;
  anyDestroyed_ = true;
  firstDestroyedComponent_ = std::min(firstDestroyedComponent_, c.creationIndex_);
  // The flag keeps an object from being listed more than once when several of its components are
  // destroyed before the sweep.
  if (!c.owner_->losesComponents_) {
    c.owner_->losesComponents_ = true;
    objectsLosingComponents_.push_back(c.owner_);
  }
}

void Runtime::NoteDestroyed(GameObject& o) {
  ++shapeVersion_;
  anyDestroyed_ = true;
  firstDestroyedObject_ = std::min(firstDestroyedObject_, o.creationIndex_);
}

void Runtime::AdvanceBackgroundLoads() {
  for (auto& op : backgroundLoads_) {
    if (op->switchQueued_) continue;
    ++op->framesLoaded_;
    // The lower bound of one prevents a division by zero. With 8 frames, progress is 0.45 after
    // the fourth and 0.9 after the eighth, where it stays until allowSceneActivation lets the
    // switch be queued.
    const int frames = std::max(1, backgroundLoadFrames);
    op->progress_ = std::min(0.9f, 0.9f * static_cast<float>(op->framesLoaded_) / static_cast<float>(frames));
    if (op->framesLoaded_ >= frames && op->allowSceneActivation) {
      op->switchQueued_ = true;
      pendingScene_ = op->scene_;
      switchPending_ = true;
    }
  }
}

void Runtime::ApplySceneSwitch() {
  // Cleared before any callback runs, so a scene requested by an OnDestroy or by the builder stays
  // pending for a later switch instead of being wiped here.
  switchPending_ = false;
  const std::string name = pendingScene_;
  auto found = SceneRegistry().find(name);
  if (found == SceneRegistry().end()) {
    Log::Error("Scene not found: " + name);
    return;
  }
  // Walks a copy because the callbacks may create objects. Only roots are tested; DestroyTree
  // takes their descendants along.
  for (auto& object : std::vector<std::shared_ptr<GameObject>>(objects_))
    if (!object->parent_ && object->sceneId_ != kPersistentScene) DestroyTree(*object);
  FreeDestroyed();
  activeScene_ = name;
  activeSceneId_ = nextSceneId_++;
  // A queued load is done once a switch is applied, also when a later request replaced its
  // scene: nobody may wait for it forever.
  std::erase_if(backgroundLoads_, [&](const std::shared_ptr<AsyncOperation>& op) {
    if (!op->switchQueued_) return false;
    op->progress_ = 1.0f;
    op->done_ = true;
    return true;
  });
  auto builder = found->second;  // a copy: the builder may register scenes
  builder();
}

void Runtime::LoadScene(const std::string& name) {
  if (!SceneRegistry().contains(name)) {
    Log::Error("Scene not found: " + name);
    return;
  }
  // A later request overwrites an earlier one, so the last scene asked for before the switch is
  // the one that loads.
  pendingScene_ = name;
  switchPending_ = true;
}

std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  if (!SceneRegistry().contains(name)) {
    Log::Error("Scene not found: " + name);
    // An unknown scene is reported as done at once and never queued, so code waiting on the
    // operation does not hang.
    op->done_ = true;
    return op;
  }
  backgroundLoads_.push_back(op);
  return op;
}

// ---------------------------------------------------------------------------------------------
// Objects and components

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
  auto object = std::shared_ptr<GameObject>(new GameObject(*this, std::move(name)));
  object->creationIndex_ = nextObjectIndex_++;
  object->sceneId_ = activeSceneId_;
  objects_.push_back(object);
  // The newest object has the highest creation index, so appending keeps the tag list sorted.
  tagIndex_[object->tag_].push_back(object.get());
  if (parent && !parent->destroyed_) {
    object->parent_ = parent;
    // A child takes its parent's scene, so an object created under a persistent parent outlives
    // scene switches too. With a destroyed parent the object becomes a root of the active scene.
    object->sceneId_ = parent->sceneId_;
    parent->children_.push_back(object.get());
    object->activeInHierarchy_ = parent->activeInHierarchy();
  }
  return object.get();
}

void Runtime::Register(std::shared_ptr<Component> component, GameObject& owner) {
  Component& c = *component;
  c.owner_ = &owner;
  c.creationIndex_ = nextComponentIndex_++;
  ++shapeVersion_;
  // All lists are filled before Wake, so a search made inside Awake already finds this component.
  owner.components_.push_back(component);
  if (c.hasUpdate_) updaters_.push_back(&c);
  if (c.hasLateUpdate_) lateUpdaters_.push_back(&c);
  for (auto& [key, index] : typeIndexes_)
    if (index.cast(&c)) index.items.push_back(&c);
  components_.push_back(std::move(component));
  // A component added to a destroyed object gets no callbacks; it is marked at once and freed by
  // the next sweep.
  if (owner.destroyed_) {
    c.destroyed_ = true;
    NoteDestroyed(c);
    return;
  }
  if (owner.activeInHierarchy()) Wake(c);
}

void Runtime::Wake(Component& c) {
  // Awake runs once, and for a component on a hidden object only when the object is first shown.
  // The state is checked again afterwards because Awake may destroy, disable or hide its own
  // component.
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.destroyed_ || !c.enabled_ || !c.owner_->activeInHierarchy()) return;
  EnableComponent(c);
}

void Runtime::EnableComponent(Component& c) {
  if (c.onEnableCalled_) return;
  // Set before OnEnable, so a callback that leads back here does not trigger a second OnEnable.
  // The flag also pairs the calls: DisableComponent does nothing unless OnEnable came first.
  c.onEnableCalled_ = true;
  if (!c.started_) pendingStart_.push_back(&c);
  c.OnEnable();
}

void Runtime::DisableComponent(Component& c) {
  if (!c.onEnableCalled_) return;
  c.onEnableCalled_ = false;
  c.OnDisable();
}

void Runtime::ActivateTree(GameObject& o) {
  // The copied shared pointers keep the walk valid if callbacks add components. If one of them
  // hides the object, the remaining components are skipped.
  for (auto& c : std::vector<std::shared_ptr<Component>>(o.components_)) {
    if (c->destroyed_ || !o.activeInHierarchy()) continue;
    Wake(*c);
  }
  for (GameObject* child : std::vector<GameObject*>(o.children_))
    if (child->activeSelf_ && !child->destroyed_) ActivateTree(*child);
}

void Runtime::DeactivateTree(GameObject& o) {
  for (auto& c : std::vector<std::shared_ptr<Component>>(o.components_)) {
    if (c->destroyed_) continue;
    DisableComponent(*c);
    // Hiding ends routines for good; showing the object again does not resume them. Timed calls
    // are not cancelled here and go on firing while the object is hidden.
    StopRoutinesOf(*c);
  }
  for (GameObject* child : std::vector<GameObject*>(o.children_))
    if (child->activeSelf_ && !child->destroyed_) DeactivateTree(*child);
}

void Runtime::DestroyTree(GameObject& o) {
  if (o.destroyed_) return;
  // Marked before any callback, so destroying the same object again from inside OnDisable or
  // OnDestroy returns at once.
  o.destroyed_ = true;
  NoteDestroyed(o);
  EraseInOrder(tagIndex_[o.tag_], &o);
  if (o.parent_) std::erase(o.parent_->children_, &o);
  for (GameObject* child : std::vector<GameObject*>(o.children_)) {
    child->parent_ = nullptr;  // the child unlists itself from nobody
    DestroyTree(*child);
    child->parent_ = &o;
  }
  for (auto& c : std::vector<std::shared_ptr<Component>>(o.components_)) DestroyComponentNow(*c);
}

void Runtime::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  // OnDisable runs while the component still counts as live, and OnDestroy comes after its
  // routines and timed calls are stopped. A component that was never awake gets neither.
  DisableComponent(c);
  const bool wasAwake = c.awoken_;
  c.destroyed_ = true;
  NoteDestroyed(c);
  StopRoutinesOf(c);
  CancelTimedCalls(c, {}, true);
  if (wasAwake) c.OnDestroy();
}

void Runtime::DestroyObject(GameObject* object, float delay) {
  if (!object || object->destroyed_) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({object->weak_from_this(), {}, time_ + delay});
    return;
  }
  DestroyTree(*object);
}

void Runtime::DestroyComponent(Component* component, float delay) {
  if (!component || component->destroyed_) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({{}, component->weak_from_this(), time_ + delay});
    return;
  }
  DestroyComponentNow(*component);
}

void Runtime::MarkPersistent(GameObject* object) {
  if (!object) return;
  // Works from the root down because ApplySceneSwitch looks only at the scene id of roots; marking
  // a child alone would not keep it.
  GameObject* root = object;
  while (root->parent_) root = root->parent_;
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->sceneId_ = kPersistentScene;
    for (GameObject* child : o->children_) stack.push_back(child);
  }
}

void Runtime::TagChanged(GameObject& o, const std::string& oldTag) {
  EraseInOrder(tagIndex_[oldTag], &o);
  auto& list = tagIndex_[o.tag_];
  // A retagged object may be older than those already listed, so it is inserted by creation index:
  // object 7 goes between 3 and 9. Appending it would break the binary search in EraseInOrder.
  auto at = std::upper_bound(list.begin(), list.end(), &o, [](const GameObject* a, const GameObject* b) {
    return a->creationIndex_ < b->creationIndex_;
  });
  list.insert(at, &o);
}

std::vector<GameObject*> Runtime::FindWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  auto it = tagIndex_.find(std::string(tag));
  if (it == tagIndex_.end()) return out;
  for (GameObject* o : it->second)
    if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
  return out;
}

std::vector<Component*> Runtime::LiveComponents() const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (!c->destroyed_ && c->owner_->activeInHierarchy()) out.push_back(c.get());
  return out;
}

std::vector<Component*> Runtime::LiveComponentsIncludingHidden() const {
  std::vector<Component*> out;
  for (const auto& c : components_)
    if (!c->destroyed_) out.push_back(c.get());
  return out;
}

Runtime::TypeIndex& Runtime::IndexOfType(std::type_index key, TypeCast cast) {
  auto found = typeIndexes_.find(key);
  if (found != typeIndexes_.end()) return found->second;
  // shownVersion starts at 0 while shapeVersion_ starts at 1, so the first search always builds
  // its answer.
  TypeIndex index{cast, {}, {}, 0};
  for (const auto& c : components_)
    if (cast(c.get())) index.items.push_back(c.get());
  return typeIndexes_.emplace(key, std::move(index)).first->second;
}

const std::vector<void*>& Runtime::ShownComponentsOfType(std::type_index key, TypeCast cast) {
  TypeIndex& index = IndexOfType(key, cast);
  if (index.shownVersion != shapeVersion_) {
    index.shown.clear();
    for (Component* c : index.items)
      if (!c->destroyed_ && c->owner_->activeInHierarchy()) index.shown.push_back(index.cast(c));
    index.shownVersion = shapeVersion_;
  }
  // This refers to the cached list itself. After a change of shape, another search for the same
  // type refills it, so a caller still iterating at that point needs its own copy.
  return index.shown;
}

// ---------------------------------------------------------------------------------------------
// Routines and timed calls

unsigned long long Runtime::StartRoutine(Component& owner, std::string name, Routine routine) {
  // Zero means not started, as ids begin at 1. On a refusal the routine's frame is freed when the
  // parameter goes out of scope; otherwise Release hands it to routines_.
  if (!routine.valid()) return 0;
  if (owner.destroyed_ || !owner.owner_->activeInHierarchy()) {
    Log::Warning("Routine \"" + name + "\" not started: object " + owner.owner_->name + " is hidden");
    return 0;
  }
  const unsigned long long id = nextId_++;
  routines_.push_back({&owner, owner.weak_from_this(), std::move(name), routine.Release(), id});
  // Runs at once up to its first wait.
  ResumeRoutine(routines_.back());
  return id;
}

void Runtime::StopRoutine(const Component& owner, std::string_view name) {
  // Only marks the entries; the frames are freed in FreeDestroyed. A routine can therefore stop
  // itself and still runs on to its next wait.
  for (auto& r : routines_)
    if (r.owner == &owner && r.name == name) r.stopped = true;
}

void Runtime::StopRoutine(unsigned long long id) {
  for (auto& r : routines_)
    if (r.id == id) r.stopped = true;
}

void Runtime::StopRoutinesOf(const Component& c) {
  for (auto& r : routines_)
    if (r.owner == &c) r.stopped = true;
}

bool Runtime::RoutineRunning(const Component& owner, std::string_view name) const {
  for (const auto& r : routines_)
    if (r.owner == &owner && r.name == name && !r.stopped && r.top && !r.top.done()) return true;
  return false;
}

void Runtime::AddTimedCall(Component& owner, std::string name, double delay, double rate,
                           std::function<void()> call) {
  if (owner.destroyed_) return;
  // Negative values become zero: no delay, or no repetition. A call without delay added during
  // Update runs in the same frame, since timed calls follow the updates.
  timedCalls_.push_back({&owner, owner.weak_from_this(), std::move(name), time_ + std::max(0.0, delay),
                         std::max(0.0, rate), std::move(call), nextId_++});
}

void Runtime::CancelTimedCalls(const Component& owner, std::string_view name, bool all) {
  for (auto& t : timedCalls_)
    if (t.owner == &owner && (all || t.name == name)) t.cancelled = true;
}

bool Runtime::HasTimedCall(const Component& owner, std::string_view name, bool any) const {
  // A single call is marked cancelled before it runs, so asking from inside it answers false,
  // while a repeating call still answers true.
  for (const auto& t : timedCalls_)
    if (!t.cancelled && t.owner == &owner && (any || t.name == name)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Routine waits record what they wait for in the suspended frame.

namespace {
Runtime& R() { return Runtime::Current(); }
}  // namespace

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  wait = WaitKind::ScaledSeconds;
  // The wait counts from the moment it begins, so loops pick up the rounding to frames. From time
  // 0 with the default step, 0.3 seconds end in the 20th frame, at 0.3125, and the next such wait
  // is counted from there.
  resumeAt = R().time() + w.seconds;
  waitFrame = R().frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  wait = WaitKind::RealSeconds;
  resumeAt = R().unscaledTime() + w.seconds;
  waitFrame = R().frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = WaitKind::NextFrame;
  waitFrame = R().frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
  wait = WaitKind::EndOfFrame;
  waitFrame = R().frameCount();
  return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = WaitKind::Until;
  until = std::move(w.predicate);
  waitFrame = R().frameCount();
  return {};
}
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  return ChildAwaiter{child.Release()};
}
std::coroutine_handle<> Routine::promise_type::ChildAwaiter::await_suspend(
    std::coroutine_handle<promise_type> caller) noexcept {
  self = caller;
  // The link downwards lets Leaf find the routine to resume; the link upwards lets the child's
  // FinalAwaiter continue the caller when it ends.
  caller.promise().child = child;
  child.promise().parent = caller;
  return child;  // the child runs at once up to its first wait
}
void Routine::promise_type::ChildAwaiter::await_resume() noexcept {
  // The caller's link is cleared before the child is destroyed, or Leaf would later follow a dead
  // handle. Emptying the awaiter's own handle keeps its destructor from destroying the frame
  // twice.
  if (self) self.promise().child = {};
  if (child) child.destroy();
  child = {};
}

}  // namespace tv
