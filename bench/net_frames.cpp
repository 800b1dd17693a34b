// Receiving 1 KiB frames: cutting a byte stream into frames and reading each one's fields,
// against a plain memcpy of the same bytes in the same run. The program ends by printing how
// many times the memcpy's processor time the frame work takes (the goal is within 2x).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/net/corrow/CCorrowEventManager.h"
#include "game/net/corrow/CMessageResolver.h"
#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/CRemoteServerPeer.h"

namespace {

constexpr int kFrames = 64;
constexpr int kReceiveChunk = 1024;  // a connection receives into one 1,024-byte buffer

// kFrames frames of exactly 1,024 bytes, each as a chat line would be: identifier, a serial,
// a time stamp and a long text.
const std::vector<std::uint8_t>& Stream() {
  static const std::vector<std::uint8_t> stream = [] {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < kFrames; ++i) {
      Corrow::CPacket p;
      p.set_protocol(4);
      p.push(std::int32_t{i});
      p.push(std::int64_t{1700000000000LL + i});
      p.push(std::string(1005, static_cast<char>('a' + i % 26)));
      p.record_size();
      bytes.insert(bytes.end(), p.frame().begin(), p.frame().end());
      bytes.push_back(0);  // the frame's last byte (body length 1,022): a one-byte field
      bytes[bytes.size() - 1024] = 0xFE;
      bytes[bytes.size() - 1023] = 0x03;
    }
    return bytes;
  }();
  return stream;
}

void BM_Memcpy(benchmark::State& state) {
  const auto& stream = Stream();
  std::vector<std::uint8_t> target(stream.size());
  for (auto _ : state) {
    std::memcpy(target.data(), stream.data(), stream.size());
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

// What the game does with each frame up to its handler: the frame is assembled in a pooled
// packet, which is taken with its connection as owner (as the connection's peer takes it), its
// fields are read as a handler reads them (the text as the chat window takes it, a view into the
// packet), and the packet goes back to the pool when the handler is done. Only the hand-over
// queue between the socket thread and the main thread is left out: it is measured below.
// Every field of a frame read the way its handler reads it; the sum keeps the reads alive.
std::uint64_t ReadFields(Corrow::CPacket& msg) {
  std::uint64_t sum = static_cast<std::uint64_t>(msg.pop_protocol_id());
  sum += static_cast<std::uint64_t>(msg.pop_int32());
  sum += static_cast<std::uint64_t>(msg.pop_int64());
  const std::string_view text = msg.pop_string_view();
  sum += text.size() + static_cast<std::uint8_t>(text.back());
  sum += msg.pop_byte();
  return sum;
}

void BM_ReassembleAndDecode(benchmark::State& state) {
  const auto& stream = Stream();
  Corrow::CMessageResolver resolver;
  const std::shared_ptr<Corrow::IPeer> connection = std::make_shared<Corrow::CRemoteServerPeer>(nullptr);
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    for (size_t offset = 0; offset < stream.size(); offset += kReceiveChunk) {
      resolver.on_receive(stream, static_cast<int>(offset), kReceiveChunk, [&](Corrow::PooledPacket& frame) {
        Corrow::PooledPacket msg = std::move(frame);
        msg->set_owner(connection);
        checksum += ReadFields(*msg);
      });
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

// The same, through the connection's real peer and the hand-over queue the main thread drains
// (two short locks more per frame). For information: the goal is set for the frame work above.
void BM_ReassembleHandOverAndDecode(benchmark::State& state) {
  const auto& stream = Stream();
  Corrow::CMessageResolver resolver;
  const auto events = std::make_shared<Corrow::CCorrowEventManager>();
  const auto peer = std::make_shared<Corrow::CRemoteServerPeer>(nullptr);
  peer->set_eventmanager(events);
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    for (size_t offset = 0; offset < stream.size(); offset += kReceiveChunk) {
      resolver.on_receive(stream, static_cast<int>(offset), kReceiveChunk,
                          [&](Corrow::PooledPacket& frame) { peer->on_received(frame); });
      Corrow::CCorrowEventManager::begin_frame();  // what arrived is the next engine frame's to take
      while (Corrow::PooledPacket msg = events->dequeue_network_message()) {
        checksum += ReadFields(*msg);
      }
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

// The reassembly alone: every frame whole, in a packet that is zero beyond its end, left in
// place (so reused for the next frame).
void BM_Reassemble(benchmark::State& state) {
  const auto& stream = Stream();
  Corrow::CMessageResolver resolver;
  std::uint64_t checksum = 0;
  for (auto _ : state) {
    for (size_t offset = 0; offset < stream.size(); offset += kReceiveChunk) {
      resolver.on_receive(stream, static_cast<int>(offset), kReceiveChunk,
                          [&](Corrow::PooledPacket& f) { checksum += f->buffer()[4]; });
    }
    benchmark::DoNotOptimize(checksum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(stream.size()));
}

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_Reassemble);
BENCHMARK(BM_ReassembleAndDecode);
BENCHMARK(BM_ReassembleHandOverAndDecode);

// Keeps each benchmark's processor time per iteration so that the ratio can be printed at the
// end; on a busy machine the wall-clock time also counts the time the process waited its turn.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        seconds[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    }
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const auto copy = reporter.seconds.find("BM_Memcpy");
  if (copy == reporter.seconds.end() || copy->second <= 0) return 0;
  const auto print = [&](const char* name, const char* what, const char* goal) {
    const auto it = reporter.seconds.find(name);
    if (it != reporter.seconds.end()) {
      std::printf("%s: %.2fx the time of memcpy of the same bytes (%s)\n", what, it->second / copy->second, goal);
    }
  };
  print("BM_ReassembleAndDecode", "reassembly and decode", "goal: within 2x");
  print("BM_Reassemble", "reassembly alone", "goal: within 2x");
  print("BM_ReassembleHandOverAndDecode", "with the hand-over queue", "no goal of its own");
  return 0;
}
