/*
 * Checks scene switching, components limited to one current instance, templates and the
 * replaceable random source. Scene and template builders are registered first and run later, when
 * a load or Instantiate asks for them. A requested switch waits for the end of the frame, so the
 * tests step the runtime and read handles afterwards, as objects of the old scene are freed by
 * then. Log messages are read through LogCapture, which has to exist before the call that logs.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Singleton.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"

namespace {

struct Manager : tv::Component {
  // Static, so it outlasts a single test. Later tests rely on it being empty again once the
  // holding component is destroyed.
  static inline tv::Current<Manager> current;
  bool claimed = false;
  // The result stays false when another instance already holds the place, but the losing component
  // lives on.
  void Awake() override { claimed = current.Claim(this, "Not Single Manager"); }
};

struct Client : tv::Component {
  static inline tv::Current<Client> current;
  // The stricter rule: here the second instance is destroyed from within its own Awake.
  void Awake() override { current.ClaimOrDestroy(this, "Double Client"); }
};

void RegisterScenes() {
  // The builder is only stored here. Its objects are made when the scene is loaded.
  tv::SceneManager::Register("A", [] {
    tv::GameObject::Create("a-object")->AddComponent<Manager>();
  });
  tv::SceneManager::Register("B", [] { tv::GameObject::Create("b-object"); });
}

}  // namespace

TEST(Scenes, SwitchTakesEffectAtEndOfFrame) {
  RegisterScenes();
  tv::Runtime rt;
  rt.LoadScene("A");
  rt.Step();
  EXPECT_EQ(rt.activeScene(), "A");
  auto* keep = tv::GameObject::Create("keep");
  tv::DontDestroyOnLoad(keep);
  // Taken before the switch to show that the old scene's Manager object goes away while the kept
  // object stays.
  auto old = tv::FindObjectOfType<Manager>()->gameObject().handle();
  struct Switcher : tv::Component {
    void Update() override {
      // Counted before the early return, so it tells how many frames the component has lived
      // through, not how many requests it made.
      ++updates;
      if (asked) return;
      asked = true;
      tv::SceneManager::LoadScene("B");
      stillThere = tv::SceneManager::ActiveSceneName() == "A";
    }
    // Overwritten each frame, so it has to be read right after the frame of the switch. One Step
    // later it would be false, with B active.
    void LateUpdate() override { stillThereLate = tv::SceneManager::ActiveSceneName() == "A"; }
    bool asked = false, stillThere = false, stillThereLate = false;
    int updates = 0;
  };
  // Only handles are read after the switch: a raw pointer to a freed object proves nothing.
  const auto keepHandle = keep->handle();
  const auto switcher = keep->AddComponent<Switcher>()->handle<Switcher>();
  rt.Step();
  ASSERT_TRUE(switcher);
  EXPECT_TRUE(switcher.Get()->stillThere);
  EXPECT_TRUE(switcher.Get()->stillThereLate);
  EXPECT_EQ(rt.activeScene(), "B");
  EXPECT_FALSE(old);
  EXPECT_FALSE(Manager::current);

  // The kept object lives on in the new scene and goes on updating.
  rt.Step();
  rt.Step();
  ASSERT_TRUE(keepHandle);
  ASSERT_TRUE(switcher);
  // One Update in the frame of the switch and two in the steps after it.
  EXPECT_EQ(switcher.Get()->updates, 3);
  EXPECT_EQ(tv::FindObjectOfType<Switcher>(), switcher.Get());
}

TEST(Scenes, BackgroundLoadReportsProgressThenSwitches) {
  RegisterScenes();
  tv::Runtime rt;
  rt.backgroundLoadFrames = 4;
  auto op = rt.LoadSceneAsync("B");
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    rt.Step();
    seen.push_back(op->progress());
  }
  // Loading fills the first 90 percent evenly over 4 frames: 0.9 * 1/4 = 0.225 and 0.9 * 3/4 =
  // 0.675. The fourth frame completes the load and switches, so it reads 1.0 and not 0.9.
  EXPECT_FLOAT_EQ(seen[0], 0.225f);
  EXPECT_FLOAT_EQ(seen[2], 0.675f);
  EXPECT_FLOAT_EQ(seen[3], 1.0f);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(rt.activeScene(), "B");
}

TEST(Scenes, HeldActivationStaysAtNinetyPercent) {
  RegisterScenes();
  tv::Runtime rt;
  auto op = rt.LoadSceneAsync("A");
  // Loading may finish but the switch is withheld, so progress stops at 0.9 and the operation is
  // not done however long it runs.
  op->allowSceneActivation = false;
  rt.RunFor(1.0);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  rt.Step();
  rt.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(rt.activeScene(), "A");
}

TEST(Scenes, UnknownSceneIsLoggedAndIgnored) {
  tv::Runtime rt;
  tv::LogCapture cap;
  rt.LoadScene("Nowhere");
  rt.Step();
  EXPECT_TRUE(cap.Contains("Scene not found: Nowhere"));
  EXPECT_EQ(rt.activeScene(), "");
}

TEST(Singletons, SecondInstanceLogsAndStays) {
  tv::Runtime rt;
  tv::LogCapture cap;
  auto* first = tv::GameObject::Create("m1")->AddComponent<Manager>();
  auto* second = tv::GameObject::Create("m2")->AddComponent<Manager>();
  EXPECT_EQ(Manager::current.Get(), first);
  EXPECT_FALSE(second->claimed);
  EXPECT_TRUE(second->gameObject().handle());
  EXPECT_EQ(cap.Count("Not Single Manager"), 1);
  tv::Destroy(&first->gameObject());
  // Destroying the holder frees the place, but the surviving second instance does not move up into
  // it. Only a new claim, such as the third instance makes, fills it.
  EXPECT_FALSE(Manager::current);
  auto* third = tv::GameObject::Create("m3")->AddComponent<Manager>();
  EXPECT_EQ(Manager::current.Get(), third);
}

TEST(Singletons, ServerClientRuleDestroysTheSecond) {
  tv::Runtime rt;
  tv::LogCapture cap;
  auto* first = tv::GameObject::Create("c1")->AddComponent<Client>();
  auto* second = tv::GameObject::Create("c2")->AddComponent<Client>();
  EXPECT_EQ(Client::current.Get(), first);
  // The handle is already empty without a Step, while the raw pointer can still be followed
  // because freeing waits for the end of the frame.
  EXPECT_FALSE(second->gameObject().handle());
  EXPECT_TRUE(cap.Contains("Double Client"));
}

TEST(Templates, InstantiatePlacesRootBeforeComponentsWake) {
  tv::Runtime rt;
  struct Where : tv::Component {
    tv::Vector3 atAwake;
    void Awake() override { atAwake = transform().position(); }
  };
  tv::Templates::Register("Monster/1", [](tv::GameObject& root) {
    root.AddComponent<Where>();
    tv::GameObject::Create("Model", &root);
  });
  auto* parent = tv::GameObject::Create("stage");
  parent->transform().localPosition = {1, 0, 0};
  auto* m = tv::Templates::Instantiate("Monster/1", {5, 0, 2}, tv::Quaternion::identity(), parent);
  ASSERT_NE(m, nullptr);
  // The instance is named after the last part of the template path.
  EXPECT_EQ(m->name, "1");
  EXPECT_EQ(m->parent(), parent);
  // The position given is a world position: under a parent at x = 1 it still reads 5, not 6. Awake
  // already sees it, so placement comes before the components wake.
  EXPECT_EQ(m->GetComponent<Where>()->atAwake, (tv::Vector3{5, 0, 2}));
  EXPECT_NE(m->Find("Model"), nullptr);
  tv::LogCapture cap;
  EXPECT_EQ(tv::Templates::Instantiate("Monster/none"), nullptr);
  EXPECT_EQ(tv::Templates::Instantiate("Monster/none"), nullptr);
  // Two failed requests for the same name leave one message.
  EXPECT_EQ(cap.Count("Template not found: Monster/none"), 1);
}

TEST(RandomSource, RangesAndScripts) {
  tv::SeededRandom seeded(7);
  bool sawTop = false, sawBottom = false;
  for (int i = 0; i < 5000; ++i) {
    const int v = seeded.RangeInt(0, 3);
    ASSERT_GE(v, 0);
    // The upper bound of an integer range is left out, so 0 to 3 gives 0, 1 or 2. The float range
    // below may include its top.
    ASSERT_LT(v, 3);
    const float f = seeded.RangeFloat(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    sawTop |= v == 2;
    sawBottom |= v == 0;
  }
  EXPECT_TRUE(sawTop && sawBottom);
  // An empty range answers its bound.
  EXPECT_EQ(seeded.RangeInt(5, 5), 5);
  tv::ScriptedRandom scripted;
  scripted.PushInt(9);
  scripted.PushFloat(1.0f);
  tv::Random::SetSource(&scripted);
  EXPECT_EQ(tv::Random::Range(0, 10), 9);  // the top of a range can be scripted
  EXPECT_FLOAT_EQ(tv::Random::Range(0.0f, 1.0f), 1.0f);
  EXPECT_EQ(tv::Random::Range(3, 10), 3);  // dry queue answers the lower bound
  EXPECT_EQ(scripted.misses, 1);
  // The script is a local, so it is detached before it goes out of scope. Otherwise Random would
  // be left with a pointer to a dead object.
  tv::Random::SetSource(nullptr);
}

// A script no real source could answer is a broken test, not a value to bend into range.
TEST(RandomSource, AScriptedValueOutsideTheAskedRangeFailsTheTest) {
  struct Case {
    const char* name;
    // Plain function pointers are enough because the lambdas in the table capture nothing.
    void (*script)(tv::ScriptedRandom&);
    void (*draw)(tv::ScriptedRandom&);
  };
  const Case cases[] = {
      {"int at the excluded top", [](tv::ScriptedRandom& s) { s.PushInt(10); },
       [](tv::ScriptedRandom& s) { s.RangeInt(0, 10); }},
      {"int below the bottom", [](tv::ScriptedRandom& s) { s.PushInt(-1); },
       [](tv::ScriptedRandom& s) { s.RangeInt(0, 10); }},
      {"int other than the bound of an empty range", [](tv::ScriptedRandom& s) { s.PushInt(6); },
       [](tv::ScriptedRandom& s) { s.RangeInt(5, 5); }},
      {"float above the top", [](tv::ScriptedRandom& s) { s.PushFloat(1.01f); },
       [](tv::ScriptedRandom& s) { s.RangeFloat(0.0f, 1.0f); }},
      {"float below the bottom", [](tv::ScriptedRandom& s) { s.PushFloat(0.4f); },
       [](tv::ScriptedRandom& s) { s.RangeFloat(0.5f, 0.9f); }},
  };
  for (const Case& c : cases) {
    tv::ScriptedRandom scripted;
    c.script(scripted);
    ::testing::TestPartResultArray failures;
    {
      ::testing::ScopedFakeTestPartResultReporter catcher(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      // The draw is expected to raise a test failure. The catcher collects it in the list so that
      // it does not fail this test.
      c.draw(scripted);
    }
    // Checked after the catcher's scope has closed, since a failure reported inside it would be
    // swallowed as well.
    EXPECT_EQ(failures.size(), 1) << c.name;
  }
  // The ends of a range are fine.
  tv::ScriptedRandom scripted;
  scripted.PushInt(0);
  scripted.PushInt(9);
  scripted.PushFloat(0.5f);
  scripted.PushFloat(0.9f);
  EXPECT_EQ(scripted.RangeInt(0, 10), 0);
  EXPECT_EQ(scripted.RangeInt(0, 10), 9);
  // Compared exactly, without a tolerance: a scripted value must come back unchanged.
  EXPECT_EQ(scripted.RangeFloat(0.5f, 0.9f), 0.5f);
  EXPECT_EQ(scripted.RangeFloat(0.5f, 0.9f), 0.9f);
}
