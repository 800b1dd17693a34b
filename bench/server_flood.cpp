// One connection floods tolvarin-server (run alone, as a child process) with a million 4-byte
// frames while a player's connection keeps asking the data server for its record. Printed:
// the server's peak memory above its idle figure, the bytes its log grew by, and the longest
// wait of the player for a reply meanwhile. Goals: under 64 MB, under 1 MB, under 100 ms.
// The second case raises the queue bound to a million, so that the flood is never cut off and
// only the frames a poll takes per connection keep the player served.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "game/net/corrow/PROTOCOL.h"
#include "tests/server/online/FrameClient.h"
#include "tests/server/online/RawClient.h"
#include "tests/server/online/ServerProcess.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A figure of /proc/PID/status in kB ("VmRSS", "VmHWM").
double StatusKb(pid_t pid, const std::string& field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
  }
  return 0.0;
}

void Flood(benchmark::State& state, std::vector<std::string> args) {
  char pattern[] = "/tmp/tv-bench-flood-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root = pattern;
  for (auto _ : state) {
    servertest::ServerProcess server(TOLVARIN_SERVER, root, {args, 0, root / "server.log"});
    const auto ports = server.Ports();
    if (ports.size() != 4) {
      state.SkipWithError("the server did not start");
      break;
    }
    const std::int32_t sn = servertest::SignIn(ports.at("login"), "player@example.com");
    servertest::FrameClient player(ports.at("data"));
    player.Send(servertest::Request(Corrow::SAVE_FIRST_REQ, sn, std::int16_t{3}));
    std::this_thread::sleep_for(300ms);
    const double idleKb = StatusKb(server.pid(), "VmRSS");
    const auto logBefore = fs::file_size(root / "server.log");

    servertest::Bytes chunk;
    for (int i = 0; i < 1000; ++i) {
      const servertest::Bytes frame = servertest::Frame(99, {});
      chunk.insert(chunk.end(), frame.begin(), frame.end());
    }
    servertest::RawClient flooder;
    flooder.Connect(ports.at("login"));
    const auto start = std::chrono::steady_clock::now();
    flooder.SendRepeatedly(chunk, 1000);
    std::chrono::duration<double> longestWait{0};
    int replies = 0;
    // The player asks until the flood is over (sent or cut off) and a second more has passed.
    auto over = start + 60s;
    while (std::chrono::steady_clock::now() < over) {
      if ((flooder.sent() == 1000 || flooder.ended()) && over - std::chrono::steady_clock::now() > 1s) {
        over = std::chrono::steady_clock::now() + 1s;
      }
      const auto asked = std::chrono::steady_clock::now();
      player.Send(servertest::Request(Corrow::SAVE_LOADDATA_REQ, sn));
      if (!player.Wait(Corrow::SAVE_LOADDATA_REQ)) {
        state.SkipWithError("the player got no reply");
        break;
      }
      longestWait = std::max<std::chrono::duration<double>>(longestWait, std::chrono::steady_clock::now() - asked);
      ++replies;
      std::this_thread::sleep_for(5ms);
    }
    state.counters["peak_MB_above_idle"] = (StatusKb(server.pid(), "VmHWM") - idleKb) / 1024.0;
    state.counters["log_bytes"] = static_cast<double>(fs::file_size(root / "server.log") - logBefore);
    state.counters["player_longest_wait_ms"] = longestWait.count() * 1000.0;
    state.counters["player_replies"] = replies;
    state.counters["flood_frames_sent"] = static_cast<double>(flooder.sent()) * 1000.0;
    state.counters["flooder_cut_off"] = flooder.ended() ? 1 : 0;
    server.Stop();
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

BENCHMARK_CAPTURE(Flood, DefaultLimits, std::vector<std::string>{})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Flood, QueueBoundAMillion, std::vector<std::string>{"--max-queued-frames", "1000000"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
