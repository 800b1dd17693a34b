/*
 * Checks coroutines, timed calls and the order of phases within a frame. Recorder routines note
 * the frame number at which they run, so timing is compared in whole frames, not in measured time.
 * RunFor takes real seconds and cuts them into 64 frames a second, while most waits and timed
 * calls count scaled time, which SetTimeScale stretches, speeds up or halts. Frame numbers start
 * from 0 with each new Runtime, and the first Step is frame 1.
 */
#include <gtest/gtest.h>

#include "RuntimeTestSupport.h"
#include "base/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

struct Recorder : tv::Component {
  std::vector<long long> frames;
  void Mark() { frames.push_back(tv::Time::frameCount()); }

  tv::Routine Scaled(float seconds) {
    // Runs inside StartCoroutine, before the first wait, so it notes the frame of the caller.
    Mark();
    co_await tv::WaitForSeconds{seconds};
    Mark();
  }
  tv::Routine Realtime(float seconds) {
    co_await tv::WaitForSecondsRealtime{seconds};
    Mark();
  }
  tv::Routine Loop() {
    // Has no end of its own: it goes on until it is stopped or its object is hidden or destroyed.
    while (true) {
      Mark();
      co_await tv::WaitForSeconds{0.25f};
    }
  }
  tv::Routine Inner() {
    co_await tv::NextFrame{};
    Mark();
  }
  tv::Routine Outer() {
    // Waits for Inner to finish and then carries on in the same frame, without losing one to the
    // handover.
    co_await Inner();
    Mark();
    co_await tv::EndOfFrame{};
    Mark();
  }
};

}  // namespace

TEST(Routines, WaitsOnScaledAndUnscaledTime) {
  tv::Runtime rt;
  auto* rec = tv::GameObject::Create("r")->AddComponent<Recorder>();
  auto* real = tv::GameObject::Create("q")->AddComponent<Recorder>();
  rt.Step();  // frame 1
  rt.SetTimeScale(0.5f);
  rec->StartCoroutine("Scaled", rec->Scaled(0.5f));
  real->StartCoroutine("Realtime", real->Realtime(0.5f));
  rt.RunFor(2.0);
  // 0.5 scaled seconds at half speed take 64 frames; 0.5 real seconds take 32.
  EXPECT_EQ(rec->frames, (std::vector<long long>{1, 65}));
  // One entry, as Realtime notes nothing before its wait. Started in frame 1, it resumes 32 frames
  // later, in frame 33, whatever the time scale.
  EXPECT_EQ(real->frames, (std::vector<long long>{33}));
}

TEST(Routines, StopByNameAndByHandle) {
  tv::Runtime rt;
  auto* rec = tv::GameObject::Create("r")->AddComponent<Recorder>();
  rec->StartCoroutine("Loop", rec->Loop());
  // Started without a name, so it is stopped through the returned handle.
  auto other = rec->StartCoroutine(rec->Loop());
  EXPECT_TRUE(rec->IsRunning("Loop"));
  rt.RunFor(0.25);
  rec->StopCoroutine("Loop");
  EXPECT_FALSE(rec->IsRunning("Loop"));
  rec->StopCoroutine(other);
  const auto count = rec->frames.size();
  rt.RunFor(1.0);
  // Loop marks every 0.25 s, so a routine that survived its stop would add entries during this
  // extra second.
  EXPECT_EQ(rec->frames.size(), count);
}

TEST(Routines, EndWhenObjectHiddenAndDoNotRestartOnShow) {
  tv::Runtime rt;
  auto* obj = tv::GameObject::Create("r");
  auto* rec = obj->AddComponent<Recorder>();
  rec->StartCoroutine("Loop", rec->Loop());
  rt.RunFor(0.5);
  obj->SetActive(false);
  EXPECT_FALSE(rec->IsRunning("Loop"));
  // Showing the object again must not revive the routine that hiding it ended, so the count stays
  // put.
  obj->SetActive(true);
  const auto count = rec->frames.size();
  rt.RunFor(1.0);
  EXPECT_EQ(rec->frames.size(), count);
  obj->SetActive(false);
  tv::LogCapture cap;
  // On a hidden object the start is refused: the returned handle reads false and a message is
  // logged.
  EXPECT_FALSE(rec->StartCoroutine("Loop", rec->Loop()));
  EXPECT_TRUE(cap.Contains("not started"));
}

