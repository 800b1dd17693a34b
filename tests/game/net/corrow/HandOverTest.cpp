#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "FakeNet.h"
#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/net/corrow/CCorrowService.h"
#include "game/net/corrow/CNetworkManager.h"
#include "game/net/corrow/CPacketBufferManager.h"

namespace Corrow {
namespace {

using corrowtest::Bytes;
using corrowtest::Concat;
using corrowtest::FakeNetwork;
using corrowtest::FakeStream;
using corrowtest::Frame;

// Stands in for a server client: writes what it hears into a journal.
class Receiver : public tv::Component, public INetworkReceiver {
 public:
  explicit Receiver(std::vector<std::string>& journal) : journal_(journal) {}
  void on_recv(CPacket& msg) override {
    const int id = msg.pop_protocol_id();
    const int value = msg.pop_byte();
    if (value == 0xEE) throw PacketReadError("scripted failure");
    journal_.push_back("frame " + std::to_string(id) + "/" + std::to_string(value));
  }
  void on_connected() override { journal_.push_back("connected"); }
  void on_Disconnected() override { journal_.push_back("disconnected"); }

 private:
  std::vector<std::string>& journal_;
};

// Stands in for a socket thread whose completion lands while a frame runs, ahead of the
// adapter's own hand-over in that frame (its object is made first, so it updates first).
class MidFrame : public tv::Component {
 public:
  void Update() override {
    if (arrival) std::exchange(arrival, nullptr)();
  }
  std::function<void()> arrival;
};

class HandOver : public ::testing::Test {
 protected:
  HandOver() {
    midFrame = tv::GameObject::Create("SocketThread")->AddComponent<MidFrame>();
    object = tv::GameObject::Create("Server1");
    receiver = object->AddComponent<Receiver>(journal);
    manager = object->AddComponent<CNetworkManager>(network);
    manager->message_receiver = receiver;
  }
  ~HandOver() override {
    if (stream && stream->pendingReceive) stream->End();
    if (stream) stream->pendingSend = nullptr;  // a send never completed holds its token
  }
  // Connects and completes the connect; the `connected` event is then waiting.
  void Connect() {
    ASSERT_TRUE(manager->connect("login.example", 25679));
    stream = network.CompleteConnect();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step();
  }

