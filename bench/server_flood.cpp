// tolvarin-server run alone (as a child process) under three kinds of hostile traffic, while a
// player's connection keeps asking the data server for its record:
// - Flood: one connection sends a million 4-byte frames. The second case raises the queue
//   bound to a million, so that the flood is never cut off and only the frames a poll takes
//   per connection keep the player served.
// - ManyConnectionQueue: 504 connections from eight addresses each queue 1,000 save records
//   (875 bytes) for one account, past the bound on what waits over all connections.
// - Churn: six threads connect, send 1,000 small frames and close, over and over for 10 s.
// Printed for each: the server's peak memory above its idle figure, the bytes its log grew by,
// the player's longest wait for a reply (and, for the queue, the longest sign-in), the memory
// left above idle once the traffic is over, each beside its goal (the goal_ counters): under
// 64 MB, under 1 MB, under 100 ms, and near idle (under 16 MB) after.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/net/corrow/PROTOCOL.h"
#include "tests/server/online/FrameClient.h"
#include "tests/server/online/RawClient.h"
#include "tests/server/online/ServerProcess.h"
#include "tests/server/online/SourceSocket.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using servertest::Bytes;
using servertest::Repeated;
using servertest::StatusKb;


// What the hostile traffic gets: the server's ports and the player's account. It runs on the
// benchmark's own threads and returns once it has sent everything (or was cut off).
struct Target {
  std::map<std::string, std::uint16_t> ports;
  std::int32_t sn = 0;
};
using Traffic = std::function<void(const Target& target, benchmark::State& state)>;

void UnderTraffic(benchmark::State& state, std::vector<std::string> args, Traffic traffic) {
  char pattern[] = "/tmp/tv-bench-flood-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const fs::path root = pattern;
  for (auto _ : state) {
    servertest::ServerProcess server(TOLVARIN_SERVER, root, {args, 0, root / "server.log"});
    Target target{server.Ports(), 0};
    if (target.ports.size() != 4) {
      state.SkipWithError("the server did not start");
      break;
    }
    target.sn = servertest::SignIn(target.ports.at("login"), "player@example.com");
    servertest::FrameClient player(target.ports.at("data"));
    player.Send(servertest::Request(Corrow::SAVE_FIRST_REQ, target.sn, std::int16_t{3}));
    std::this_thread::sleep_for(300ms);
    const double idleKb = StatusKb(server.pid(), "VmRSS");
    const auto logBefore = fs::file_size(root / "server.log");

    std::atomic<bool> over{false};
    std::thread hostile([&] {
      traffic(target, state);
      over = true;
    });
    std::chrono::duration<double> longestWait{0};
    int replies = 0;
    // The player asks until the traffic is over and a second more has passed.
    const auto start = std::chrono::steady_clock::now();
    auto end = start + 120s;
    while (std::chrono::steady_clock::now() < end) {
      if (over && end - std::chrono::steady_clock::now() > 1s) end = std::chrono::steady_clock::now() + 1s;
      const auto asked = std::chrono::steady_clock::now();
      player.Send(servertest::Request(Corrow::SAVE_LOADDATA_REQ, target.sn));
      if (!player.Wait(Corrow::SAVE_LOADDATA_REQ)) {
        state.SkipWithError("the player got no reply");
        break;
      }
      longestWait = std::max<std::chrono::duration<double>>(longestWait, std::chrono::steady_clock::now() - asked);
      ++replies;
      std::this_thread::sleep_for(5ms);
    }
    hostile.join();
    state.counters["peak_MB_above_idle"] = (StatusKb(server.pid(), "VmHWM") - idleKb) / 1024.0;
    state.counters["goal_peak_MB_above_idle"] = 64;
    state.counters["log_bytes"] = static_cast<double>(fs::file_size(root / "server.log") - logBefore);
    state.counters["goal_log_bytes"] = 1 << 20;
    state.counters["player_longest_wait_ms"] = longestWait.count() * 1000.0;
    state.counters["goal_player_longest_wait_ms"] = 100;
    state.counters["player_replies"] = replies;
    std::this_thread::sleep_for(2s);  // what is left waiting is handled or dropped
    state.counters["MB_above_idle_after"] = (StatusKb(server.pid(), "VmRSS") - idleKb) / 1024.0;
    state.counters["goal_MB_above_idle_after"] = 16;
    const auto stopping = std::chrono::steady_clock::now();
    server.Stop();
    const std::chrono::duration<double> stopTook = std::chrono::steady_clock::now() - stopping;
    state.counters["sigterm_ms"] = stopTook.count() * 1000.0;
  }
  std::error_code ec;
  fs::remove_all(root, ec);
}

