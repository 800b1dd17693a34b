// tolvarin-server run alone against clients that misbehave over loopback: after each, a
// player's whole round (sign in, save, load, a ranking list, a chat line) is still served, the
// server's log stays small, and SIGTERM stops it at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/net/corrow/PROTOCOL.h"
#include "tests/server/online/FrameClient.h"
#include "tests/server/online/RawClient.h"
#include "tests/server/online/ServerProcess.h"
#include "tests/server/online/SourceSocket.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using servertest::Bytes;
using servertest::Frame;
using servertest::RawClient;
using servertest::Repeated;
using servertest::StatusKb;
using servertest::SourceSocket;

// What "at once" is: a second, or five for an instrumented server; working through the
// backlog below takes longer than either.
#ifdef TOLVARIN_SERVER_INSTRUMENTED
constexpr auto kStopsWithin = std::chrono::seconds(5);
constexpr bool kInstrumented = true;
#else
constexpr auto kStopsWithin = std::chrono::seconds(1);
constexpr bool kInstrumented = false;
#endif
// Memory figures of an instrumented server (shadow memory, quarantined frees) say nothing of
// the server's own: they are printed there, and held to the bound only in the normal build.
constexpr double kMemoryAboveIdleMb = 64.0;

// `threads` threads run `body(thread)` over and over for `seconds`.
void RunFor(int threads, std::chrono::milliseconds length, const std::function<void(int)>& body) {
  const auto until = std::chrono::steady_clock::now() + length;
  std::vector<std::thread> running;
  for (int t = 0; t < threads; ++t) {
    running.emplace_back([&, t] {
      while (std::chrono::steady_clock::now() < until) body(t);
    });
  }
  for (std::thread& thread : running) thread.join();
}


class HostileClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-hostile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    server_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void Start(std::vector<std::string> args, int descriptorLimit = 0) {
    server_ = std::make_unique<servertest::ServerProcess>(
        TOLVARIN_SERVER, folder_, servertest::ServerProcessOptions{std::move(args), descriptorLimit, LogPath()});
    const auto ports = server_->Ports();
    ASSERT_EQ(ports.size(), 4u);
    ports_ = {ports.at("login"), ports.at("data"), ports.at("ranking"), ports.at("chat")};
  }
  fs::path LogPath() const { return folder_ / "server.log"; }
  std::string Log() const {
    std::ifstream in(LogPath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int LogCount(const std::string& fragment) const {
    const std::string log = Log();
    int count = 0;
    for (size_t at = log.find(fragment); at != std::string::npos; at = log.find(fragment, at + 1)) ++count;
    return count;
  }
  static bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds patience) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > patience) return false;
      std::this_thread::sleep_for(10ms);
    }
    return true;
  }
  void ExpectAPlayerIsServed(const std::string& email) {
    const servertest::Round round = servertest::PlayOneRound(ports_, email);
    EXPECT_EQ(round.failure, "") << email;
  }
  std::vector<std::unique_ptr<RawClient>> IdleConnections(int count, std::uint16_t port) {
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < count; ++i) {
      idle.push_back(std::make_unique<RawClient>());
      EXPECT_TRUE(idle.back()->Connect(port)) << i;
    }
    return idle;
  }
  static int Ended(const std::vector<std::unique_ptr<RawClient>>& clients) {
    int ended = 0;
    for (const auto& c : clients) ended += c->ended() ? 1 : 0;
    return ended;
  }

  fs::path folder_;
  std::unique_ptr<servertest::ServerProcess> server_;
  servertest::GamePorts ports_;
};

TEST_F(HostileClientTest, AFloodOfSmallFramesClosesTheFlooderAndWritesAFewLines) {
  Start({});
  Bytes chunk;
  for (int i = 0; i < 1000; ++i) {
    const Bytes frame = Frame(99, {});  // 4 bytes, an identifier without a handler
    chunk.insert(chunk.end(), frame.begin(), frame.end());
  }
  RawClient flooder;
  ASSERT_TRUE(flooder.Connect(ports_.login));
  flooder.SendRepeatedly(chunk, 500);  // half a million frames, as fast as the socket takes them
  ExpectAPlayerIsServed("player@example.com");
  // Cut off by the server (the socket buffers may well have taken the whole flood by then).
  EXPECT_TRUE(WaitUntil([&] { return flooder.ended(); }, 10s));
  EXPECT_EQ(LogCount("frames waiting"), 1);
  EXPECT_LE(LogCount("no handler for frame 99"), 10);
  EXPECT_LT(Log().size(), 8000u);
  ExpectAPlayerIsServed("second@example.com");
}