TEST(Routines, EndWhenObjectDestroyed) {
  tv::Runtime rt;
  auto* obj = tv::GameObject::Create("r");
  auto* rec = obj->AddComponent<Recorder>();
  rec->StartCoroutine("Loop", rec->Loop());
  rt.Step();
  tv::Destroy(obj);
  rt.RunFor(1.0);  // must not resume into a freed component
  // Nothing is compared here. The test passes if the second after the destroy runs through.
  SUCCEED();
}

TEST(Routines, NestedRoutineRunsToItsEndFirst) {
  tv::Runtime rt;
  auto* rec = tv::GameObject::Create("r")->AddComponent<Recorder>();
  rt.Step();
  rec->StartCoroutine(rec->Outer());
  rt.Step();
  // Started after frame 1, Inner resumes and marks in frame 2, Outer follows at once, and
  // EndOfFrame still belongs to frame 2.
  EXPECT_EQ(rec->frames, (std::vector<long long>{2, 2, 2}));
}

TEST(Routines, WaitUntilChecksEachFrame) {
  tv::Runtime rt;
  struct Waiter : tv::Component {
    bool flag = false;
    long long resumed = 0;
    tv::Routine Run() {
      co_await tv::WaitUntil{[this] { return flag; }};
      resumed = tv::Time::frameCount();
    }
  };
  auto* w = tv::GameObject::Create("w")->AddComponent<Waiter>();
  w->StartCoroutine(w->Run());
  rt.RunFor(0.5);
  EXPECT_EQ(w->resumed, 0);
  w->flag = true;
  rt.Step();
  // Half a second is 32 frames with the flag down. The condition is looked at again in the next
  // frame, so the routine resumes in frame 33.
  EXPECT_EQ(w->resumed, 33);
}

TEST(TimedCalls, OnceRepeatingCancelAndTimeScale) {
  tv::Runtime rt;
  auto* rec = tv::GameObject::Create("r")->AddComponent<Recorder>();
  rec->Invoke("CheckBan", 4.0f, [rec] { rec->Mark(); });
  int ticks = 0;
  rec->InvokeRepeating("Tick", 1.0f, 1.0f, [&] { ++ticks; });
  EXPECT_TRUE(rec->IsInvoking("CheckBan"));
  rt.RunFor(4.0);
  // 4 seconds at 64 frames each: the call lands exactly on frame 256.
  EXPECT_EQ(rec->frames, (std::vector<long long>{256}));
  EXPECT_FALSE(rec->IsInvoking("CheckBan"));
  // The first call comes after 1 s and the rest 1 s apart, so seconds 1, 2, 3 and 4 are counted,
  // the last one included.
  EXPECT_EQ(ticks, 4);
  rt.SetTimeScale(0.0f);
  rt.RunFor(3.0);
  EXPECT_EQ(ticks, 4);
  rt.SetTimeScale(2.0f);
  rt.RunFor(1.0);
  // Scale 0 stopped the clock for 3 real seconds. At scale 2, one real second is two scaled ones,
  // which adds two ticks to the four.
  EXPECT_EQ(ticks, 6);
  rec->CancelInvoke("Tick");
  rt.RunFor(2.0);
  EXPECT_EQ(ticks, 6);
  // Asked without a name it covers any pending call: CheckBan has fired and Tick is cancelled.
  EXPECT_FALSE(rec->IsInvoking());
}

// Ten steps of 0.1 s add up to just under 1 in binary: a call due at a decimal time still fires
// on the frame that reaches it, not one frame late.
TEST(TimedCalls, DecimalDueTimeFiresOnItsFrameWithADecimalStep) {
  const struct {
    float delay;
    long long frame;
  } cases[] = {{1.0f, 10}, {0.6f, 6}, {0.3f, 3}, {2.5f, 25}};
  for (const auto& c : cases) {
    // A fresh runtime for each case restarts the frame count, so the expected frame is simply
    // delay divided by 0.1.
    tv::Runtime rt;
    auto* rec = tv::GameObject::Create("r")->AddComponent<Recorder>();
    rec->Invoke("Due", c.delay, [rec] { rec->Mark(); });
    for (int i = 0; i < 40; ++i) rt.Step(0.1);
    EXPECT_EQ(rec->frames, (std::vector<long long>{c.frame})) << "delay " << c.delay;
  }
}

