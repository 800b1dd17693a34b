// The game servers over real sockets on loopback, spoken to byte by byte: malformed frames are
// refused or close their connection, and nothing else is lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "platform/net/Tcp.h"
#include "server/online/GameServers.h"

namespace tv::server {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A client that writes raw bytes and collects whatever comes back. Its completions run on the
// socket threads and may come after the client is gone, so they keep its state alive.
class RawClient {
 public:
  bool Connect(std::uint16_t port) {
    std::promise<std::shared_ptr<net::TcpStream>> connected;
    auto result = connected.get_future();
    net::Network::System().Connect({"127.0.0.1", false}, port,
                                   [&connected](const std::error_code&, std::shared_ptr<net::TcpStream> stream) {
                                     connected.set_value(std::move(stream));
                                   });
    state_->stream = result.get();
    if (!state_->stream) return false;
    Receive(state_);
    return true;
  }
  ~RawClient() {
    if (state_->stream) state_->stream->Close();
  }
  void Send(Bytes bytes) {
    state_->outgoing = std::move(bytes);
    SendFrom(state_, 0);
  }
  Bytes received() {
    std::lock_guard lock(state_->mutex);
    return state_->received;
  }
  bool ended() {
    std::lock_guard lock(state_->mutex);
    return state_->ended;
  }

 private:
  struct State {
    std::shared_ptr<net::TcpStream> stream;
    std::array<std::uint8_t, 1024> buffer{};
    Bytes outgoing;
    std::mutex mutex;
    Bytes received;
    bool ended = false;
  };
  static void Receive(const std::shared_ptr<State>& state) {
    state->stream->AsyncReceive(state->buffer, [state](const std::error_code& error, std::size_t n) {
      {
        std::lock_guard lock(state->mutex);
        if (error || n == 0) {
          state->ended = true;
          return;
        }
        state->received.insert(state->received.end(), state->buffer.begin(), state->buffer.begin() + static_cast<long>(n));
      }
      Receive(state);
    });
  }
  static void SendFrom(const std::shared_ptr<State>& state, std::size_t offset) {
    if (offset >= state->outgoing.size()) return;
    state->stream->AsyncSend(std::span(state->outgoing).subspan(offset),
                             [state, offset](const std::error_code& error, std::size_t n) {
                               if (!error) SendFrom(state, offset + n);
                             });
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

Bytes Frame(std::int16_t protocol, const Bytes& fields) {
  const int body = 2 + static_cast<int>(fields.size());
  Bytes f = {static_cast<std::uint8_t>(body & 0xFF), static_cast<std::uint8_t>(body >> 8),
             static_cast<std::uint8_t>(protocol & 0xFF), static_cast<std::uint8_t>(protocol >> 8)};
  f.insert(f.end(), fields.begin(), fields.end());
  return f;
}

Bytes LoginFrame(const std::string& email) {
  Bytes fields = {static_cast<std::uint8_t>(email.size()), 0};
  fields.insert(fields.end(), email.begin(), email.end());
  fields.insert(fields.end(), {3, 0, 0, 0});
  return Frame(Corrow::FIRST_SN_REQ, fields);
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class LoopbackServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-loopback-server-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(servers.Start(folder_, {}));
  }
  void TearDown() override {
    servers.Stop();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  // Polls the servers until `done` holds (or five seconds pass, which fails the test).
  bool PollUntil(const std::function<bool()>& done) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > 5s) return false;
      servers.Poll(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }

  fs::path folder_;
  GameServers servers;
};

// The login reply: body length 11, identifier 0, has-save 0, serial number, group.
Bytes LoginReply(std::int32_t sn, std::int32_t group) {
  return Frame(Corrow::FIRST_SN_REQ, {0, static_cast<std::uint8_t>(sn), 0, 0, 0, static_cast<std::uint8_t>(group), 0, 0, 0});
}

TEST_F(LoopbackServerTest, MalformedFramesAreRefusedOrCloseTheirConnection) {
  const struct {
    const char* name;
    Bytes bytes;
    bool closes;
  } cases[] = {
      {"string count past the body", Frame(Corrow::FIRST_SN_REQ, {100, 0, 'a', 'b'}), false},
      {"negative string count", Frame(Corrow::FIRST_SN_REQ, {0xFF, 0xFF, 'a', 'b'}), false},
      {"truncated string", Frame(Corrow::FIRST_SN_REQ, {5, 0, 'a', 'b'}), false},
      {"unknown identifier", Frame(99, {1, 2, 3}), false},
      {"body length below 2", {1, 0, 0}, true},
      {"body length above 1,022", Join({{0xFF, 0x03}, Bytes(1023, 0)}), true},
  };
  for (const auto& c : cases) {
    LogCapture log;
    RawClient client;
    ASSERT_TRUE(client.Connect(servers.ports().login)) << c.name;
    // The bad frame and a good one in one chunk: the good one is answered unless the
    // connection was closed.
    client.Send(Join({c.bytes, LoginFrame("p@example.com")}));
    if (c.closes) {
      EXPECT_TRUE(PollUntil([&] { return client.ended(); })) << c.name;
      EXPECT_TRUE(client.received().empty()) << c.name;
    } else {
      EXPECT_TRUE(PollUntil([&] { return client.received().size() >= LoginReply(1, 0).size(); })) << c.name;
      EXPECT_EQ(client.received(), LoginReply(1, 0)) << c.name;
      EXPECT_FALSE(client.ended()) << c.name;
    }
    EXPECT_FALSE(log.Contains("p@example.com")) << c.name;
  }
  // Nothing was lost: the same account is still the first, and a new one is the second.
  RawClient client;
  ASSERT_TRUE(client.Connect(servers.ports().login));
  client.Send(Join({LoginFrame("p@example.com"), LoginFrame("q@example.com")}));
  ASSERT_TRUE(PollUntil([&] { return client.received().size() >= 2 * LoginReply(1, 0).size(); }));
  EXPECT_EQ(client.received(), Join({LoginReply(1, 0), LoginReply(2, 1)}));
}

TEST_F(LoopbackServerTest, EveryServerPingsAnIdleConnection) {
  const struct {
    GameServer* server;
    std::uint16_t port;
  } cases[] = {{&servers.login(), servers.ports().login},
               {&servers.data(), servers.ports().data},
               {&servers.ranking(), servers.ports().ranking},
               {&servers.chat(), servers.ports().chat}};
  for (const auto& c : cases) {
    RawClient client;
    ASSERT_TRUE(client.Connect(c.port));
    ASSERT_TRUE(PollUntil([&] { return !c.server->Connections().empty(); })) << c.server->name();
    // The servers' clock is driven here: the ping falls due in one poll (and before the
    // connection, which never speaks, would be closed for that).
    servers.Poll(ServerLimits{}.pingEvery + 1.0);
    const auto start = std::chrono::steady_clock::now();
    while (client.received().size() < 4 && std::chrono::steady_clock::now() - start < 5s) std::this_thread::sleep_for(2ms);
    EXPECT_EQ(client.received(), Frame(Corrow::PING_REQ, {})) << c.server->name();
  }
}

}  // namespace
}  // namespace tv::server