TEST_F(HostileClientTest, AFrameCutInTheMiddleAndHeldOpenIsClosedInTime) {
  Start({"--first-frame-seconds", "1"});
  RawClient cut;
  ASSERT_TRUE(cut.Connect(ports_.data));
  cut.Send({100, 0, Corrow::SAVE_USERDATA_REQ, 0, 1, 2, 3});  // says 100 bytes, brings 5
  ExpectAPlayerIsServed("player@example.com");
  EXPECT_FALSE(cut.ended());
  EXPECT_TRUE(WaitUntil([&] { return cut.ended(); }, 10s));
  EXPECT_EQ(LogCount("no whole frame within 1 s"), 1);
  ExpectAPlayerIsServed("second@example.com");
}

TEST_F(HostileClientTest, ManyIdleConnectionsAreCappedAndLeaveInTime) {
  Start({"--first-frame-seconds", "2", "--max-connections-per-address", "40"});
  auto idle = IdleConnections(100, ports_.login);
  // Those past the cap for the address are closed at once, the others when their time is up.
  EXPECT_TRUE(WaitUntil([&] { return Ended(idle) >= 60; }, 5s)) << Ended(idle);
  EXPECT_TRUE(WaitUntil([&] { return Ended(idle) == 100; }, 10s)) << Ended(idle);
  const int refusedLines = LogCount("too many connections from its address");
  EXPECT_GE(refusedLines, 1);
  EXPECT_LE(refusedLines, 10);
  EXPECT_LE(LogCount("no whole frame within 2 s"), 10);
  ExpectAPlayerIsServed("player@example.com");
}

TEST_F(HostileClientTest, AcceptErrorsBackOffWithOneLinePerBurst) {
#ifdef TOLVARIN_SERVER_SANITIZED
  // The undefined-behaviour checker tests memory through a pipe before each virtual call: with
  // no descriptor left, it cannot make one and reports every such call as broken.
  GTEST_SKIP() << "a sanitized server cannot run out of descriptors";
#endif
  // A few dozen descriptors: the idle connections exhaust them, and accepts fail until the
  // time-out closes some.
  Start({"--first-frame-seconds", "2"}, 48);
  auto idle = IdleConnections(100, ports_.login);
  std::this_thread::sleep_for(3s);
  const int failedLines = LogCount("Accept failed");
  EXPECT_GE(failedLines, 1);
  EXPECT_LE(failedLines, 4);
  EXPECT_TRUE(WaitUntil([&] { return Ended(idle) == 100; }, 30s)) << Ended(idle);
  EXPECT_LE(LogCount("Accept failed"), 15);
  EXPECT_LT(Log().size(), 20000u);
  ExpectAPlayerIsServed("player@example.com");
}


TEST_F(HostileClientTest, ALoopOfBrokenLengthFieldsWritesAFewLinesNotOneAConnection) {
  Start({});
  // Connect, send a length field no frame can have, wait for the server to close, again.
  std::atomic<int> connections{0};
  const auto length = 2s;
  RunFor(4, length, [&](int) {
    SourceSocket broken("127.0.0.1", ports_.login);
    if (!broken.open() || !broken.Send({0xff, 0x7f})) return;
    if (broken.ClosedByServer(2000)) ++connections;
  });
  std::printf("%d connections: %d lines, %zu bytes of log\n", connections.load(), LogCount("breaks the protocol"),
              Log().size());
  EXPECT_GT(connections.load(), 50);
  // 5 at once, then one a second.
  EXPECT_GE(LogCount("breaks the protocol"), 1);
  EXPECT_LE(LogCount("breaks the protocol"), 5 + 3 + static_cast<int>(length / 1s));
  EXPECT_LT(Log().size(), 1u << 20);
  ExpectAPlayerIsServed("player@example.com");
}

