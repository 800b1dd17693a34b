// The whole game as `tolvarin --seconds 7200 --speed max` plays it: a fresh profile, the game
// servers embedded in the process on loopback, the scripted player, two simulated hours. Reports
// simulated seconds per real second: "sim_x" by the wall clock, "sim_x_cpu" by the processor
// time of the whole process (the game and its server threads), which other load on the machine
// does not inflate, and "sim_x_game_cpu" by the game thread's alone. The goal is 1,000x or more
// on one core: run it under `taskset -c N`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/Runner.h"
#include "app/RunnerOptions.h"
#include "base/Log.h"

namespace {

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_WholeRun(benchmark::State& state) {
  constexpr double kSimulated = 2 * 3600.0;
  tv::Log::SetSink(nullptr);
  ::unsetenv("TOLVARIN_SETTINGS");  // the defaults: servers embedded
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("tolvarin-whole-run-" + std::to_string(::getpid()));
  double simulatedTotal = 0.0, realTotal = 0.0, cpuTotal = 0.0, gameCpuTotal = 0.0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(profile);
    tolvarin::RunnerOptions options;
    options.seconds = kSimulated;
    options.speed.reset();  // as fast as possible
    options.profile = profile;
    options.quiet = true;
    tolvarin::Runner runner(options);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double gameCpuStart = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    if (runner.Run() != 0) state.SkipWithError("the run failed");
    gameCpuTotal += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - gameCpuStart;
    cpuTotal += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    realTotal += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulatedTotal += kSimulated;
  }
  std::filesystem::remove_all(profile);
  state.counters["sim_x"] = realTotal > 0.0 ? simulatedTotal / realTotal : 0.0;
  state.counters["sim_x_cpu"] = cpuTotal > 0.0 ? simulatedTotal / cpuTotal : 0.0;
  state.counters["sim_x_game_cpu"] = gameCpuTotal > 0.0 ? simulatedTotal / gameCpuTotal : 0.0;
  state.SetLabel("2 simulated hours, fresh profile, embedded servers");
}
BENCHMARK(BM_WholeRun)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
