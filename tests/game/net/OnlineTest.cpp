// The server clients and the connectivity loop over real sockets on loopback, against the
// game servers (the same ones tolvarin-server runs), with traffic settled between frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "game/net/ChatServer.h"
#include "game/net/GamedServer.h"
#include "game/net/RankServer.h"
#include "game/net/ServerConnectManager.h"
#include "game/net/WifiManager.h"
#include "game/net/corrow/CNetworkService.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/state/PlayDataManager.h"
#include "platform/net/Tcp.h"
#include "platform/net/Traffic.h"
#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// A listener that accepts connections and never sends a byte.
class SilentServer {
 public:
  SilentServer() {
    // The accept handler may run on a socket thread after this object is gone: it keeps the
    // accepted connections in state of its own.
    listener_ = tv::net::TcpListener::Listen("127.0.0.1", 0, [accepted = accepted_](std::shared_ptr<tv::net::TcpStream> stream) {
      auto token = Corrow::CNetworkService::on_connect_completed(std::move(stream), nullptr);
      std::lock_guard lock(accepted->mutex);
      accepted->tokens.push_back(token);
    });
  }
  ~SilentServer() {
    listener_->Close();
    std::lock_guard lock(accepted_->mutex);
    for (auto& token : accepted_->tokens) token->disconnect();
  }
  std::uint16_t port() const { return listener_->Port(); }

 private:
  struct Accepted {
    std::mutex mutex;
    std::vector<std::shared_ptr<Corrow::CUserToken>> tokens;
  };
  std::shared_ptr<Accepted> accepted_ = std::make_shared<Accepted>();
  std::shared_ptr<tv::net::TcpListener> listener_;
};

// A port on which nothing listens.
// The tests' closed loopback port: a port freed by a listener could be taken by a test running
// alongside, which would then accept the connection this test expects to be refused.
std::uint16_t ClosedPort() { return 9; }

// A client that asks the login server for its account and keeps the replies.
class LoginProbe : public ServerMain {
 public:
  void Awake() override { AddNetworkManager(); }
  void on_recv(Corrow::CPacket& msg) override {
    ServerMain::on_recv(msg);
    if (msg.pop_protocol_id() != Corrow::FIRST_SN_REQ) return;
    const int hasSave = msg.pop_byte();
    const std::int32_t sn = msg.pop_int32();
    replies.push_back({hasSave, sn, msg.pop_int32()});
  }
  void Ask(std::string_view email) {
    Corrow::PooledPacket request = Corrow::CPacket::create(Corrow::FIRST_SN_REQ);
    request->push(email);
    request->push(std::int32_t{3});
    network_manager->send(std::move(request));
  }
  std::vector<std::array<std::int32_t, 3>> replies;
};

// These clients have no account, so some of them (the ranking client, the test clients) never
// send a request; the servers' time-out for connections that never speak is not what these
// tests are about.
tv::server::ServerLimits SilentClientsStay() {
  tv::server::ServerLimits limits;
  limits.firstFrameSeconds = 1e9;
  return limits;
}

class OnlineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-online-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(servers.Start(folder_, {}));
    PointSettingsAt(servers.ports());
    PlayDataManager::SetDataServerNum(0);
  }
  void TearDown() override {
    for (const tv::Handle<tv::GameObject>& object : made_) {
      if (object) tv::Destroy(object.Get());
    }
    world.Step();
    servers.Stop();
    tv::net::WaitForTrafficSettled(5s);
    tv::SetCurrentSettings(tv::Settings::Defaults());
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  static void PointSettingsAt(tv::server::GameServerPorts ports) {
    tv::Settings s = tv::Settings::Defaults();
    s.serverPorts = {ports.login, ports.data, ports.ranking, ports.chat};
    tv::SetCurrentSettings(s);
  }
  // One engine frame, then the servers' turn, with the loopback traffic settled around it.
  void Frame() {
    world.Step();
    ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
    servers.Poll(tv::Time::unscaledTimeAsDouble());
    ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
  }
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64.0 + 0.5); ++i) Frame();
  }
  template <class T>
  T* Make(const char* name) {
    tv::GameObject* object = tv::GameObject::Create(name);
    made_.push_back(object->handle());
    return object->AddComponent<T>();
  }

  shelltest::World world;
  tv::server::GameServers servers{SilentClientsStay()};
  fs::path folder_;
  std::vector<tv::Handle<tv::GameObject>> made_;  // destroyed in TearDown unless gone already
};

TEST_F(OnlineTest, ServersThatPingKeepTheirClientsForEver) {
  auto* chat = Make<ChatServer>("ChatServer");
  auto* rank = Make<RankServer>("RankServer");
  const auto chatObject = chat->gameObject().handle();
  const auto rankObject = rank->gameObject().handle();
  RunSeconds(100.0);
  EXPECT_TRUE(chatObject);
  EXPECT_TRUE(rankObject);
  EXPECT_TRUE(chat->network_manager->is_connected());
  EXPECT_EQ(servers.chat().Connections().size(), 1u);
  EXPECT_EQ(servers.ranking().Connections().size(), 1u);
}

