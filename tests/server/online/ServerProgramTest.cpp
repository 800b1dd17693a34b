// tolvarin-server as a program: it prints where each server listens, answers on those ports,
// keeps its database across a restart and stops cleanly on SIGTERM.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <mutex>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <thread>

#include "game/net/corrow/PROTOCOL.h"
#include "tests/server/online/FrameClient.h"
#include "tests/server/online/ServerProcess.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using servertest::FrameClient;
using servertest::SignIn;

class ServerProcess : public servertest::ServerProcess {
 public:
  explicit ServerProcess(const fs::path& data) : servertest::ServerProcess(TOLVARIN_SERVER, data) {}
};

TEST(ServerProgram, ListensAnswersKeepsItsDatabaseAndStopsOnSigterm) {
  char pattern[] = "/tmp/tv-server-program-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path data = pattern;
  {
    ServerProcess server(data);
    const auto ports = server.Ports();
    ASSERT_EQ(ports.size(), 4u);
    for (const char* name : {"login", "data", "ranking", "chat"}) EXPECT_TRUE(ports.count(name)) << name;
    EXPECT_EQ(SignIn(ports.at("login"), "first@example.com"), 1);
    EXPECT_EQ(SignIn(ports.at("login"), "second@example.com"), 2);
    EXPECT_EQ(server.Stop(), 0);
  }
  EXPECT_TRUE(fs::exists(data / "servers.sqlite3"));
  {
    ServerProcess again(data);
    const auto ports = again.Ports();
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(SignIn(ports.at("login"), "second@example.com"), 2);
    EXPECT_EQ(again.Stop(), 0);
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

TEST(ServerProgram, SendsTheSuspensionAndUpdateNoticesWhenTold) {
  char pattern[] = "/tmp/tv-server-notices-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path data = pattern;
  {
    ServerProcess server(data);
    const auto ports = server.Ports();
    ASSERT_EQ(ports.size(), 4u);
    FrameClient client(ports.at("data"));
    Corrow::CPacket first;
    first.set_protocol(Corrow::SAVE_FIRST_REQ);
    first.push(std::int32_t{7});
    first.push(std::int16_t{3});
    ASSERT_TRUE(client.Send(first));
    // The request is handled by the program's next poll; until then account 7 has no connection.
    std::string answer;
    for (int i = 0; i < 500 && answer != "suspend 7: 1 connection(s)\n"; ++i) {
      answer = server.Tell("suspend 7");
      if (answer != "suspend 7: 1 connection(s)\n") std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(answer, "suspend 7: 1 connection(s)\n");
    EXPECT_TRUE(client.Wait(Corrow::SN_USER_BAN));
    EXPECT_EQ(server.Tell("update 7 required"), "update 7: 1 connection(s)\n");
    std::optional<Corrow::CPacket> update = client.Wait(Corrow::SAVE_UPDATE_REQ);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->pop_byte(), 1);
    EXPECT_EQ(server.Tell("update 8 offered"), "update 8: 0 connection(s)\n");
    EXPECT_EQ(server.Stop(), 0);
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
