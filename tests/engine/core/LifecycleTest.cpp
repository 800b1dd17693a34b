/*
 * Checks when component callbacks fire, when handles stop resolving, and what tag, name and type
 * lookups answer as objects are shown, hidden, moved and destroyed. Each test builds a Runtime
 * before it creates objects, since Create, Destroy and the searches take no runtime argument. Step
 * then advances one frame. The callback tests attach a Probe that appends "label.callback" entries
 * to a Journal and mostly compare the whole list, so an extra, missing or reordered callback
 * fails. Destruction has two stages: an object reads as gone at once, and its memory goes at the
 * end of the frame.
 */
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "engine/core/Runtime.h"

using tvtest::Journal;
using tvtest::Probe;

TEST(Lifecycle, CallbacksRunInEngineOrder) {
  tv::Runtime rt;
  Journal j;
  auto* obj = tv::GameObject::Create("a");
  obj->AddComponent<Probe>(j, "a");
  // No Step has run yet, so Awake and OnEnable must come from inside AddComponent itself.
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  rt.Step();
  rt.Step();
  obj->SetActive(false);
  tv::Destroy(obj);
  // Two steps give one Start but two Update and LateUpdate pairs. Hiding and then destroying gives
  // a single OnDisable, and OnDestroy is already logged without a further Step.
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate",
                        "a.OnDisable", "a.OnDestroy"}));
}

TEST(Lifecycle, HiddenObjectWakesWhenFirstShown) {
  tv::Runtime rt;
  Journal j;
  auto* obj = tv::GameObject::Create("a");
  // The object is hidden before the component is added, so AddComponent has nothing to wake and
  // Awake is put off until the first show.
  obj->SetActive(false);
  obj->AddComponent<Probe>(j, "a");
  rt.Step();
  EXPECT_TRUE(j.empty());
  obj->SetActive(true);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable"}));
  rt.Step();
  EXPECT_EQ(j.back(), "a.LateUpdate");
  // Entries 0 and 1 are Awake and OnEnable from the show, so index 2 is the first thing the
  // following Step did: Start comes before Update.
  EXPECT_EQ(j[2], "a.Start");
}