TEST_F(OnlineTest, AServerThatAcceptsAndStaysSilentLosesItsClientAtThirtyOneSeconds) {
  SilentServer silent;
  tv::server::GameServerPorts ports = servers.ports();
  ports.ranking = silent.port();
  PointSettingsAt(ports);
  const auto object = Make<RankServer>("RankServer")->gameObject().handle();
  RunSeconds(30.9);
  EXPECT_TRUE(object);  // the connected event counted at 10 s
  RunSeconds(0.2);
  EXPECT_FALSE(object);
}

TEST_F(OnlineTest, ARefusedConnectIsDroppedAtTenSecondsAndTheLoopMakesANewClient) {
  tv::server::GameServerPorts ports = servers.ports();
  ports.chat = ClosedPort();
  PointSettingsAt(ports);
  tv::Templates::Register("Test/Chat", [](tv::GameObject& root) { root.AddComponent<ChatServer>(); });
  tv::Templates::Register("Test/Data", [](tv::GameObject&) {});
  tv::Templates::Register("Test/Rank", [](tv::GameObject& root) { root.AddComponent<RankServer>(); });
  auto* manager = Make<ServerConnectManager>("ServerConnectManager");
  manager->ServerPrefabArray = {"Test/Chat", "Test/Data", "Test/Rank"};
  auto* loop = Make<WifiManager>("WifiManager");
  loop->connentManager = manager->handle<ServerConnectManager>();
  tv::LogCapture log;
  Frame();
  ASSERT_TRUE(ChatServer::current);
  const auto first = ChatServer::current->gameObject().handle();
  const auto rank = RankServer::current->gameObject().handle();
  RunSeconds(9.9);
  EXPECT_TRUE(first);
  RunSeconds(0.2);
  EXPECT_FALSE(first);
  EXPECT_TRUE(log.Contains("Failed to connect."));
  RunSeconds(5.0);
  ASSERT_TRUE(ChatServer::current);
  EXPECT_NE(ChatServer::current->gameObject().handle(), first);
  EXPECT_TRUE(rank);  // the ranking server answers and pings: its client stays
}

TEST_F(OnlineTest, TestClientsConnectToTheDataPortAndNeedNoSingleton) {
  auto* first = Make<GamedServer>("GamedServer");
  auto* second = Make<GamedServer>("GamedServer2");
  RunSeconds(60.0);
  EXPECT_FALSE(first->IsDestroyed());
  EXPECT_FALSE(second->IsDestroyed());
  EXPECT_TRUE(first->network_manager->is_connected());
  EXPECT_EQ(servers.data().Connections().size(), 2u);
}

TEST_F(OnlineTest, HidingOrDestroyingAClientClosesItsConnection) {
  auto* chat = Make<ChatServer>("ChatServer");
  auto* rank = Make<RankServer>("RankServer");
  RunSeconds(1.0);
  ASSERT_EQ(servers.chat().Connections().size(), 1u);
  ASSERT_EQ(servers.ranking().Connections().size(), 1u);
  chat->gameObject().SetActive(false);
  tv::Destroy(&rank->gameObject());
  RunSeconds(1.0);
  EXPECT_TRUE(servers.chat().Connections().empty());
  EXPECT_TRUE(servers.ranking().Connections().empty());
}

TEST_F(OnlineTest, LoginRepliesSurviveARestartOfTheServers) {
  // One sign-in per connection, as the game's own login client makes them.
  auto* probe = Make<LoginProbe>("LoginServer");
  auto* other = Make<LoginProbe>("LoginServerOther");
  probe->enter("127.0.0.1", servers.ports().login);
  other->enter("127.0.0.1", servers.ports().login);
  Frame();
  Frame();  // the connected events
  probe->Ask("player@example.com");
  for (int i = 0; i < 4; ++i) Frame();
  other->Ask("other@example.com");
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(probe->replies.size(), 1u);
  ASSERT_EQ(other->replies.size(), 1u);
  EXPECT_EQ(probe->replies[0], (std::array<std::int32_t, 3>{0, 1, 0}));
  EXPECT_EQ(other->replies[0], (std::array<std::int32_t, 3>{0, 2, 1}));

  servers.Stop();
  ASSERT_TRUE(servers.Start(folder_, {}));
  auto* again = Make<LoginProbe>("LoginServer2");
  again->enter("127.0.0.1", servers.ports().login);
  Frame();
  Frame();
  again->Ask("other@example.com");
  for (int i = 0; i < 4; ++i) Frame();
  ASSERT_EQ(again->replies.size(), 1u);
  EXPECT_EQ(again->replies[0], (std::array<std::int32_t, 3>{0, 2, 1}));
}

}  // namespace
