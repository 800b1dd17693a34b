// tolvarin-server: the login, data, ranking and chat servers on their own, for local play
// against a game whose setting servers.embedded is false; with --ticker-port also a price
// ticker on 127.0.0.1 for a game whose ticker_base_url names it.
//   tolvarin-server --data DIR [--address A] [--login-port N] [--data-port N]
//                   [--ranking-port N] [--chat-port N] [--ticker-port N]
//                   [--new-accounts-per-minute N] [limit options]
// The limit options (--ping-every S, --max-queued-frames N, ...) set the servers' limits;
// server/README.md lists them.
// Commands on standard input, one a line, for tests: "suspend SN" sends the suspension notice
// and "update SN required|offered" the update notice to account SN's data connections.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>

#include "platform/settings/Settings.h"
#include "platform/text/NumberText.h"
#include "server/online/GameServers.h"
#include "server/online/LimitOptions.h"
#include "server/ticker/TickerServer.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

constexpr const char* kUsage =
    "usage: tolvarin-server --data DIR [--address A] [--login-port N] [--data-port N] [--ranking-port N] "
    "[--chat-port N] [--ticker-port N] [--new-accounts-per-minute N] [limit options]\nlimit options:\n";

bool ParsePort(const std::string& text, std::uint16_t& port) {
  const std::optional<int> value = tv::text::ParseInt(text);
  if (!value || *value < 0 || *value > 65535) return false;
  port = static_cast<std::uint16_t>(*value);
  return true;
}

// Lines typed on standard input, read on a thread of their own so the poll loop never waits.
class CommandQueue {
 public:
  void Start() {
    std::thread([this] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
      }
    }).detach();
  }
  std::deque<std::string> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> lines_;
};

void RunCommand(tv::server::GameServers& servers, const std::string& line) {
  std::istringstream words(line);
  std::string command, snText, mode;
  words >> command >> snText >> mode;
  if (command.empty()) return;
  const std::optional<int> sn = tv::text::ParseInt(snText);
  int sent = -1;
  if (command == "suspend" && sn && mode.empty()) {
    sent = servers.PushSuspension(*sn);
  } else if (command == "update" && sn && (mode == "required" || mode == "offered")) {
    sent = servers.PushUpdateNotice(*sn, mode == "required");
  }
  if (sent < 0) {
    std::fprintf(stderr, "tolvarin-server: unknown command \"%s\" (suspend SN | update SN required|offered)\n",
                 line.c_str());
    return;
  }
  std::printf("%s %d: %d connection(s)\n", command.c_str(), *sn, sent);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const tv::Settings settings = tv::Settings::Load({});
  tv::server::GameServerPorts ports{static_cast<std::uint16_t>(settings.serverPorts.login),
                                    static_cast<std::uint16_t>(settings.serverPorts.data),
                                    static_cast<std::uint16_t>(settings.serverPorts.ranking),
                                    static_cast<std::uint16_t>(settings.serverPorts.chat)};
  std::string data;
  std::string address = "127.0.0.1";
  std::optional<std::uint16_t> tickerPort;  // no ticker unless asked for
  tv::server::ServerLimits limits;
  tv::server::ServerRules rules;
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (name == "--help" || name == "-h") {
      std::fputs(kUsage, stdout);
      std::fputs(tv::server::LimitOptionsUsage().c_str(), stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "tolvarin-server: %s needs a value\n%s", name.c_str(), kUsage);
      return 2;
    }
    const std::string value = argv[i + 1];
    bool good = true;
    if (name == "--data") {
      data = value;
    } else if (name == "--address") {
      address = value;
    } else if (name == "--login-port") {
      good = ParsePort(value, ports.login);
    } else if (name == "--data-port") {
      good = ParsePort(value, ports.data);
    } else if (name == "--ranking-port") {
      good = ParsePort(value, ports.ranking);
    } else if (name == "--chat-port") {
      good = ParsePort(value, ports.chat);
    } else if (name == "--new-accounts-per-minute") {
      const std::optional<int> count = tv::text::ParseInt(value);
      if (!count || *count < 1) {
        std::fprintf(stderr, "tolvarin-server: %s takes a whole number of 1 or more\n", name.c_str());
        return 2;
      }
      rules.newAccountsPerAddressPerMinute = *count;
    } else if (name == "--ticker-port") {
      std::uint16_t port = 0;
      good = ParsePort(value, port);
      tickerPort = port;
    } else {
      std::string error;
      switch (tv::server::SetLimitOption(name, value, limits, error)) {
        case tv::server::LimitOption::Set:
          break;
        case tv::server::LimitOption::BadValue:
          std::fprintf(stderr, "tolvarin-server: %s\n", error.c_str());
          return 2;
        case tv::server::LimitOption::Unknown:
          std::fprintf(stderr, "tolvarin-server: unknown option %s\n%s", name.c_str(), kUsage);
          return 2;
      }
    }
    if (!good) {
      std::fprintf(stderr, "tolvarin-server: %s takes a port number from 0 to 65535\n", name.c_str());
      return 2;
    }
  }
  if (data.empty()) {
    std::fprintf(stderr, "tolvarin-server: --data DIR is required\n%s", kUsage);
    return 2;
  }

  tv::server::GameServers servers(limits, rules);
  if (!servers.Start(data, ports, address)) {
    std::fprintf(stderr, "tolvarin-server: cannot start (see the log above)\n");
    return 1;
  }
  const tv::server::GameServerPorts in = servers.ports();
  std::printf("login %s:%u\ndata %s:%u\nranking %s:%u\nchat %s:%u\n", address.c_str(), in.login, address.c_str(),
              in.data, address.c_str(), in.ranking, address.c_str(), in.chat);
  tv::server::TickerServer ticker;
  if (tickerPort) {
    if (!ticker.Start(*tickerPort)) {
      std::fprintf(stderr, "tolvarin-server: cannot listen for the ticker on 127.0.0.1:%u\n", *tickerPort);
      servers.Stop();
      return 1;
    }
    std::printf("ticker %s\n", ticker.url().c_str());
  }
  std::fflush(stdout);
  std::signal(SIGINT, [](int) { g_stop = 1; });
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  static CommandQueue commands;  // outlives main: its reader thread may still be waiting on input
  commands.Start();
  const auto start = std::chrono::steady_clock::now();
  while (!g_stop) {
    for (const std::string& line : commands.Take()) RunCommand(servers, line);
    servers.Poll(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ticker.Stop();
  servers.Stop();
  return 0;
}