TEST(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrStarted) {
  tv::Runtime rt;
  Journal j;
  auto* obj = tv::GameObject::Create("a");
  struct Quiet : Probe {
    using Probe::Probe;
    void Awake() override {
      Probe::Awake();
      // Disabling inside Awake comes before OnEnable is due, so the component is never enabled.
      // That is why neither OnEnable nor OnDisable shows up in the journal after the first Step.
      SetEnabled(false);
    }
  };
  auto* c = obj->AddComponent<Quiet>(j, "a");
  rt.Step();
  EXPECT_EQ(j, (Journal{"a.Awake"}));
  // Enabling runs the held back OnEnable. Start was still owed, so the next Step pays it before
  // the first Update.
  c->SetEnabled(true);
  rt.Step();
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, UpdatesFollowCreationOrderAndNewComponentsWaitAFrame) {
  tv::Runtime rt;
  Journal j;
  struct Spawner : tv::Component {
    Journal& j;
    bool spawned = false;
    explicit Spawner(Journal& journal) : j(journal) {}
    void Update() override {
      j.push_back("spawner.Update");
      // The flag limits the spawner to one new object, otherwise the second Step would add more
      // entries to the journal.
      if (!spawned) {
        spawned = true;
        tv::GameObject::Create("late")->AddComponent<Probe>(j, "late");
      }
    }
  };
  tv::GameObject::Create("first")->AddComponent<Spawner>(j);
  rt.Step();
  // A component added during Update wakes at once but takes no further part in that frame: even
  // LateUpdate, which runs later in the same Step, passes it by.
  EXPECT_EQ(j, (Journal{"spawner.Update", "late.Awake", "late.OnEnable"}));
  j.clear();
  rt.Step();
  // Pending Start calls run ahead of the Update pass, so late.Start precedes spawner.Update.
  // Within the pass the older spawner goes first.
  EXPECT_EQ(j, (Journal{"late.Start", "spawner.Update", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, HidingParentDisablesChildrenAndShowingRestoresThem) {
  tv::Runtime rt;
  Journal j;
  auto* parent = tv::GameObject::Create("p");
  auto* child = tv::GameObject::Create("c", parent);
  child->AddComponent<Probe>(j, "c");
  // Drops the Awake and OnEnable of creation, which leaves only what hiding and showing cause.
  j.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched by hiding the parent. That is how showing the parent can
  // bring the child back without anyone having to remember its state.
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_EQ(j, (Journal{"c.OnDisable", "c.OnEnable"}));
}

TEST(Lifecycle, ComponentsCanBeRemovedAtRunTime) {
  tv::Runtime rt;
  Journal j;
  auto* obj = tv::GameObject::Create("a");
  auto* probe = obj->AddComponent<Probe>(j, "a");
  rt.Step();
  tv::Destroy(probe);
  // The lookup misses the component straight after Destroy, while the component list is checked
  // for emptiness only after the Step.
  EXPECT_EQ(obj->GetComponent<Probe>(), nullptr);
  rt.Step();
  EXPECT_EQ(j.back(), "a.OnDestroy");
  EXPECT_EQ(obj->components().size(), 0u);
}

TEST(Handles, ReadAbsentAtOnceAfterDestroy) {
  tv::Runtime rt;
  Journal j;
  auto* obj = tv::GameObject::Create("a");
  auto* child = tv::GameObject::Create("b", obj);
  auto* probe = child->AddComponent<Probe>(j, "b");
  tv::Handle<tv::GameObject> objHandle = obj->handle();
  tv::Handle<Probe> probeHandle = probe->handle<Probe>();
  // A handle to a derived component converts to a handle to its base, and both must go absent
  // together.
  tv::Handle<tv::Component> asBase = probeHandle;
  ASSERT_TRUE(objHandle);
  ASSERT_TRUE(asBase);
  // Destroying the parent takes the child and its probe along, so handles to three different
  // things are emptied by one call.
  tv::Destroy(obj);
  EXPECT_FALSE(objHandle);
  EXPECT_FALSE(probeHandle);
  EXPECT_FALSE(asBase);
  // Using the raw pointer is still valid here because the memory lasts until the end of the frame.
  // After the Step below, only the handles may be read.
  EXPECT_EQ(obj->Find("b"), nullptr);
  rt.Step();  // freed at the end of the frame
  EXPECT_FALSE(objHandle);
  EXPECT_EQ(rt.objectCount(), 0u);
}

TEST(Handles, DelayedDestroyFollowsScaledTime) {
  tv::Runtime rt;
  auto* obj = tv::GameObject::Create("a");
  auto h = obj->handle();
  tv::Destroy(obj, 1.0f);
  rt.SetTimeScale(0.5f);
  // RunFor counts unscaled seconds: 1.5 at half speed is 0.75 scaled, short of the 1.0 delay.
  rt.RunFor(1.5);  // 0.75 scaled seconds
  EXPECT_TRUE(h);
  // Another 0.5 brings the total to 2.0 real, or 1.0 scaled, seconds. The extra 1/64 is one more
  // frame, so the check does not hang on the exact frame of the deadline.
  rt.RunFor(0.5 + 1.0 / 64);
  EXPECT_FALSE(h);
}

TEST(Tags, SearchFindsLiveActiveObjectsInCreationOrder) {
  tv::Runtime rt;
  auto* a = tv::GameObject::Create("a");
  auto* b = tv::GameObject::Create("b");
  auto* c = tv::GameObject::Create("c");
  auto* d = tv::GameObject::Create("d");
  // Tags are given in the order c, a, d, b, so an answer in tagging order would not pass for one
  // in creation order.
  c->SetTag("Enemy");
  a->SetTag("Enemy");
  d->SetTag("Enemy");
  b->SetTag("Enemy");
  EXPECT_EQ(tv::FindGameObjectsWithTag("Enemy"), (std::vector<tv::GameObject*>{a, b, c, d}));
  b->SetActive(false);
  tv::Destroy(c);
  d->SetTag("Die");
  // Three ways to drop out of a search, with no Step in between: b is hidden, c is destroyed, and
  // d now carries another tag.
  EXPECT_EQ(tv::FindGameObjectsWithTag("Enemy"), (std::vector<tv::GameObject*>{a}));
  EXPECT_EQ(tv::FindGameObjectsWithTag("Die"), (std::vector<tv::GameObject*>{d}));
  EXPECT_EQ(tv::FindWithTag("Player"), nullptr);
}

TEST(Hierarchy, NamedChildLookupAndWorldPositions) {
  tv::Runtime rt;
  auto* root = tv::GameObject::Create("root");
  auto* panel = tv::GameObject::Create("Panel", root);
  auto* label = tv::GameObject::Create("Label", panel);
  // Hidden on purpose: lookup by path must reach inactive children too.
  label->SetActive(false);
  EXPECT_EQ(root->Find("Panel/Label"), label);
  EXPECT_EQ(root->Find("Panel/Missing"), nullptr);
  root->transform().localPosition = {10, 0, 0};
  panel->transform().localPosition = {0, 5, 0};
  // The label has no offset of its own, so its world position is the sum of its parents' offsets,
  // (10,0,0) + (0,5,0).
  EXPECT_EQ(label->transform().position(), (tv::Vector3{10, 5, 0}));
  label->SetParent(nullptr);
  // Detaching keeps the world position, which means the local position has to be rewritten from
  // zero to (10,5,0).
  EXPECT_EQ(label->transform().position(), (tv::Vector3{10, 5, 0}));
  EXPECT_EQ(root->Find("Panel/Label"), nullptr);
}

namespace {
// What activeInHierarchy means, read the slow way.
bool EveryParentActive(const tv::GameObject* o) {
  for (; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}
}  // namespace

TEST(Hierarchy, ActiveInHierarchyFollowsEveryShowHideAndMove) {
  // A scripted walk of shows, hides, moves and new children over a small forest; after each step
  // every object must read what its parent chain says.
  tv::Runtime rt;
  std::vector<tv::GameObject*> objects{tv::GameObject::Create("r0"), tv::GameObject::Create("r1")};
  unsigned state = 12345;
  auto pick = [&](size_t n) {
    // A small generator with a fixed seed makes the walk repeat exactly, so a failing step number
    // can be reached again. Unsigned overflow wraps by definition, and the low bits are shifted
    // away because they repeat after short periods in this kind of generator.
    state = state * 1103515245u + 12345u;
    return static_cast<size_t>((state >> 16) % n);
  };
  for (int step = 0; step < 400; ++step) {
    tv::GameObject* o = objects[pick(objects.size())];
    switch (pick(4)) {
      case 0: o->SetActive(!o->activeSelf()); break;
      // One move in five detaches the object. The other targets may be the object itself or one of
      // its own descendants. If such a move created a loop, EveryParentActive would never return.
      case 1: o->SetParent(pick(5) == 0 ? nullptr : objects[pick(objects.size())]); break;
      case 2: objects.push_back(tv::GameObject::Create("n" + std::to_string(step), o)); break;
      case 3:
        if (objects.size() < 24) objects.push_back(tv::GameObject::Create("n" + std::to_string(step), o));
        break;
    }
    // The whole forest is read again after each step, because one change can affect any object
    // below it.
    for (const tv::GameObject* each : objects)
      ASSERT_EQ(each->activeInHierarchy(), EveryParentActive(each)) << each->name << " at step " << step;
  }
}

TEST(Hierarchy, CallbacksSeeTheNewActiveStateOfTheWholeTree) {
  // OnDisable and OnEnable of a grandchild run after the whole tree reads as hidden (shown).
  tv::Runtime rt;
  struct Watcher : tv::Component {
    std::vector<bool>* seen = nullptr;
    void OnEnable() override {
      // AddComponent runs OnEnable before the test can set the pointer, so the first call finds it
      // null and records nothing.
      if (seen) seen->push_back(gameObject().activeInHierarchy());
    }
    void OnDisable() override { seen->push_back(gameObject().activeInHierarchy()); }
  };
  std::vector<bool> seen;
  auto* root = tv::GameObject::Create("root");
  auto* mid = tv::GameObject::Create("mid", root);
  auto* leaf = tv::GameObject::Create("leaf", mid);
  auto* watcher = leaf->AddComponent<Watcher>();
  watcher->seen = &seen;
  root->SetActive(false);
  root->SetActive(true);
  auto* hidden = tv::GameObject::Create("hidden");
  hidden->SetActive(false);
  mid->SetParent(hidden);  // leaves the shown tree: disabled, reads hidden
  EXPECT_FALSE(leaf->activeInHierarchy());
  // Hiding the root records false, showing it records true, and moving mid under the hidden object
  // records false.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST(Search, ByTypeSeesLaterComponentsAndSubclassesSkipsHiddenAndDestroyed) {
  // The search keeps an index per type from its first use on: what is made, hidden, shown or
  // destroyed after that must show in the next answer, in creation order.
  struct Base : tv::Component {};
  struct Derived : Base {};
  struct Other : tv::Component {};
  tv::Runtime rt;
  auto* a = tv::GameObject::Create("a")->AddComponent<Base>();
  tv::GameObject::Create("o")->AddComponent<Other>();
  EXPECT_EQ(tv::FindObjectsOfType<Base>(), (std::vector<Base*>{a}));
  auto* holder = tv::GameObject::Create("holder");
  // Made after the first search and of a derived class, so it tests both that the index takes in
  // newcomers and that a search for Base includes subclasses.
  auto* b = tv::GameObject::Create("b", holder)->AddComponent<Derived>();
  auto* c = tv::GameObject::Create("c")->AddComponent<Base>();
  auto* d = tv::GameObject::Create("d")->AddComponent<Base>();
  EXPECT_EQ(tv::FindObjectsOfType<Base>(), (std::vector<Base*>{a, b, c, d}));
  holder->SetActive(false);
  tv::Destroy(c);
  // b is missing because its parent is hidden, though its own flag is still on. c is destroyed but
  // not yet freed.
  EXPECT_EQ(tv::FindObjectsOfType<Base>(), (std::vector<Base*>{a, d}));
  EXPECT_EQ(tv::FindObjectsOfType<Derived>(), (std::vector<Derived*>{}));
  rt.Step();  // c is freed
  holder->SetActive(true);
  tv::Destroy(a);
  // Once shown again, b returns to its place by creation ahead of d instead of being appended at
  // the end.
  EXPECT_EQ(tv::FindObjectsOfType<Base>(), (std::vector<Base*>{b, d}));
  EXPECT_EQ(tv::FindObjectOfType<Derived>(), b);
  EXPECT_EQ(tv::FindObjectOfType<Other>()->gameObject().name, "o");
}
