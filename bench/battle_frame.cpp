// A normal stage at level 9 in the real battle scene: the hero, three pets, the stage's eleven
// monsters, the HUD and the shell. BM_BattleFrame times one frame; BM_RunnerOnStage plays the
// stage the way the runner does (fixed step, the player looking at the screen) and reports the
// simulated seconds per real second: "sim_x" by the wall clock and "sim_x_cpu" by this thread's
// processor time, which other load on the machine does not inflate. The goal is 1,000x or more
// on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "app/Player.h"
#include "base/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/PetManager.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

constexpr int kStageLevel = 9;
constexpr int kPets[] = {3, 11, 20};

// The battle scene on a store at stage 9 with three pets out, played until all eleven monsters
// stand.
std::unique_ptr<tv::Runtime> StageNine() {
  tv::Log::SetSink(nullptr);
  tv::Prefs().DeleteAll();
  tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
  tv::Random::Seed(1);
  RegisterGameScenes();
  auto runtime = std::make_unique<tv::Runtime>();
  tv::SceneManager::LoadScene(kGameSceneName);
  runtime->Step();
  PlayDataManager::SetStageLevel(kStageLevel);
  for (int slot = 0; slot < 3; ++slot) PlayDataManager::SetEquipPet(slot, kPets[slot]);
  if (ObjectSpawner::current) ObjectSpawner::current->StageStart(STAGETYPE::NORMAL, kStageLevel);
  if (PetManager::current) PetManager::current->PetSpawn();
  for (int i = 0; i < 64 * 10; ++i) runtime->Step();
  return runtime;
}

void BM_BattleFrame(benchmark::State& state) {
  auto runtime = StageNine();
  for (auto _ : state) runtime->Step();
  if (ObjectSpawner::current) state.counters["monsters"] = ObjectSpawner::current->LiveMonsterCount();
  state.counters["stage"] = PlayDataManager::GetStageLevel();
  state.counters["components"] = static_cast<double>(runtime->LiveComponents().size());
  state.SetLabel("one 1/64 s frame");
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

void BM_RunnerOnStage(benchmark::State& state) {
  constexpr double kSimulated = 120.0;
  double simulatedTotal = 0.0, realTotal = 0.0, cpuTotal = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = StageNine();
    tolvarin::Player player(1);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    double simulated = 0.0;
    while (simulated < kSimulated) {
      runtime->Step(tv::Runtime::kDefaultStep);
      simulated += tv::Runtime::kDefaultStep;
      player.Tick(simulated);
    }
    realTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuTotal += ThreadCpuSeconds() - cpuStart;
    simulatedTotal += simulated;
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  state.counters["sim_x"] = realTotal > 0.0 ? simulatedTotal / realTotal : 0.0;
  state.counters["sim_x_cpu"] = cpuTotal > 0.0 ? simulatedTotal / cpuTotal : 0.0;
  state.SetLabel("120 simulated seconds of the runner");
}
BENCHMARK(BM_RunnerOnStage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
