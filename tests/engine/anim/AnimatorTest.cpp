/*
 * Drives the animator through a small controller written as JSON, mostly by calling Advance with
 * chosen steps, and in a few tests through the runtime's own frames. The fixture puts an Animator
 * and a Journal on one model, so events sent by the animator land in the journal in the order they
 * fired. From there the tests check event timing, transitions, root motion, parameters and state
 * behaviours, and at the end how faulty or absent controller data is reported. The behaviour
 * registry is static and outlives a test, so tests that use it clear it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// One looping clip with events at its start, middle and end, and one clip that plays once.
constexpr const char* kClock = R"({
  "name": "clock",
  "parameters": [{"name": "Go", "type": "bool"}, {"name": "Kick", "type": "trigger"},
                 {"name": "Mode", "type": "int", "default": -1}, {"name": "Blend", "type": "float"}],
  "clips": [
    {"name": "Loop", "length": 1.0, "loop": true,
     "events": [{"time": 0.0, "function": "Start"}, {"time": 0.5, "function": "Mid", "int": 7},
                {"time": 1.0, "function": "End"}],
     "rootMotion": [[0, 0, 0, 0], [1.0, 0, 0, 2.0]]},
    {"name": "Once", "length": 0.5, "loop": false,
     "events": [{"time": 0.25, "function": "Hit"}, {"time": 0.5, "function": "Done"}]}
  ],
  "states": [{"name": "Idle", "clip": "Loop"}, {"name": "Shot", "clip": "Once", "behaviours": ["Probe"]},
             {"name": "Mode3", "clip": "Once"}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Any", "to": "Shot", "conditions": [{"parameter": "Kick", "mode": "if"}]},
    {"from": "Any", "to": "Mode3", "conditions": [{"parameter": "Mode", "mode": "equals", "threshold": 3}]},
    {"from": "Idle", "to": "Shot", "conditions": [{"parameter": "Go", "mode": "if"}]},
    {"from": "Shot", "to": "Idle", "exitTime": 1.0},
    {"from": "Mode3", "to": "Idle", "exitTime": 1.0}
  ]
})";

// Parsed on the first call and then shared by the tests as const data; what changes during play is
// kept by each animator. A parse failure gives null, which SetUp turns into a clear failure.
std::shared_ptr<const tv::AnimatorController> Clock() {
  static auto controller = tv::AnimatorController::Parse(kClock, "clock");
  return controller;
}

// Writes an event as its name, with ":" and the argument added when that is not 0. So Mid, whose
// argument is 7, reads "Mid:7", while Start reads just "Start".
struct Journal : tv::Component, tv::AnimationEventReceiver {
  std::vector<std::string> lines;
  void OnAnimationEvent(std::string_view name, int arg) override {
    lines.push_back(std::string(name) + (arg ? ":" + std::to_string(arg) : ""));
  }
};

class AnimatorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(Clock(), nullptr);
    model = tv::GameObject::Create("model");
    animator = model->AddComponent<tv::Animator>(Clock());
    journal = model->AddComponent<Journal>();
  }
  // Built before SetUp runs, so the objects created there find a live runtime. The pointers below
  // do not own what they point to.
  tv::Runtime rt;
  tv::GameObject* model = nullptr;
  tv::Animator* animator = nullptr;
  Journal* journal = nullptr;
};

int CountOf(const std::vector<std::string>& lines, const std::string& what) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), what));
}

// An event that lies exactly where a step stops waits for the next step. The last case shows it:
// three steps of 1 s stop at 3.0, right on the wrap, so the third End and the fourth Start have
// not fired yet, giving 3 starts, 3 middles and 2 ends.
TEST_F(AnimatorFixture, EveryEventTimeCrossedFiresOnceWhateverTheStep) {
  struct Case {
    double step;
    double total;
    int starts, mids, ends;
  };
  // Over 2.25 s of a 1 s loop: starts at 0, 1, 2; middles at 0.5, 1.5; ends at 1, 2.
  const Case cases[] = {
      {1.0 / 64, 2.25, 3, 2, 2}, {0.25, 2.25, 3, 2, 2}, {0.5, 2.25, 3, 2, 2},
      {0.75, 2.25, 3, 2, 2},     {2.25, 2.25, 3, 2, 2}, {1.0, 3.0, 3, 3, 2},
  };
  for (const auto& c : cases) {
    // Play restarts Idle from time 0 even though it is already the current state. It does not send
    // the event at time 0 itself; the first Advance does, which is why the journal can be cleared
    // after Play without losing a Start.
    animator->Play("Idle");
    journal->lines.clear();
    // The small margin keeps a rounding error in t from adding one more step. With a step of 0.75
    // and a total of 2.25 the loop runs three times.
    for (double t = 0; t + 1e-9 < c.total; t += c.step) animator->Advance(static_cast<float>(c.step));
    EXPECT_EQ(CountOf(journal->lines, "Start"), c.starts) << c.step;
    EXPECT_EQ(CountOf(journal->lines, "Mid:7"), c.mids) << c.step;
    EXPECT_EQ(CountOf(journal->lines, "End"), c.ends) << c.step;
  }
}

TEST_F(AnimatorFixture, EventsComeInTimeOrderAcrossAWrap) {
  animator->Advance(0.75f);
  journal->lines.clear();
  animator->Advance(1.0f);  // 0.75 -> 1.75: end of loop 1, start of loop 2, its middle
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"End", "Start", "Mid:7"}));
}

TEST_F(AnimatorFixture, RunsInTheAnimationPhaseOnScaledTime) {
  // Clip time is frame time times time scale times speed. One second at scale 0.5 moves the 1 s
  // loop by 0.5; with speed 2 the next second adds 0.5 * 2 = 1, giving 1.5. In a loop
  // normalizedTime keeps counting past 1 instead of wrapping.
  rt.SetTimeScale(0.5f);
  rt.RunFor(1.0);  // half a second of clip time
  EXPECT_NEAR(animator->normalizedTime(), 0.5, 1e-6);
  animator->speed = 2.0f;
  rt.RunFor(1.0);
  EXPECT_NEAR(animator->normalizedTime(), 1.5, 1e-6);
  animator->SetEnabled(false);
  rt.RunFor(1.0);
  EXPECT_NEAR(animator->normalizedTime(), 1.5, 1e-6);
}

TEST_F(AnimatorFixture, ClipThatPlaysOnceSendsItsEndEventAndLeavesByExitTime) {
  animator->SetBool("Go", true);
  // The transition is tested before the clip moves, so Idle is left without sending its Start and
  // the whole 0.1 s goes to Shot.
  animator->Advance(0.1f);  // takes Idle -> Shot, then plays 0.1 s of it
  EXPECT_EQ(animator->currentStateName(), "Shot");
  // With Go still set, Idle would lead straight back to Shot after the exit.
  animator->SetBool("Go", false);
  animator->Advance(5.0f);  // far past the end: stops at the end, each event once
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Hit", "Done"}));
  EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);
  // The previous step ended on the clip's end but stayed in Shot. The exit time is tested at the
  // start of the next step, so even a step of zero length takes the transition.
  animator->Advance(0.0f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, TriggersAreUsedUpByTheTransitionThatTestsThem) {
  animator->SetTrigger("Kick");
  // A trigger is read with GetBool and stays set until a transition uses it or ResetTrigger clears
  // it.
  EXPECT_TRUE(animator->GetBool("Kick"));
  animator->Advance(0.01f);
  EXPECT_EQ(animator->currentStateName(), "Shot");
  EXPECT_FALSE(animator->GetBool("Kick"));
  animator->Advance(0.01f);  // no self transition: the state runs on
  // Two steps of 0.01 s in a clip of 0.5 s make 0.02 / 0.5 = 0.04. A restart on the second step
  // would have given 0.02.
  EXPECT_NEAR(animator->normalizedTime(), 0.04, 1e-5);
  animator->SetTrigger("Kick");
  animator->ResetTrigger("Kick");
  // The first step runs Shot to its end, the second takes the exit transition. The Kick set and
  // reset above must not send the animator back to Shot.
  animator->Advance(1.0f);
  animator->Advance(0.01f);
  EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorFixture, RootMotionMovesTheModelInItsOwnAxesAcrossWraps) {
  model->transform().localRotation = tv::Quaternion::Euler(0, 90, 0);  // its forward is world +x
  animator->Advance(0.25f);
  EXPECT_NEAR(animator->deltaPosition().x, 0.5f, 1e-5);
  // The sampled root goes from 0.5 at 0.25 s to 1.5 at 0.75 s of the next loop, a bare difference
  // of 1. The wrap has to add the loop's full 2 units to reach 3. deltaPosition holds the last
  // step's movement alone, while localPosition has gathered 0.5 + 3 = 3.5.
  animator->Advance(1.5f);  // 0.25 -> 1.75: 1.5 clip lengths of 2 units each
  EXPECT_NEAR(animator->deltaPosition().x, 3.0f, 1e-4);
  EXPECT_NEAR(model->transform().localPosition.x, 3.5f, 1e-4);
  EXPECT_NEAR(model->transform().localPosition.z, 0.0f, 1e-4);
  animator->applyRootMotion = false;
  animator->Advance(0.25f);
  EXPECT_NEAR(model->transform().localPosition.x, 3.5f, 1e-4);
}

TEST_F(AnimatorFixture, HandlersByNameGetTheIntArgument) {
  std::vector<int> got;
  animator->AddEventHandler("Mid", [&](int arg) { got.push_back(arg); });
  animator->Advance(0.6f);
  EXPECT_EQ(got, (std::vector<int>{7}));
  animator->RemoveEventHandlers("Mid");
  // Runs from 0.6 to 1.6 and so crosses Mid again at 1.5; the count stays at 1 because the handler
  // is gone.
  animator->Advance(1.0f);
  EXPECT_EQ(got.size(), 1u);
}

TEST_F(AnimatorFixture, AHandlerThatSwitchesStateEndsTheOldStatesEvents) {
  animator->AddEventHandler("Start", [&](int) { animator->Play("Mode3"); });
  // After the switch the rest of the 3 s is not spent in the new state either: Mode3's clip would
  // have sent Hit and Done within half a second, and neither is in the journal.
  animator->Advance(3.0f);
  EXPECT_EQ(journal->lines, (std::vector<std::string>{"Start"}));
  EXPECT_EQ(animator->currentStateName(), "Mode3");
}

TEST_F(AnimatorFixture, AHandlerThatDestroysTheModelStopsTheStep) {
  std::vector<std::string> after;
  // Destroys the animator's own object while the animator is still sending events, so it has to
  // notice this before it calls the next handler. The test does not use model again after the
  // step.
  animator->AddEventHandler("Start", [&](int) { tv::Destroy(model); });
  animator->AddEventHandler("Mid", [&](int) { after.push_back("Mid"); });
  animator->AddEventHandler("End", [&](int) { after.push_back("End"); });
  rt.Step(3.0);
  EXPECT_TRUE(after.empty());
}

TEST_F(AnimatorFixture, ParametersAreTypedAndUnknownNamesAreLoggedOnce) {
  tv::LogCapture log;
  animator->SetInteger("Mode", 2);
  animator->SetFloat("Blend", 0.25f);
  animator->SetBool("Nope", true);
  animator->SetBool("Nope", true);
  animator->SetBool("Mode", true);  // wrong type: ignored
  // The later SetBool on this int parameter must leave the 2 as it was. A read of an unknown name
  // gives false, and it adds no second log line either.
  EXPECT_EQ(animator->GetInteger("Mode"), 2);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.25f);
  EXPECT_FALSE(animator->GetBool("Nope"));
  EXPECT_EQ(log.Count("Animator parameter Nope does not exist"), 1);
  EXPECT_EQ(log.Count("Animator parameter Mode is a int"), 1);
  EXPECT_EQ(animator->GetInteger("Mode"), 2);
}

// With no controller there is no list of declared parameters to check against, so any name is
// accepted and kept, and there is no state to name. Code that sets parameters can thus run on an
// object without animation data.
TEST(AnimatorBare, WithoutControllerItStoresParameters) {
  tv::Runtime rt;
  auto* animator = tv::GameObject::Create("stand-in")->AddComponent<tv::Animator>();
  animator->SetBool("Atk", true);
  animator->SetInteger("Skill", 4);
  rt.Step();
  EXPECT_TRUE(animator->GetBool("Atk"));
  EXPECT_EQ(animator->GetInteger("Skill"), 4);
  EXPECT_EQ(animator->currentStateName(), "");
}

// A behaviour in the style of the game's skill states: it clears the integer that chose the
// state, so the state plays once.
struct Probe : tv::StateMachineBehaviour {
  // The registry makes a Probe from its name alone, so the test's list cannot go in through a
  // constructor. This must point to a live list before a state that carries Probe is entered.
  static inline std::vector<std::string>* journal = nullptr;
  void OnStateEnter(tv::Animator& a, const tv::AnimatorStateInfo& s) override {
    journal->push_back("enter " + s.name);
    a.SetInteger("Mode", -1);
  }
  void OnStateExit(tv::Animator&, const tv::AnimatorStateInfo& s) override {
    // Written as whole hundredths: a state left at the end of its clip, at normalizedTime 1, reads
    // "at 100".
    journal->push_back("exit " + s.name + " at " + std::to_string(static_cast<int>(s.normalizedTime * 100)));
  }
};

TEST_F(AnimatorFixture, BehavioursSeeEnterAndExitWithTheirState) {
  std::vector<std::string> lines;
  Probe::journal = &lines;
  // The animator was already created in SetUp, so the name must be looked up later than that for
  // this registration to take effect.
  tv::StateMachineBehaviours::Register<Probe>("Probe");
  // The test builds this one itself, so it can pass the list in. It covers the other way to attach
  // a behaviour: an instance added from code to a state whose data names none.
  struct Coded : tv::StateMachineBehaviour {
    std::vector<std::string>* out;
    explicit Coded(std::vector<std::string>* o) : out(o) {}
    void OnStateEnter(tv::Animator&, const tv::AnimatorStateInfo& s) override { out->push_back("coded " + s.name); }
  };
  animator->AddBehaviour("Mode3", std::make_shared<Coded>(&lines));
  animator->SetTrigger("Kick");
  animator->Advance(0.1f);
  animator->Advance(1.0f);
  animator->Advance(0.1f);  // exit time reached: back to Idle
  animator->SetInteger("Mode", 3);
  animator->Advance(0.1f);
  EXPECT_EQ(lines, (std::vector<std::string>{"enter Shot", "exit Shot at 100", "coded Mode3"}));
  EXPECT_EQ(animator->GetInteger("Mode"), 3);  // Mode3 carries no Probe
  // Keeps Probe, which writes to this test's local list, from being made by a later test that
  // enters Shot.
  tv::StateMachineBehaviours::Clear();
}

TEST_F(AnimatorFixture, UnregisteredBehaviourIsLoggedOnceAndSkipped) {
  // Makes the result independent of which tests ran earlier and what they left registered.
  tv::StateMachineBehaviours::Clear();
  tv::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    animator->Play("Shot");
    animator->Play("Idle");
  }
  EXPECT_EQ(log.Count("No state behaviour is registered as Probe"), 1);
}

TEST(AnimatorData, FaultyFilesAreReportedAndGiveNoController) {
  struct Case {
    const char* json;
    const char* fault;
  };
  // Each text has one fault, paired with a piece of the message it must cause. The clip with an
  // event at 2 gives no length, so the case relies on the default length being shorter than that.
  // A float parameter does not fit the mode "if", which the controller above uses with bools and
  // triggers.
  const Case cases[] = {
      {"{", "not valid JSON"},
      {R"({"states": []})", "at least one state"},
      {R"({"clips": [{"name": "a", "length": 0}], "states": [{"name": "s", "clip": "a"}]})", "length must be above 0"},
      {R"({"clips": [{"name": "a"}], "states": [{"name": "s", "clip": "b"}]})", "no clip \"b\""},
      {R"({"clips": [{"name": "a", "events": [{"time": 2, "function": "X"}]}], "states": [{"name": "s", "clip": "a"}]})",
       "time must lie within the clip"},
      {R"({"parameters": [{"name": "p", "type": "float"}], "clips": [{"name": "a"}], "states": [{"name": "s", "clip": "a"}],
          "transitions": [{"from": "s", "to": "s", "conditions": [{"parameter": "p", "mode": "if"}]}]})",
       "does not fit"},
      {R"({"clips": [{"name": "a"}], "states": [{"name": "s", "clip": "a"}], "transitions": [{"from": "x", "to": "s"}]})",
       "unknown state \"x\""},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so a message from an earlier one cannot satisfy the check.
    tv::LogCapture log;
    EXPECT_EQ(tv::AnimatorController::Parse(c.json, "case"), nullptr) << c.json;
    EXPECT_TRUE(log.Contains(c.fault)) << c.json;
  }
}

TEST(AnimatorData, MissingFileIsAbsentAndLoggedOnce) {
  tv::Runtime rt;
  // Missing paths are remembered across tests; without the reset, an earlier report of the same
  // path would leave nothing to count here.
  tv::Resources::ResetMissingReports();
  tv::LogCapture log;
  auto* animator = tv::GameObject::Create("m")->AddComponent<tv::Animator>();
  EXPECT_FALSE(animator->LoadController("anim/no_such_model"));
  EXPECT_FALSE(animator->LoadController("anim/no_such_model"));
  EXPECT_EQ(log.Count("Resource not found: anim/no_such_model"), 1);
}

}  // namespace
