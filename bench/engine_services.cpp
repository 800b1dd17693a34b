// One frame of the engine services with `n` fighters: each has an animator playing the shipped
// monster controller, a navigation agent walking, and a collider; a camera rig's trigger
// volume and the fighters' own trigger spheres give the contact pass its work.
#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"

namespace {

void BM_FrameWithFighters(benchmark::State& state) {
  tv::Runtime rt;
  const int n = static_cast<int>(state.range(0));
  const bool crowd = state.range(1) != 0;
  for (int i = 0; i < n; ++i) {
    auto* root = tv::GameObject::Create("fighter");
    root->transform().SetPosition({static_cast<float>(i % 20), 0, static_cast<float>(i / 20)});
    auto* agent = root->AddComponent<tv::NavMeshAgent>();
    // Spread out as on a stage, or all walking onto one spot (every trigger touching everyone).
    agent->SetDestination(crowd ? tv::Vector3{10, 0, 10} : root->transform().position() + tv::Vector3{0, 0, 0.01f});
    root->AddComponent<tv::SphereCollider>(0.4f)->isTrigger = (i % 4 == 0);
    auto* model = tv::GameObject::Create("model", root);
    auto* animator = model->AddComponent<tv::Animator>();
    animator->LoadController("anim/monster");
    animator->SetBool(i % 2 ? "Run" : "Atk", true);
  }
  auto* rig = tv::GameObject::Create("rig");
  rig->AddComponent<tv::SphereCollider>(2.0f)->isTrigger = true;
  for (auto _ : state) rt.Step();
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithFighters)->Args({50, 0})->Args({300, 0})->Args({300, 1});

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
