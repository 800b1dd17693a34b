// One frame of the engine services with `n` fighters: each has an animator playing the shipped
// monster controller, a navigation agent walking, and a collider; a camera rig's trigger
// volume and the fighters' own trigger spheres give the contact pass its work.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"

namespace {

// Counts its contacts, as a fighter's hit box would act on them.
struct ContactCounter : tv::Component {
  long long contacts = 0;
  void OnTriggerStay(tv::Collider&) override { ++contacts; }
};

void Populate(int n, bool crowd, bool listening) {
  for (int i = 0; i < n; ++i) {
    auto* root = tv::GameObject::Create("fighter");
    root->transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
    auto* agent = root->AddComponent<tv::NavMeshAgent>();
    // Spread out as on a stage, or all walking onto one spot (every trigger touching everyone).
    agent->SetDestination(crowd ? tv::Vector3{10, 0, 10} : root->transform().position() + tv::Vector3{0, 0, 0.01f});
    root->AddComponent<tv::SphereCollider>(0.4f)->isTrigger = (i % 4 == 0);
    if (listening) root->AddComponent<ContactCounter>();
    auto* model = tv::GameObject::Create("model", root);
    auto* animator = model->AddComponent<tv::Animator>();
    animator->LoadController("anim/monster");
    animator->SetBool(i % 2 ? "Run" : "Atk", true);
  }
  auto* rig = tv::GameObject::Create("rig");
  rig->AddComponent<tv::SphereCollider>(2.0f)->isTrigger = true;
}

void BM_FrameWithFighters(benchmark::State& state) {
  tv::Runtime rt;
  const int n = static_cast<int>(state.range(0));
  Populate(n, state.range(1) != 0, false);
  for (auto _ : state) rt.Step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithFighters)->Args({50, 0})->Args({300, 0})->Args({300, 1});

// As above with a listener on every fighter: a gathered crowd then has some twenty thousand
// touching pairs, and each is delivered, so its cost is that of the calls themselves.
void BM_FrameWithListeningFighters(benchmark::State& state) {
  tv::Runtime rt;
  const int n = static_cast<int>(state.range(0));
  Populate(n, state.range(1) != 0, true);
  for (auto _ : state) rt.Step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithListeningFighters)->Args({300, 0})->Args({300, 1});

// 300 fighters gathered on one spot against the same 300 spread out, each timed once the
// crowd has gathered, in one run; "ratio" is the crowd's frame time over the spread one's.
void BM_CrowdOverSpread(benchmark::State& state) {
  constexpr int kFighters = 300;
  constexpr int kGatherFrames = 300;  // the farthest fighter walks about 14 units at 3.5 a second
  constexpr int kTimedFrames = 200;
  using Clock = std::chrono::steady_clock;
  auto timeFrames = [&](bool crowd) {
    tv::Runtime rt;
    Populate(kFighters, crowd, false);
    for (int i = 0; i < kGatherFrames; ++i) rt.Step();
    const auto start = Clock::now();
    for (int i = 0; i < kTimedFrames; ++i) rt.Step();
    return Clock::now() - start;
  };
  Clock::duration spread{}, crowd{};
  for (auto _ : state) {
    spread += timeFrames(false);
    crowd += timeFrames(true);
  }
  const double frames = static_cast<double>(state.iterations()) * kTimedFrames;
  const double spreadUs = std::chrono::duration<double, std::micro>(spread).count() / frames;
  const double crowdUs = std::chrono::duration<double, std::micro>(crowd).count() / frames;
  state.counters["spread_us"] = spreadUs;
  state.counters["crowd_us"] = crowdUs;
  state.counters["ratio"] = spreadUs > 0 ? crowdUs / spreadUs : 0.0;
}
BENCHMARK(BM_CrowdOverSpread)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RaycastAllThroughObstacles(benchmark::State& state) {
  tv::Runtime rt;
  for (int i = 0; i < 300; ++i) {
    auto* o = tv::GameObject::Create("obstacle");
    o->layer = 9;
    o->transform().SetPosition({static_cast<float>(i % 30) - 15, 0, static_cast<float>(i / 30) - 5});
    o->AddComponent<tv::BoxCollider>();
  }
  for (auto _ : state)
    benchmark::DoNotOptimize(tv::Physics::RaycastAll({0, 0.5f, -10}, {0, 0.2f, 1}, 1e9f, 1 << 9));
}
BENCHMARK(BM_RaycastAllThroughObstacles);

}  // namespace
