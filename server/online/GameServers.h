#pragma once
// The four game servers (login, data, ranking, chat) over real sockets, sharing one database.
// Accepted connections and their frames are queued by the socket threads; Poll runs the
// servers' logic on the calling thread (the runner's main thread when embedded, the loop of
// tolvarin-server when alone).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "server/online/ConnectionCounter.h"
#include "server/online/GameServer.h"
#include "server/online/LogLimiter.h"
#include "server/online/ServerLimits.h"
#include "server/online/ServerRules.h"
#include "server/storage/ServerDatabase.h"

namespace tv::net {
class TcpListener;
}

namespace tv::server {

struct GameServerPorts {
  std::uint16_t login = 0;  // 0: a free port
  std::uint16_t data = 0;
  std::uint16_t ranking = 0;
  std::uint16_t chat = 0;
  bool operator==(const GameServerPorts&) const = default;
};

class GameServers {
 public:
  explicit GameServers(const ServerLimits& limits = {}, const ServerRules& rules = {});
  ~GameServers();
  GameServers(const GameServers&) = delete;
  GameServers& operator=(const GameServers&) = delete;

  // Opens the database in `dataFolder` and listens on `address` with the given ports. False,
  // with everything stopped again and the reason logged, when the database cannot be opened
  // or a port cannot be bound.
  bool Start(const std::filesystem::path& dataFolder, GameServerPorts ports, const std::string& address = "127.0.0.1");
  // Stops listening and closes every connection; the database stays readable until Start or
  // destruction.
  void Stop();
  bool running() const { return running_; }

  // Handles everything that arrived, server by server (login, data, ranking, chat), and sends
  // the pings that are due. `now` is the servers' clock in seconds.
  void Poll(double now);

  // Messages the data server sends unasked, to every data connection of account `sn` (logic
  // thread, between polls); each returns to how many connections it went.
  int PushSuspension(std::int32_t sn);
  int PushUpdateNotice(std::int32_t sn, bool required);

  // The ports in use (free ports resolved) while running.
  GameServerPorts ports() const { return ports_; }
  const ServerLimits& limits() const { return limits_; }
  int openConnections() const { return counter_->open(); }
  std::size_t queuedBytes() const { return budget_->held(); }
  ServerDatabase& database() { return db_; }
  GameServer& login() { return login_; }
  GameServer& data() { return data_; }
  GameServer& ranking() { return ranking_; }
  GameServer& chat() { return chat_; }

 private:
  std::shared_ptr<net::TcpListener> Listen(GameServer& server, const std::string& address, std::uint16_t port);

  const ServerLimits limits_;
  // Shared with the accept handlers and the connections' owners, which may outlive a stop.
  const std::shared_ptr<ConnectionCounter> counter_;
  // The accept handlers' lines and the transport's, which have no server time.
  const std::shared_ptr<LogLimiter> acceptLog_ = std::make_shared<LogLimiter>();
  // The bytes queued over the four servers' connections.
  const std::shared_ptr<InboxBudget> budget_;
  ServerDatabase db_;
  GameServer login_;
  GameServer data_;
  GameServer ranking_;
  GameServer chat_;
  std::shared_ptr<net::TcpListener> listeners_[4];
  GameServerPorts ports_;
  bool running_ = false;
};

}  // namespace tv::server
