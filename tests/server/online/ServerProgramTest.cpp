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

#include "game/net/corrow/CNetworkService.h"
#include "game/net/corrow/PROTOCOL.h"
#include "platform/net/Tcp.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The running program, its output read line by line.
class ServerProcess {
 public:
  explicit ServerProcess(const fs::path& data, const std::vector<std::string>& options = {}) {
    int out[2];
    int in[2];
    if (pipe(out) != 0 || pipe(in) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    const std::string dataText = data.string();
    std::vector<const char*> argv = {TOLVARIN_SERVER, "--data", dataText.c_str(), "--login-port", "0", "--data-port", "0",
                                     "--ranking-port", "0", "--chat-port", "0"};
    for (const std::string& option : options) argv.push_back(option.c_str());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, TOLVARIN_SERVER, &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(in[0]);
    output_ = fdopen(out[0], "r");
    input_ = fdopen(in[1], "w");
  }
  ~ServerProcess() {
    if (pid_ > 0) Stop();
    if (output_) fclose(output_);
    if (input_) fclose(input_);
  }
  // A command line on the program's standard input, and the line it answers with.
  std::string Tell(const std::string& command) {
    if (!input_ || !output_) return {};
    std::fputs((command + "\n").c_str(), input_);
    std::fflush(input_);
    char line[256];
    return fgets(line, sizeof line, output_) ? std::string(line) : std::string();
  }
  // "login" -> port, from the four lines the program prints when it is up.
  std::map<std::string, std::uint16_t> Ports() {
    std::map<std::string, std::uint16_t> ports;
    char line[256];
    while (ports.size() < 4 && output_ && fgets(line, sizeof line, output_)) {
      const std::string text(line);
      const size_t space = text.find(' ');
      const size_t colon = text.rfind(':');
      if (space == std::string::npos || colon == std::string::npos) continue;
      ports[text.substr(0, space)] = static_cast<std::uint16_t>(std::stoi(text.substr(colon + 1)));
    }
    return ports;
  }
  // The exit status after SIGTERM.
  int Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* output_ = nullptr;
  FILE* input_ = nullptr;
};

// A client connection that keeps every frame it receives.
class FrameClient {
 public:
  explicit FrameClient(std::uint16_t port) {
    std::promise<std::shared_ptr<Corrow::CUserToken>> connected;
    auto token = connected.get_future();
    auto frames = frames_;
    tv::net::Network::System().Connect(
        {"127.0.0.1", false}, port, [&connected, frames](const std::error_code&, std::shared_ptr<tv::net::TcpStream> s) {
          if (!s) {
            connected.set_value(nullptr);
            return;
          }
          connected.set_value(Corrow::CNetworkService::on_connect_completed(
              std::move(s), [frames](const std::shared_ptr<Corrow::CUserToken>& t) { t->set_peer(std::make_shared<Peer>(frames)); }));
        });
    link_ = token.get();
  }
  ~FrameClient() {
    if (link_) link_->disconnect();
  }
  bool Send(const Corrow::CPacket& frame) { return link_ && link_->send(frame); }
  // The first received frame of `protocol` (waiting up to 5 s), read past its identifier.
  std::optional<Corrow::CPacket> Wait(std::int16_t protocol) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 5s) {
      {
        std::lock_guard lock(frames_->mutex);
        for (const Corrow::CPacket::Buffer& b : frames_->received) {
          Corrow::CPacket packet(b, nullptr);
          if (packet.pop_protocol_id() == protocol) return packet;
        }
      }
      std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
  }

 private:
  struct Frames {
    std::mutex mutex;
    std::vector<Corrow::CPacket::Buffer> received;
  };
  class Peer : public Corrow::IPeer {
   public:
    explicit Peer(std::shared_ptr<Frames> f) : frames_(std::move(f)) {}
    void on_message(Corrow::Const<Corrow::CPacket::Buffer> frame) override {
      std::lock_guard lock(frames_->mutex);
      frames_->received.push_back(frame.Value);
    }
    void on_removed() override {}
    bool send(const Corrow::CPacket&) override { return false; }
    void disconnect() override {}
    void process_user_operation(Corrow::CPacket&) override {}

   private:
    std::shared_ptr<Frames> frames_;
  };
  std::shared_ptr<Frames> frames_ = std::make_shared<Frames>();
  std::shared_ptr<Corrow::CUserToken> link_;
};