TEST_F(HostileClientTest, SilentConnectionsInEveryPlaceCannotKeepANewPlayerOut) {
  Start({});
  // 512 connections from eight other addresses (the cap for each is 64), each sending one
  // ping and then nothing, spread over the four servers.
  const std::uint16_t ports[] = {ports_.login, ports_.data, ports_.ranking, ports_.chat};
  std::vector<std::unique_ptr<SourceSocket>> silent;
  for (int address = 2; address <= 9; ++address) {
    for (int i = 0; i < 64; ++i) {
      silent.push_back(std::make_unique<SourceSocket>("127.0.0." + std::to_string(address), ports[i % 4]));
      ASSERT_TRUE(silent.back()->open());
      ASSERT_TRUE(silent.back()->Send(Frame(Corrow::PING_REQ, {})));
    }
  }
  std::this_thread::sleep_for(kInstrumented ? 3s : 1s);  // all accepted and heard
  const auto asked = std::chrono::steady_clock::now();
  ExpectAPlayerIsServed("player@example.com");
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 60s);
  // Each of the player's four connections took the place of a silent one.
  int closed = 0;
  for (const auto& s : silent) closed += s->ClosedByServer(0) ? 1 : 0;
  EXPECT_GE(closed, 1);
  EXPECT_GE(LogCount("silent for longest was closed to make room"), 1);
  EXPECT_LE(LogCount("silent for longest was closed to make room"), 10);
}

TEST_F(HostileClientTest, OnlyDataConnectionsAreClosedForSilence) {
  Start({"--silence-seconds", "1"});
  RawClient data, chat;
  ASSERT_TRUE(data.Connect(ports_.data));
  ASSERT_TRUE(chat.Connect(ports_.chat));
  data.Send(Frame(Corrow::PING_REQ, {}));
  chat.Send(Frame(Corrow::PING_REQ, {}));
  EXPECT_TRUE(WaitUntil([&] { return data.ended(); }, 10s));
  EXPECT_EQ(LogCount("nothing sent for 1 s"), 1);
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(chat.ended());  // a chat client may stay silent as long as its player
}

TEST_F(HostileClientTest, FiveHundredConnectionsQueuingSavesLeaveMemorySignInAndStopBounded) {
  Start({});
  const std::int32_t sn = servertest::SignIn(ports_.login, "owner@example.com");
  ASSERT_GT(sn, 0);
  std::this_thread::sleep_for(300ms);
  const double idleKb = StatusKb(server_->pid(), "VmRSS");
  // 504 connections from eight addresses, each naming the account and queuing saves for it
  // (875 bytes a record): far more than the bound on what waits over all connections.
  const std::uint8_t snLow = static_cast<std::uint8_t>(sn), snHigh = static_cast<std::uint8_t>(sn >> 8);
  Bytes record = {0, 0, 5, 0, 'F', 'l', 'o', 'o', 'd', snLow, snHigh, 0, 0};  // version, nickname, account
  record.resize(record.size() + 862, 7);                                      // the record's fixed fields
  const Bytes save = Frame(Corrow::SAVE_USERDATA_REQ, record);
  const Bytes firstSave = Frame(Corrow::SAVE_FIRST_REQ, {snLow, snHigh, 0, 0, 3, 0});
  const Bytes burst = servertest::Join({firstSave, Repeated(save, kInstrumented ? 200 : 1000)});
  std::atomic<int> writersDone{0};
  std::vector<std::thread> writers;
  for (int address = 2; address <= 9; ++address) {
    writers.emplace_back([&, address] {
      std::vector<std::unique_ptr<SourceSocket>> sockets;
      const std::string from = "127.0.0." + std::to_string(address);
      for (int i = 0; i < 63; ++i) sockets.push_back(std::make_unique<SourceSocket>(from, ports_.data));
      for (auto& s : sockets) s->Send(burst);
      ++writersDone;
      // Held open until the end, so that nothing of them leaves by their end.
      while (writersDone.load() < 100) std::this_thread::sleep_for(10ms);
    });
  }
  // A player signs in again and again meanwhile, until the bound has been met (the kernel's
  // buffers may take all that was sent long before the server has read it).
  const std::string bound = "passed " + std::to_string(16u << 20) + " bytes";
  std::chrono::duration<double> longestSignIn{0};
  int signIns = 0;
  const auto start = std::chrono::steady_clock::now();
  const auto goOn = [&] { return writersDone.load() < 8 || signIns < 3 || LogCount(bound) == 0; };
  while (goOn() && std::chrono::steady_clock::now() - start < 60s) {
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(servertest::SignIn(ports_.login, "owner@example.com"), sn);
    longestSignIn = std::max<std::chrono::duration<double>>(longestSignIn, std::chrono::steady_clock::now() - asked);
    ++signIns;
    std::this_thread::sleep_for(50ms);
  }
  const double peakMb = (StatusKb(server_->pid(), "VmHWM") - idleKb) / 1024.0;
  std::printf("peak %.1f MB above idle, longest sign-in %.0f ms over %d\n", peakMb, longestSignIn.count() * 1000,
              signIns);
  if (!kInstrumented) EXPECT_LT(peakMb, kMemoryAboveIdleMb);
  EXPECT_LT(longestSignIn, kStopsWithin);
  EXPECT_GE(LogCount(bound), 1);
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(server_->Stop(), 0);
  const auto stopTook = std::chrono::steady_clock::now() - asked;
  std::printf("SIGTERM took %.0f ms\n", std::chrono::duration<double>(stopTook).count() * 1000);
  EXPECT_LT(stopTook, kStopsWithin);
  writersDone = 100;
  for (std::thread& w : writers) w.join();
}