  tv::Runtime runtime;
  FakeNetwork network;
  std::vector<std::string> journal;
  MidFrame* midFrame = nullptr;
  tv::GameObject* object = nullptr;
  Receiver* receiver = nullptr;
  CNetworkManager* manager = nullptr;
  std::shared_ptr<FakeStream> stream;
  tv::LogCapture log;
};

TEST_F(HandOver, OneFrameAndOneEventPerEngineFrameFramesFirst) {
  Connect();
  stream->Deliver(Concat({Frame(1, {10}), Frame(2, {20}), Frame(3, {30}), Frame(4, {40}), Frame(5, {50})}));
  EXPECT_TRUE(journal.empty());  // nothing reaches the game off the main thread
  const std::vector<std::vector<std::string>> perFrame = {
      {"frame 1/10", "connected"}, {"frame 2/20"}, {"frame 3/30"}, {"frame 4/40"}, {"frame 5/50"}, {}};
  for (const auto& expected : perFrame) {
    journal.clear();
    Step();
    EXPECT_EQ(journal, expected);
  }
}

TEST_F(HandOver, ConnectedAloneArrivesInALaterFrame) {
  Connect();
  EXPECT_TRUE(manager->is_connected());
  EXPECT_TRUE(journal.empty());
  Step();
  EXPECT_EQ(journal, std::vector<std::string>{"connected"});
}

TEST_F(HandOver, WhatArrivesWhileAFrameRunsWaitsForTheNextFrame) {
  // However early in a frame a completion lands, the game hears of it in the next frame only.
  ASSERT_TRUE(manager->connect("login.example", 25679));
  struct Arrival {
    const char* name;
    std::function<void()> arrive;
    std::vector<std::string> nextFrame;
  };
  const std::vector<Arrival> arrivals = {
      {"the connect completes", [&] { stream = network.CompleteConnect(); }, {"connected"}},
      {"a frame arrives", [&] { stream->Deliver(Frame(1, {10})); }, {"frame 1/10"}},
      {"the connection ends", [&] { stream->End(); }, {"disconnected"}},
  };
  for (const Arrival& a : arrivals) {
    SCOPED_TRACE(a.name);
    journal.clear();
    midFrame->arrival = a.arrive;
    Step();
    EXPECT_TRUE(journal.empty());
    Step();
    EXPECT_EQ(journal, a.nextFrame);
  }
}

TEST_F(HandOver, SendGoesOutAndReturnsThePacketToThePool) {
  Connect();
  const size_t free = CPacketBufferManager::available();
  PooledPacket msg = CPacket::create(6);
  msg->push(std::uint8_t{7});
  EXPECT_TRUE(manager->send(std::move(msg)));
  EXPECT_EQ(CPacketBufferManager::available(), free);
  ASSERT_EQ(stream->sendsStarted.size(), 1u);
  EXPECT_EQ(stream->sendsStarted[0], Frame(6, {7}));
}

TEST_F(HandOver, SendWithoutAConnectionFailsAndDropsThePacket) {
  const size_t free = CPacketBufferManager::available();
  EXPECT_FALSE(manager->send(CPacket::create(6)));
  ASSERT_TRUE(manager->connect("login.example", 25679));
  EXPECT_FALSE(manager->send(CPacket::create(6)));  // the connect has not completed yet
  EXPECT_EQ(CPacketBufferManager::available(), free - 2);
}

TEST_F(HandOver, DisconnectedPutsAFreshAdapterInPlace) {
  Connect();
  Step();
  CCorrowService* const first = manager->gameserver();
  manager->Disconnect();
  EXPECT_TRUE(stream->closed);
  stream->End(std::make_error_code(std::errc::operation_canceled));
  EXPECT_TRUE(manager->is_connected());  // until the main thread has taken the event
  const size_t free = CPacketBufferManager::available();
  EXPECT_FALSE(manager->send(CPacket::create(6)));  // the ended connection refuses it...
  EXPECT_EQ(CPacketBufferManager::available(), free - 1);  // ...and the packet is dropped
  journal.clear();
  Step();
  EXPECT_EQ(journal, std::vector<std::string>{"disconnected"});
  EXPECT_NE(manager->gameserver(), first);
  EXPECT_FALSE(manager->is_connected());
  EXPECT_FALSE(manager->send(CPacket::create(6)));
  EXPECT_EQ(object->GetComponents<CCorrowService>().size(), 2u);  // the old one stays, unused
  Step(3);
  EXPECT_EQ(journal.size(), 1u);  // nothing reconnects by itself
  EXPECT_TRUE(network.pendingConnects.empty());
}

TEST_F(HandOver, ConnectsToTheLastIPv4AddressOfTheLookup) {
  struct Case {
    const char* name;
    tv::net::Resolution lookup;
    bool started;
    std::string target;  // empty: no connect attempt
    const char* logged;  // nullptr: nothing logged
  };
  const std::vector<Case> cases = {
      {"three IPv4 addresses", {{{"10.0.0.1", false}, {"10.0.0.2", false}, {"10.0.0.3", false}}, ""}, true,
       "10.0.0.3:25679", nullptr},
      {"IPv4 before IPv6", {{{"10.0.0.1", false}, {"::1", true}}, ""}, true, "10.0.0.1:25679", nullptr},
      {"IPv6 only", {{{"::1", true}, {"fe80::1", true}}, ""}, false, "", nullptr},
      {"lookup fails", {{}, "Host not found"}, false, "", "Host lookup of login.example failed: Host not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    network.connectedTo.clear();
    log.Clear();
    network.resolution = c.lookup;
    // An adapter of its own for each case: an adapter connects once.
    CCorrowService* adapter = tv::GameObject::Create("Adapter")->AddComponent<CCorrowService>(network);
    EXPECT_EQ(adapter->connects("login.example", 25679), c.started);
    EXPECT_EQ(network.connectedTo, c.target.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.target});
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    } else {
      EXPECT_FALSE(log.Contains("lookup"));
    }
  }
  while (!network.pendingConnects.empty()) network.CompleteConnect(std::make_error_code(std::errc::connection_refused));
}

TEST_F(HandOver, FailedConnectLogsAndRaisesNoEvent) {
  ASSERT_TRUE(manager->connect("login.example", 25679));
  network.CompleteConnect(std::make_error_code(std::errc::connection_refused));
  EXPECT_TRUE(log.Contains("Failed to connect. "));
  Step(2);
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(manager->is_connected());
}

// A second connection would take the first one's place and leave it open for ever.
TEST_F(HandOver, SecondConnectOnOneAdapterIsRefusedAndTheFirstStays) {
  ASSERT_TRUE(manager->connect("login.example", 25679));
  EXPECT_FALSE(manager->connect("login.example", 25679));
  EXPECT_TRUE(log.Contains("second connect"));
  EXPECT_EQ(network.connectedTo.size(), 1u);
  stream = network.CompleteConnect();
  Step();
  EXPECT_EQ(journal, std::vector<std::string>{"connected"});
  EXPECT_FALSE(manager->connect("login.example", 25679)) << "nor once it is connected";
  EXPECT_TRUE(network.pendingConnects.empty());
}

TEST_F(HandOver, FailedFrameIsLoggedAndTheEventWaitsOneFrame) {
  Connect();
  stream->Deliver(Concat({Frame(9, {0xEE}), Frame(9, {1})}));
  Step();
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(log.Contains("Frame with protocol 9 could not be handled: scripted failure"));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"frame 9/1", "connected"}));
}

TEST_F(HandOver, DestroyedAdapterClosesItsConnectionAndDropsLateFrames) {
  Connect();
  tv::Destroy(object);
  Step();
  EXPECT_TRUE(stream->closed);  // the connection does not outlive its adapter
  stream->Deliver(Frame(3, {1}));  // a frame already on its way finds no event manager
  stream->End();
  EXPECT_TRUE(journal.empty());
}

}  // namespace
}  // namespace Corrow