// Asks the login server at `port` for the account of `email`; the serial number, or -1.
int SignIn(std::uint16_t port, const std::string& email) {
  struct Reply {
    std::mutex mutex;
    std::vector<std::uint8_t> bytes;
  };
  auto reply = std::make_shared<Reply>();
  class Collector : public Corrow::IPeer {
   public:
    explicit Collector(std::shared_ptr<Reply> r) : reply_(std::move(r)) {}
    void on_message(Corrow::Const<Corrow::CPacket::Buffer> frame) override {
      std::lock_guard lock(reply_->mutex);
      reply_->bytes.assign(frame.Value.begin(), frame.Value.end());
    }
    void on_removed() override {}
    bool send(const Corrow::CPacket&) override { return false; }
    void disconnect() override {}
    void process_user_operation(Corrow::CPacket&) override {}

   private:
    std::shared_ptr<Reply> reply_;
  };
  std::promise<std::shared_ptr<Corrow::CUserToken>> connected;
  auto token = connected.get_future();
  tv::net::Network::System().Connect({"127.0.0.1", false}, port,
                                     [&connected, reply](const std::error_code&, std::shared_ptr<tv::net::TcpStream> s) {
                                       if (!s) {
                                         connected.set_value(nullptr);
                                         return;
                                       }
                                       connected.set_value(Corrow::CNetworkService::on_connect_completed(
                                           std::move(s), [reply](const std::shared_ptr<Corrow::CUserToken>& t) {
                                             t->set_peer(std::make_shared<Collector>(reply));
                                           }));
                                     });
  const std::shared_ptr<Corrow::CUserToken> link = token.get();
  if (!link) return -1;
  Corrow::CPacket request;
  request.set_protocol(Corrow::FIRST_SN_REQ);
  request.push(std::string_view(email));
  request.push(std::int32_t{3});
  link->send(request);
  const auto start = std::chrono::steady_clock::now();
  int sn = -1;
  while (std::chrono::steady_clock::now() - start < 5s) {
    {
      std::lock_guard lock(reply->mutex);
      if (!reply->bytes.empty()) {
        Corrow::CPacket::Buffer buffer{};
        std::copy(reply->bytes.begin(), reply->bytes.end(), buffer.begin());
        Corrow::CPacket packet(buffer, nullptr);
        if (packet.pop_protocol_id() == Corrow::FIRST_SN_REQ) {
          packet.pop_byte();
          sn = packet.pop_int32();
          break;
        }
        reply->bytes.clear();  // a ping
      }
    }
    std::this_thread::sleep_for(2ms);
  }
  link->disconnect();
  return sn;
}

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
    // The data server binds a connection only to an account the login server made.
    FrameClient login(ports.at("login"));
    Corrow::CPacket signIn;
    signIn.set_protocol(Corrow::FIRST_SN_REQ);
    signIn.push(std::string_view("notices@example.com"));
    signIn.push(std::int32_t{3});
    ASSERT_TRUE(login.Send(signIn));
    ASSERT_TRUE(login.Wait(Corrow::FIRST_SN_REQ));
    FrameClient client(ports.at("data"));
    Corrow::CPacket first;
    first.set_protocol(Corrow::SAVE_FIRST_REQ);
    first.push(std::int32_t{1});
    first.push(std::int16_t{3});
    ASSERT_TRUE(client.Send(first));
    // The request is handled by the program's next poll; until then account 1 has no connection.
    std::string answer;
    for (int i = 0; i < 500 && answer != "suspend 1: 1 connection(s)\n"; ++i) {
      answer = server.Tell("suspend 1");
      if (answer != "suspend 1: 1 connection(s)\n") std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(answer, "suspend 1: 1 connection(s)\n");
    EXPECT_TRUE(client.Wait(Corrow::SN_USER_BAN));
    EXPECT_EQ(server.Tell("update 1 required"), "update 1: 1 connection(s)\n");
    std::optional<Corrow::CPacket> update = client.Wait(Corrow::SAVE_UPDATE_REQ);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->pop_byte(), 1);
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
    EXPECT_FALSE(signIn("three@example.com"));
    EXPECT_TRUE(signIn("one@example.com")) << "a known account is always answered";
    EXPECT_EQ(server.Stop(), 0);
  }
  std::error_code ec;
  fs::remove_all(data, ec);
}

}  // namespace
