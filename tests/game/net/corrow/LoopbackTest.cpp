// The packet library over real sockets on loopback: a client adapter against a small server
// built on the same library, with completions on the socket threads.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FakeNet.h"
#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/net/corrow/CCorrowEventManager.h"
#include "game/net/corrow/CCorrowService.h"
#include "game/net/corrow/CNetworkService.h"
#include "platform/net/Tcp.h"
#include "platform/net/Traffic.h"

namespace Corrow {
namespace {

using namespace std::chrono_literals;
using corrowtest::Bytes;
using corrowtest::Frame;

// Answers every frame with the same frame, except protocol 3, whose string field it reads and
// answers with its length (a frame it cannot read is logged and skipped, as a server does).
// Protocol 20 asks it to close the connection; protocol 19 asks for `count` frames at once.
class ServerPeer : public IPeer {
 public:
  explicit ServerPeer(std::weak_ptr<CUserToken> token) : token_(std::move(token)) {}
  void on_message(Const<CPacket::Buffer> buffer) override {
    auto token = token_.lock();
    if (!token) return;
    CPacket in(buffer.Value, nullptr);
    const std::int16_t id = in.pop_protocol_id();
    CPacket out;
    if (id == 20) {
      token->disconnect();
      return;
    }
    if (id == 19) {
      const int count = in.pop_int32();
      for (int i = 0; i < count; ++i) {
        out.set_protocol(19);
        out.push(std::int32_t{i});
        token->send(out);
      }
      return;
    }
    if (id == 3) {
      try {
        const std::string text = in.pop_string();
        out.set_protocol(3);
        out.push(static_cast<std::int32_t>(text.size()));
        token->send(out);
      } catch (const PacketReadError& e) {
        tv::Log::Warning(std::string("server refused a frame: ") + e.what());
      }
      return;
    }
    out.set_protocol(id);
    out.overwrite(buffer.Value, (buffer.Value[0] | (buffer.Value[1] << 8)) + 2);
    token->send(out);
  }
  void on_removed() override {}
  bool send(const CPacket& msg) override {
    auto token = token_.lock();
    return token && token->send(msg);
  }
  void disconnect() override {}
  void process_user_operation(CPacket&) override {}

 private:
  std::weak_ptr<CUserToken> token_;
};

class Loopback : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    listener = tv::net::TcpListener::Listen("127.0.0.1", 0, [](std::shared_ptr<tv::net::TcpStream> stream) {
      CNetworkService::on_connect_completed(std::move(stream), [](const std::shared_ptr<CUserToken>& token) {
        token->set_peer(std::make_shared<ServerPeer>(token));
      });
    }, &error);
    ASSERT_TRUE(listener) << error;
    object = tv::GameObject::Create("Server1");
    adapter = object->AddComponent<CCorrowService>();
    adapter->subscribe_message([this](CPacket& msg) {
      const int id = msg.pop_protocol_id();
      received.push_back({id, msg.pop_int32()});
    });
    adapter->subscribe_status([this](NETWORK_EVENT e) { events.push_back(e); });
  }
  void TearDown() override {
    adapter->QuitDisconnect();
    EXPECT_TRUE(tv::net::WaitForTrafficSettled(5s));
    listener->Close();
  }
  void ConnectAndSettle() {
    ASSERT_TRUE(adapter->connects("127.0.0.1", listener->Port()));
    ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
    runtime.Step();
    ASSERT_EQ(events, std::vector<NETWORK_EVENT>{NETWORK_EVENT::connected});
  }
  bool Send(std::int16_t id, std::int32_t value) {
    PooledPacket p = CPacket::create(id);
    p->push(value);
    return adapter->send(std::move(p));
  }
  // Settles, then steps one engine frame per queued frame.
  void SettleAndDrain() {
    ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
    while (adapter->event_manager()->has_message() || adapter->event_manager()->has_event()) runtime.Step();
  }

  tv::Runtime runtime;
  std::shared_ptr<tv::net::TcpListener> listener;
  tv::GameObject* object = nullptr;
  CCorrowService* adapter = nullptr;
  std::vector<std::pair<int, int>> received;
  std::vector<NETWORK_EVENT> events;
};

