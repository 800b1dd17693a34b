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
#include "tests/server/online/RawClient.h"
#include "tests/server/online/ServersOnLoopback.h"

namespace tv::server {
namespace {

using namespace std::chrono_literals;

class LoopbackServerTest : public ServersOnLoopback {
 protected:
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
  const std::pair<const char*, Bytes> signIns[] = {{"p@example.com", LoginReply(1, 0)},
                                                   {"q@example.com", LoginReply(2, 1)}};
  for (const auto& [email, reply] : signIns) {
    RawClient client;
    ASSERT_TRUE(client.Connect(servers.ports().login));
    client.Send(LoginFrame(email));
    ASSERT_TRUE(PollUntil([&] { return client.received().size() >= reply.size(); }));
    EXPECT_EQ(client.received(), reply);
  }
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

TEST_F(LoopbackServerTest, AConnectionTheClientClosesIsForgottenAndFreesItsPlace) {
  RawClient client;
  ASSERT_TRUE(client.Connect(servers.ports().chat));
  ASSERT_TRUE(PollUntil([&] { return servers.chat().Connections().size() == 1; }));
  EXPECT_EQ(servers.openConnections(), 1);
  client.Close();
  EXPECT_TRUE(PollUntil([&] { return servers.chat().Connections().empty() && servers.openConnections() == 0; }));
}

}  // namespace
}  // namespace tv::server