void Flood(benchmark::State& state, std::vector<std::string> args) {
  UnderTraffic(state, std::move(args), [](const Target& target, benchmark::State& s) {
    servertest::RawClient flooder;
    flooder.Connect(target.ports.at("login"));
    flooder.SendRepeatedly(Repeated(servertest::Frame(99, {}), 1000), 1000);
    const auto start = std::chrono::steady_clock::now();
    while (flooder.sent() < 1000 && !flooder.ended() && std::chrono::steady_clock::now() - start < 60s) {
      std::this_thread::sleep_for(10ms);
    }
    s.counters["flood_frames_sent"] = static_cast<double>(flooder.sent()) * 1000.0;
    s.counters["flooder_cut_off"] = flooder.ended() ? 1 : 0;
  });
}

void ManyConnectionQueue(benchmark::State& state) {
  UnderTraffic(state, {}, [](const Target& target, benchmark::State& s) {
    const auto sn = static_cast<std::uint32_t>(target.sn);
    const auto byte = [sn](int shift) { return static_cast<std::uint8_t>(sn >> shift); };
    Bytes record = {0, 0, 5, 0, 'F', 'l', 'o', 'o', 'd', byte(0), byte(8), byte(16), byte(24)};
    record.resize(record.size() + 862, 7);  // the record's fixed fields
    const Bytes firstSave = servertest::Frame(Corrow::SAVE_FIRST_REQ, {byte(0), byte(8), byte(16), byte(24), 3, 0});
    const Bytes saves = Repeated(servertest::Frame(Corrow::SAVE_USERDATA_REQ, record), 1000);
    const Bytes burst = servertest::Join({firstSave, saves});
    std::vector<std::thread> writers;
    std::vector<std::vector<std::unique_ptr<servertest::SourceSocket>>> sockets(8);
    for (int a = 0; a < 8; ++a) {
      writers.emplace_back([&, a] {
        for (int i = 0; i < 63; ++i) {
          sockets[a].push_back(
              std::make_unique<servertest::SourceSocket>("127.0.0." + std::to_string(a + 2), target.ports.at("data")));
        }
        for (auto& socket : sockets[a]) socket->Send(burst);
      });
    }
    // A player signs in meanwhile, again and again.
    std::chrono::duration<double> longestSignIn{0};
    std::atomic<int> done{0};
    std::thread signer([&] {
      while (done.load() == 0) {
        const auto asked = std::chrono::steady_clock::now();
        servertest::SignIn(target.ports.at("login"), "player@example.com");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - asked;
        longestSignIn = std::max(longestSignIn, took);
        std::this_thread::sleep_for(50ms);
      }
    });
    for (std::thread& w : writers) w.join();
    std::this_thread::sleep_for(1s);  // the sockets stay open a while with what they queued
    done = 1;
    signer.join();
    s.counters["longest_sign_in_ms"] = longestSignIn.count() * 1000.0;
    s.counters["goal_longest_sign_in_ms"] = 1000;
  });
}

void Churn(benchmark::State& state) {
  UnderTraffic(state, {}, [](const Target& target, benchmark::State& s) {
    const Bytes frames = Repeated(servertest::Frame(99, {}), 1000);
    std::atomic<int> connections{0};
    const auto until = std::chrono::steady_clock::now() + 10s;
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
      threads.emplace_back([&, t] {
        while (std::chrono::steady_clock::now() < until) {
          servertest::SourceSocket churn("127.0.0." + std::to_string(2 + t), target.ports.at("login"));
          if (churn.Send(frames)) ++connections;
        }
      });
    }
    for (std::thread& t : threads) t.join();
    s.counters["connections"] = connections.load();
  });
}

BENCHMARK_CAPTURE(Flood, DefaultLimits, std::vector<std::string>{})->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Flood, QueueBoundAMillion, std::vector<std::string>{"--max-queued-frames", "1000000"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);
BENCHMARK(ManyConnectionQueue)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(Churn)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