TEST_F(Loopback, FramesMakeTheRoundTripInOrder) {
  ConnectAndSettle();
  std::vector<std::pair<int, int>> expected;
  for (int i = 0; i < 300; ++i) {  // more than the send queue holds: the queue drains as it goes
    ASSERT_TRUE(Send(static_cast<std::int16_t>(5 + i % 10), i));
    expected.push_back({5 + i % 10, i});
    if (i % 100 == 99) SettleAndDrain();
  }
  SettleAndDrain();
  EXPECT_EQ(received, expected);
}

TEST_F(Loopback, SettledMeansEveryAnswerIsWaitingForTheMainThread) {
  ConnectAndSettle();
  ASSERT_TRUE(Send(19, 200));  // the server answers with a burst of 200 frames
  ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
  EXPECT_TRUE(tv::net::TrafficSettled());
  for (int i = 0; i < 200; ++i) runtime.Step();  // no waiting between frames
  ASSERT_EQ(received.size(), 200u);
  EXPECT_EQ(received.back(), (std::pair<int, int>{19, 199}));
  EXPECT_FALSE(adapter->event_manager()->has_message());
}

TEST_F(Loopback, ServerClosingGivesOneDisconnected) {
  ConnectAndSettle();
  ASSERT_TRUE(Send(20, 0));
  SettleAndDrain();
  EXPECT_EQ(events, (std::vector<NETWORK_EVENT>{NETWORK_EVENT::connected, NETWORK_EVENT::disconnected}));
  EXPECT_FALSE(Send(5, 1));
}

TEST_F(Loopback, DisconnectDuringABurstEndsTheConnectionOnce) {
  ConnectAndSettle();
  ASSERT_TRUE(Send(19, 250));
  adapter->QuitDisconnect();  // races the burst's receive completions on the socket threads
  adapter->QuitDisconnect();
  SettleAndDrain();
  EXPECT_EQ(events, (std::vector<NETWORK_EVENT>{NETWORK_EVENT::connected, NETWORK_EVENT::disconnected}));
}

TEST_F(Loopback, GreetingSentOnAcceptArrivesBeforeConnected) {
  std::vector<std::string> order;
  adapter->subscribe_message([&](CPacket&) { order.push_back("frame"); });
  adapter->subscribe_status([&](NETWORK_EVENT) { order.push_back("event"); });
  auto greeter = tv::net::TcpListener::Listen("127.0.0.1", 0, [](std::shared_ptr<tv::net::TcpStream> stream) {
    CNetworkService::on_connect_completed(std::move(stream), [](const std::shared_ptr<CUserToken>& token) {
      token->set_peer(std::make_shared<ServerPeer>(token));
      CPacket hello;
      hello.set_protocol(1);
      hello.push(std::int32_t{42});
      token->send(hello);  // before the server's own first receive, and before the client's
    });
  });
  ASSERT_TRUE(greeter);
  ASSERT_TRUE(adapter->connects("127.0.0.1", greeter->Port()));
  ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
  const std::string settledAs = tv::net::TrafficReport();
  runtime.Step();
  SCOPED_TRACE(settledAs);
  EXPECT_EQ(order, (std::vector<std::string>{"frame", "event"}));
  EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{1, 42}}));
  adapter->QuitDisconnect();
  EXPECT_TRUE(tv::net::WaitForTrafficSettled(5s));
  greeter->Close();
}

TEST_F(Loopback, RefusedConnectIsLoggedAndSettles) {
  // The tests' closed loopback port (a port freed by a listener could be taken by a test
  // running alongside).
  const std::uint16_t port = 9;
  tv::LogCapture log;
  ASSERT_TRUE(adapter->connects("127.0.0.1", port));
  ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
  EXPECT_TRUE(log.Contains("Failed to connect. "));
  runtime.Step();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(adapter->is_connected());
}

