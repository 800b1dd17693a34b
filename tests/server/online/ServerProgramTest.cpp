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

// Fixes the program to TOLVARIN_SERVER, so a test names only its data folder and any extra
// arguments.
class ServerProcess : public servertest::ServerProcess {
 public:
  // The braces around options fill only the first member of ServerProcessOptions, extraArgs. The
  // descriptor limit stays 0 (inherited) and the log file empty, so the child logs to the test's
  // own standard error.
  explicit ServerProcess(const fs::path& data, const std::vector<std::string>& options = {})
      : servertest::ServerProcess(TOLVARIN_SERVER, data, {options}) {}
};

TEST(ServerProgram, ListensAnswersKeepsItsDatabaseAndStopsOnSigterm) {
  // mkdtemp overwrites the X's in place, so this must be a writable array, and the path is taken
  // from it only afterwards.
  char pattern[] = "/tmp/tv-server-program-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path data = pattern;
  {
    ServerProcess server(data);
    // Blocks until four address lines are read or the output ends. Every port is passed as 0, so
    // the real numbers are known only from these lines.
    const auto ports = server.Ports();
    ASSERT_EQ(ports.size(), 4u);
    for (const char* name : {"login", "data", "ranking", "chat"}) EXPECT_TRUE(ports.count(name)) << name;
    EXPECT_EQ(SignIn(ports.at("login"), "first@example.com"), 1);
    EXPECT_EQ(SignIn(ports.at("login"), "second@example.com"), 2);
    // Stop gives -1 if the signal itself killed the process, so 0 shows that the program caught
    // SIGTERM and exited normally.
    EXPECT_EQ(server.Stop(), 0);
  }
  EXPECT_TRUE(fs::exists(data / "servers.sqlite3"));
  {
    ServerProcess again(data);
    const auto ports = again.Ports();
    ASSERT_EQ(ports.size(), 4u);
    // The second address signs in first here: had the accounts been lost, it would get 1 instead
    // of 2.
    EXPECT_EQ(SignIn(ports.at("login"), "second@example.com"), 2);
    EXPECT_EQ(again.Stop(), 0);
  }
  // With an error code, a failed removal doesn't throw and so can't fail the test.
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
    // The data server binds a connection only to an account the login server made.
    FrameClient login(ports.at("login"));
    Corrow::CPacket signIn;
    signIn.set_protocol(Corrow::FIRST_SN_REQ);
    signIn.push(std::string_view("notices@example.com"));
    signIn.push(std::int32_t{3});
    ASSERT_TRUE(login.Send(signIn));
    // The reply shows that account 1 exists before the data server is asked to bind to it.
    ASSERT_TRUE(login.Wait(Corrow::FIRST_SN_REQ));
    FrameClient client(ports.at("data"));
    Corrow::CPacket first;
    first.set_protocol(Corrow::SAVE_FIRST_REQ);
    first.push(std::int32_t{1});
    first.push(std::int16_t{3});
    ASSERT_TRUE(client.Send(first));
    // The request is handled by the program's next poll; until then account 1 has no connection.
    std::string answer;
    // Tell keeps the newline, so the compared text needs it too. With 10 ms between tries, the
    // loop gives up after about 5 s.
    for (int i = 0; i < 500 && answer != "suspend 1: 1 connection(s)\n"; ++i) {
      answer = server.Tell("suspend 1");
      if (answer != "suspend 1: 1 connection(s)\n") std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(answer, "suspend 1: 1 connection(s)\n");
    EXPECT_TRUE(client.Wait(Corrow::SN_USER_BAN));
    // No retry is needed: the connection is bound by now, and the suspension notice has not
    // removed it from the count.
    EXPECT_EQ(server.Tell("update 1 required"), "update 1: 1 connection(s)\n");
    std::optional<Corrow::CPacket> update = client.Wait(Corrow::SAVE_UPDATE_REQ);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->pop_byte(), 1);
    // No client here signed in as account 8, so the command is still answered, with a count of 0.
    EXPECT_EQ(server.Tell("update 8 offered"), "update 8: 0 connection(s)\n");
    EXPECT_EQ(server.Stop(), 0);
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

// The pace of new accounts is an option of the program.
TEST(ServerProgram, TakesItsPaceOfNewAccountsAsAnOption) {
  char pattern[] = "/tmp/tv-server-pace-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path data = pattern;
  {
    ServerProcess server(data, {"--new-accounts-per-minute", "2"});
    const auto ports = server.Ports();
    ASSERT_EQ(ports.size(), 4u);
    // Opens a new connection for each sign-in, as the login server answers only one per
    // connection, and tells whether a reply came.
    const auto signIn = [&](const std::string& email) {
      FrameClient login(ports.at("login"));
      Corrow::CPacket request;
      request.set_protocol(Corrow::FIRST_SN_REQ);
      request.push(std::string_view(email));
      request.push(std::int32_t{3});
      EXPECT_TRUE(login.Send(request));
      return login.Wait(Corrow::FIRST_SN_REQ).has_value();
    };
    EXPECT_TRUE(signIn("one@example.com"));
    EXPECT_TRUE(signIn("two@example.com"));
    // The first two addresses used up the 2 new accounts of this minute, so a third gets no reply.
    EXPECT_FALSE(signIn("three@example.com"));
    EXPECT_TRUE(signIn("one@example.com")) << "a known account is always answered";
    EXPECT_EQ(server.Stop(), 0);
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
