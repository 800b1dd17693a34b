// tolvarin-server run alone against clients that misbehave over loopback: after each, a
// player's whole round (sign in, save, load, a ranking list, a chat line) is still served, the
// server's log stays small, and SIGTERM stops it at once.
#include <gtest/gtest.h>
#include <unistd.h>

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

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using servertest::Bytes;
using servertest::Frame;
using servertest::RawClient;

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

// What "at once" is: a second, or five for an instrumented server; working through the
// backlog below takes longer than either.
#ifdef TOLVARIN_SERVER_INSTRUMENTED
constexpr auto kStopsWithin = std::chrono::seconds(5);
#else
constexpr auto kStopsWithin = std::chrono::seconds(1);
#endif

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