// A second connect on one adapter would take its peer's place and leave the first connection
// open for ever: it is refused, and the adapter keeps its one connection.
TEST_F(Loopback, ASecondConnectOnOneAdapterIsRefused) {
  ConnectAndSettle();
  tv::LogCapture log;
  EXPECT_FALSE(adapter->connects("127.0.0.1", listener->Port()));
  EXPECT_TRUE(log.Contains("second connect"));
  ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
  runtime.Step();
  EXPECT_EQ(events, std::vector<NETWORK_EVENT>{NETWORK_EVENT::connected}) << "no second connection";
  ASSERT_TRUE(Send(7, 11));
  SettleAndDrain();
  EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{7, 11}})) << "the first connection still works";
}

// A server that writes pings (empty frames) as fast as the socket takes them, far more than
// the game reads in a frame; it keeps writing until the client closes.
struct Flood {
  std::shared_ptr<tv::net::TcpStream> stream;
  Bytes bytes;
  std::atomic<std::size_t> written{0};
  std::atomic<bool> ended{false};
  void Write(const std::shared_ptr<Flood>& self) {
    if (!stream->AsyncSend(bytes, [self](const std::error_code& e, std::size_t n) {
          self->written += n;
          if (e) self->ended = true;
          else self->Write(self);
        }))
      ended = true;
  }
};