TEST_F(HostileClientTest, AChurnOfConnectionsLeavesMemoryBoundedAndNearIdleAfter) {
  Start({});
  std::this_thread::sleep_for(300ms);
  const double idleKb = StatusKb(server_->pid(), "VmRSS");
  // Connect, send 1,000 small frames, close, on six threads from six addresses for 3 s. The
  // kernel takes connections much faster than an instrumented server accepts them, and such a
  // server would still be going through them long after: there, 400 are enough.
  const Bytes frames = Repeated(Frame(99, {}), 1000);
  std::atomic<int> connections{0};
  const int most = kInstrumented ? 400 : 1000000;
  RunFor(6, 3s, [&](int t) {
    if (connections.load() >= most) return std::this_thread::sleep_for(10ms);
    SourceSocket churn("127.0.0." + std::to_string(2 + t), ports_.login);
    if (churn.Send(frames)) ++connections;
  });
  const double duringMb = (StatusKb(server_->pid(), "VmHWM") - idleKb) / 1024.0;
  // What they left is handled or dropped within a few polls.
  std::this_thread::sleep_for(kInstrumented ? 5s : 2s);
  const double afterMb = (StatusKb(server_->pid(), "VmRSS") - idleKb) / 1024.0;
  std::printf("%d connections: peak %.1f MB above idle, %.1f MB after\n", connections.load(), duringMb, afterMb);
  EXPECT_GT(connections.load(), 100);
  if (!kInstrumented) {
    EXPECT_LT(duringMb, kMemoryAboveIdleMb);
    EXPECT_LT(afterMb, 16.0);
  }
  ExpectAPlayerIsServed("player@example.com");
}

TEST_F(HostileClientTest, SigtermStopsTheServerAtOnceWhateverIsQueued) {
  Start({"--max-queued-frames", "1000000"});
  const std::int32_t sn = servertest::SignIn(ports_.login, "flooder@example.com");
  ASSERT_GT(sn, 0);
  // Registered, so that every stage score is a write to the database.
  servertest::FrameClient ranking(ports_.ranking);
  ranking.Send(servertest::Request(Corrow::RANK_FIRST_REQ, sn, std::string_view("Flood"), std::uint8_t{1},
                                   std::int16_t{0}));
  ASSERT_TRUE(ranking.Wait(Corrow::RANK_FIRST_REQ));
  RawClient flooder;
  ASSERT_TRUE(flooder.Connect(ports_.ranking));
  Bytes chunk = Frame(Corrow::RANK_FIRST_REQ, {static_cast<std::uint8_t>(sn), 0, 0, 0, 1, 0, 'F', 1, 0, 0});
  for (int i = 0; i < 1000; ++i) {
    const Bytes score = Frame(Corrow::RANK_STAGE_REG_REQ, {static_cast<std::uint8_t>(i), 1, 0, 0});
    chunk.insert(chunk.end(), score.begin(), score.end());
  }
  flooder.SendRepeatedly(chunk, 300);  // 300,000 writes: many seconds of work
  EXPECT_TRUE(WaitUntil([&] { return flooder.sent() == 300; }, 10s));
  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(server_->Stop(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - asked, kStopsWithin);
}

}  // namespace
