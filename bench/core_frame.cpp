// Cost of one frame of the runtime: empty, and with 1,000 objects each carrying an updating
// component and a running routine.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

struct Spinner : tv::Component {
  float angle = 0.0f;
  void Update() override { angle += 1.0f; }
  tv::Routine Pulse() {
    // The loop never ends by itself; each co_await hands control back to the runtime, so the angle
    // is halved about every 0.1 seconds.
    while (true) {
      angle *= 0.5f;
      co_await tv::WaitForSeconds{0.1f};
    }
  }
  void Start() override { StartCoroutine("Pulse", Pulse()); }
};

void BM_EmptyFrame(benchmark::State& state) {
  tv::Runtime rt;
  for (auto _ : state) rt.Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_FrameWith1000Objects(benchmark::State& state) {
  tv::Runtime rt;
  for (int i = 0; i < 1000; ++i) {
    auto* o = tv::GameObject::Create("o");
    o->SetTag(i % 2 ? "Enemy" : "Untagged");
    o->AddComponent<Spinner>();
  }
  // One untimed step keeps work done only on the first frame out of the measurement.
  rt.Step();
  for (auto _ : state) rt.Step();
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_FrameWith1000Objects);

void BM_TagSearch1000(benchmark::State& state) {
  tv::Runtime rt;
  // Every fourth object is tagged Enemy, so each search has 250 matches among 1,000 objects.
  for (int i = 0; i < 1000; ++i) tv::GameObject::Create("o")->SetTag(i % 4 ? "Untagged" : "Enemy");
  for (auto _ : state) benchmark::DoNotOptimize(tv::FindGameObjectsWithTag("Enemy"));
}
BENCHMARK(BM_TagSearch1000);

}  // namespace