// Calls due at the same moment run in the order they were made, whatever their names and
// whether one of them is a repeating call that came round again.
TEST(TimedCalls, SameDueTimeRunsInCreationOrder) {
  tv::Runtime rt;
  auto* rec = tv::GameObject::Create("r")->AddComponent<Recorder>();
  std::vector<std::string> order;
  rec->InvokeRepeating("z-repeat", 0.5f, 0.5f, [&] { order.push_back("z-repeat"); });
  rec->Invoke("m-once", 1.0f, [&] { order.push_back("m-once"); });
  rec->Invoke("a-once", 1.0f, [&] { order.push_back("a-once"); });
  rt.RunFor(1.0);
  // At 0.5 s only the repeating call is due. At 1.0 s all three are, and the repeat keeps its
  // place as the first one made. Sorting by name would put a-once ahead.
  EXPECT_EQ(order, (std::vector<std::string>{"z-repeat", "z-repeat", "m-once", "a-once"}));
}

TEST(TimedCalls, GoOnWhileHiddenAndEndWithTheComponent) {
  tv::Runtime rt;
  auto* obj = tv::GameObject::Create("r");
  auto* rec = obj->AddComponent<Recorder>();
  int calls = 0;
  rec->InvokeRepeating("Tick", 0.5f, 0.5f, [&] { ++calls; });
  obj->SetActive(false);
  rt.RunFor(1.0);
  // Unlike coroutines, timed calls survive hiding: two periods of 0.5 s fit in the hidden second.
  EXPECT_EQ(calls, 2);
  tv::Destroy(obj);
  rt.RunFor(1.0);
  EXPECT_EQ(calls, 2);
}

TEST(FrameOrder, PhasesRunInDocumentedOrder) {
  tv::Runtime rt;
  std::vector<std::string> order;
  struct Phases : tv::Component {
    std::vector<std::string>& order;
    explicit Phases(std::vector<std::string>& o) : order(o) {}
    void Start() override {
      order.push_back("Start");
      // A zero delay fires within the first frame, so this entry is gone by the time the second
      // frame is compared.
      Invoke("timed", 0.0f, [this] { order.push_back("timed"); });
      StartCoroutine(Next());
      StartCoroutine(Eof());
    }
    void Update() override { order.push_back("Update"); }
    void LateUpdate() override { order.push_back("LateUpdate"); }
    tv::Routine Next() {
      co_await tv::NextFrame{};
      order.push_back("routine");
    }
    tv::Routine Eof() {
      // This wait carries the routine into the second frame, the one whose log is kept. EndOfFrame
      // alone could already finish in the first.
      co_await tv::NextFrame{};
      co_await tv::EndOfFrame{};
      order.push_back("endOfFrame");
    }
  };
  for (auto phase : {tv::FramePhase::BeginFrame, tv::FramePhase::Animation, tv::FramePhase::Navigation,
                     tv::FramePhase::Triggers, tv::FramePhase::EndFrame}) {
    const std::string name = "system" + std::to_string(static_cast<int>(phase));
    // The name is captured by value because the loop's string is gone by the time the system runs.
    rt.AddSystem(phase, name, [&order, name] { order.push_back(name); });
  }
  tv::GameObject::Create("p")->AddComponent<Phases>(order);
  rt.Step();
  // Drops the first frame with its one-time Start, leaving a plain frame to compare.
  order.clear();
  rt.Step();
  // Routines resume after Update. Systems 1 to 3 sit between them and LateUpdate, and system4
  // closes the frame after the end of frame routines.
  EXPECT_EQ(order, (std::vector<std::string>{"system0", "Update", "routine", "system1", "system2", "system3",
                                             "LateUpdate", "endOfFrame", "system4"}));
}