TEST_F(Loopback, APingFloodClosesTheConnectionAndKeepsTheQueueBounded) {
  auto flood = std::make_shared<Flood>();
  for (int i = 0; i < 4096; ++i) flood->bytes.insert(flood->bytes.end(), {2, 0, 30, 0});
  auto flooder = tv::net::TcpListener::Listen("127.0.0.1", 0, [flood](std::shared_ptr<tv::net::TcpStream> stream) {
    flood->stream = std::move(stream);
    flood->Write(flood);
  });
  ASSERT_TRUE(flooder);
  tv::LogCapture log;
  ASSERT_TRUE(adapter->connects("127.0.0.1", flooder->Port()));
  // The game does not step while the flood comes: nothing is read on the main thread.
  for (int i = 0; i < 500 && !flood->ended; ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(flood->ended) << "the client closed the connection";
  flood->stream->Close();
  ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
  EXPECT_GT(flood->written.load(), 4 * CCorrowEventManager::kMaxQueuedMessages);
  EXPECT_EQ(adapter->event_manager()->message_count(), CCorrowEventManager::kMaxQueuedMessages);
  EXPECT_TRUE(log.Contains("the connection is closed"));
  runtime.Step();
  EXPECT_EQ(events, (std::vector<NETWORK_EVENT>{NETWORK_EVENT::connected}));
  runtime.Step();
  EXPECT_EQ(events, (std::vector<NETWORK_EVENT>{NETWORK_EVENT::connected, NETWORK_EVENT::disconnected}));
  flooder->Close();
}

// What one exchange of a raw client shares with its completions, which may outlive the call.
struct Exchanged {
  std::mutex m;
  std::condition_variable cv;
  std::shared_ptr<tv::net::TcpStream> stream;
  Bytes bytes;
  std::size_t expect = 0;
  std::size_t written = 0;
  std::array<std::uint8_t, 4096> chunk{};
  Bytes answers;
  bool ended = false;
};

// Caller holds st->m.
void Write(const std::shared_ptr<Exchanged>& st) {
  st->stream->AsyncSend(std::span(st->bytes).subspan(st->written), [st](const std::error_code& e, std::size_t n) {
    std::lock_guard lock(st->m);
    st->written += n;
    if (!e && st->written < st->bytes.size()) Write(st);
  });
}

// Caller holds st->m.
void Read(const std::shared_ptr<Exchanged>& st) {
  st->stream->AsyncReceive(st->chunk, [st](const std::error_code& e, std::size_t n) {
    std::lock_guard lock(st->m);
    if (e || n == 0) {
      st->ended = true;
    } else {
      st->answers.insert(st->answers.end(), st->chunk.begin(), st->chunk.begin() + static_cast<long>(n));
      if (st->answers.size() < st->expect) Read(st);
    }
    st->cv.notify_all();
  });
}

// Bytes written straight onto a raw connection to the server.
class RawClient {
 public:
  explicit RawClient(std::uint16_t port) {
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    tv::net::Network::System().Connect({"127.0.0.1", false}, port,
                                       [&](const std::error_code&, std::shared_ptr<tv::net::TcpStream> s) {
                                         std::lock_guard lock(m);
                                         stream = std::move(s);
                                         done = true;
                                         cv.notify_all();
                                       });
    std::unique_lock lock(m);
    cv.wait_for(lock, 5s, [&] { return done; });
  }
  // Writes all of `bytes` and then reads until the server closes or `expectBytes` bytes of
  // answers have come; the answers read so far.
  Bytes Exchange(const Bytes& bytes, std::size_t expectBytes) {
    auto st = std::make_shared<Exchanged>();
    st->stream = stream;
    st->bytes = bytes;
    st->expect = expectBytes;
    {
      std::lock_guard lock(st->m);
      Write(st);
      Read(st);
    }
    std::unique_lock lock(st->m);
    st->cv.wait_for(lock, 5s, [&] { return st->ended || st->answers.size() >= expectBytes; });
    closedByServer = st->ended;
    return st->answers;
  }
  ~RawClient() {
    if (stream) stream->Close();
  }

  std::shared_ptr<tv::net::TcpStream> stream;
  bool closedByServer = false;
};

TEST_F(Loopback, MalformedFramesCloseOrAreRefusedWithoutLosingTheRest) {
  const Bytes ok = Frame(7, {1, 2, 3, 4});
  const Bytes okAnswer = ok;
  struct Case {
    const char* name;
    Bytes bad;
    bool closes;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"body length 1023", {0xFF, 0x03, 7, 0}, true, "body length 1023"},
      {"negative body length", {0xFE, 0xFF, 7, 0}, true, "body length -2"},
      {"body length 1", {0x01, 0x00, 7}, true, "body length 1"},
      {"truncated string", Frame(3, {5, 0, 'a', 'b'}), false, "server refused a frame"},
      {"string count past the body", Frame(3, {0x10, 0x00}), false, "server refused a frame"},
      {"negative string count", Frame(3, {0xFF, 0xFF, 'a'}), false, "server refused a frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tv::LogCapture log;
    RawClient client(listener->Port());
    ASSERT_TRUE(client.stream);
    // A good frame before and after the bad one: the first is always answered; the second only
    // when the connection survives.
    const Bytes stream = corrowtest::Concat({ok, c.bad, ok});
    const Bytes answers = client.Exchange(stream, c.closes ? 1u << 20 : 2 * okAnswer.size());
    EXPECT_EQ(client.closedByServer, c.closes);
    EXPECT_EQ(answers, c.closes ? okAnswer : corrowtest::Concat({okAnswer, okAnswer}));
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST(HostLookup, LoopbackNamesResolveToIPv4) {
  const tv::net::Resolution numeric = tv::net::Network::System().Resolve("127.0.0.1");
  ASSERT_TRUE(numeric.ok()) << numeric.error;
  ASSERT_EQ(numeric.addresses.size(), 1u);
  EXPECT_EQ(numeric.addresses[0].text, "127.0.0.1");
  EXPECT_FALSE(numeric.addresses[0].v6);
  const tv::net::Resolution named = tv::net::Network::System().Resolve("localhost");
  ASSERT_TRUE(named.ok()) << named.error;
  bool loopbackV4 = false;
  for (const auto& a : named.addresses) loopbackV4 |= (!a.v6 && a.text == "127.0.0.1");
  EXPECT_TRUE(loopbackV4);
}

TEST(Listener, PortInUseIsReportedNotThrown) {
  auto first = tv::net::TcpListener::Listen("127.0.0.1", 0, [](std::shared_ptr<tv::net::TcpStream>) {});
  ASSERT_TRUE(first);
  std::string error;
  auto second = tv::net::TcpListener::Listen("127.0.0.1", first->Port(), [](std::shared_ptr<tv::net::TcpStream>) {}, &error);
  EXPECT_FALSE(second);
  EXPECT_NE(error.find("cannot listen"), std::string::npos);
  first->Close();
}

}  // namespace
}  // namespace Corrow
