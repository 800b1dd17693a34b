/*
 * Checks how a server kind and a group number turn into a host and a port, using settings whose
 * names and ports all differ so that a wrong pick shows. The first test passes the group in; the
 * second stores it through PlayDataManager and lets the account lookup read it back. Current
 * settings outlive a single test, so the fixture installs its own before each one and puts the
 * defaults back afterwards.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/net/ServerEndpoints.h"
#include "game/state/PlayDataManager.h"
#include "platform/settings/Settings.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

class HostChoiceTest : public ::testing::Test {
 protected:
  HostChoiceTest() {
    tv::Settings s = tv::Settings::Defaults();
    s.loginHost = "login.example";
    s.groupHosts = {"g0.example", "g1.example", "g2.example"};
    // In the order login, data, ranking, chat; the group has no effect on the port.
    s.serverPorts = {101, 102, 103, 104};
    tv::SetCurrentSettings(s);
  }
  ~HostChoiceTest() override { tv::SetCurrentSettings(tv::Settings::Defaults()); }
  shelltest::World world;
};

TEST_F(HostChoiceTest, GroupNumberPicksTheHostAndTheKindPicksThePort) {
  const struct {
    GameServerKind kind;
    int group;
    const char* host;  // nullptr: no connection
    int port;
  } cases[] = {
      {GameServerKind::Data, 0, "g0.example", 102},
      {GameServerKind::Ranking, 1, "g1.example", 103},
      {GameServerKind::Chat, 2, "g2.example", 104},
      {GameServerKind::Data, 3, nullptr, 0},
      {GameServerKind::Chat, -1, nullptr, 0},
      {GameServerKind::Ranking, INT_MIN, nullptr, 0},
      {GameServerKind::Data, INT_MAX, nullptr, 0},
      {GameServerKind::Login, 0, "login.example", 101},
      {GameServerKind::Login, 7, "login.example", 101},  // the login server does not depend on the group
  };
  for (const auto& c : cases) {
    const auto endpoint = ChooseServerEndpoint(c.kind, c.group);
    if (!c.host) {
      EXPECT_FALSE(endpoint) << c.group;
      continue;
    }
    // Stops here on an empty result, because the next line dereferences it.
    ASSERT_TRUE(endpoint) << c.group;
    EXPECT_EQ(*endpoint, (ServerEndpoint{c.host, c.port})) << c.group;
  }
}

TEST_F(HostChoiceTest, AccountGroupIsTheStoredServerNumber) {
  EXPECT_EQ(ChooseAccountServerEndpoint(GameServerKind::Data), (ServerEndpoint{"g0.example", 102}));  // never stored: 0
  PlayDataManager::SetDataServerNum(2);
  EXPECT_EQ(ChooseAccountServerEndpoint(GameServerKind::Chat), (ServerEndpoint{"g2.example", 104}));
  PlayDataManager::SetDataServerNum(-2);
  EXPECT_FALSE(ChooseAccountServerEndpoint(GameServerKind::Ranking));
  // Still answers while the stored group is -2, so it does not depend on the account.
  EXPECT_EQ(TestServerEndpoint(), (ServerEndpoint{"127.0.0.1", 102}));
}

}  // namespace
