#pragma once
// One game server (login, data, ranking or chat) as seen by its logic: connections come and
// go and frames arrive on the socket threads, which only queue them; Poll, on the servers'
// logic thread, then handles everything that arrived, connection by connection in the order
// they were accepted and frame by frame in the order they arrived, through the server's
// handler table, and keeps every client alive with a ping.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/net/corrow/CPacket.h"
#include "server/online/ServerConnection.h"
#include "server/online/ServerRequest.h"
#include "server/storage/ServerDatabase.h"

namespace tv::server {

// What the socket threads hand to a server: new connections, frames and ends, in arrival
// order per connection. Shared with the connections' owners, so a late completion finds it
// alive even while its server is being stopped.
class ServerInbox {
 public:
  struct Arrivals {
    std::shared_ptr<ServerLink> acceptedLink;  // set when the connection is new
    std::vector<Corrow::CPacket::Buffer> frames;
    bool removed = false;
  };

  std::uint64_t Accepted(std::shared_ptr<ServerLink> link);
  void Received(std::uint64_t id, const Corrow::CPacket::Buffer& frame);
  void Removed(std::uint64_t id);
  // Everything that arrived since the last Take, by connection number.
  std::map<std::uint64_t, Arrivals> Take();

 private:
  std::mutex mutex_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Arrivals> arrivals_;
};

class GameServer {
 public:
  // A client drops a connection on which nothing arrived for 21 seconds; a frame every few
  // seconds keeps it well inside that.
  static constexpr double kPingEvery = 5.0;

  GameServer(std::string name, ServerDatabase& db, HandlerTable handlers);
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  const std::string& name() const { return name_; }

  // Any thread (the socket threads): a new connection, a received frame (the whole 1,024-byte
  // buffer, zero past the frame's end), the end of a connection.
  std::uint64_t Accepted(std::shared_ptr<ServerLink> link) { return inbox_->Accepted(std::move(link)); }
  void Received(std::uint64_t id, const Corrow::CPacket::Buffer& frame) { inbox_->Received(id, frame); }
  void Removed(std::uint64_t id) { inbox_->Removed(id); }
  const std::shared_ptr<ServerInbox>& inbox() const { return inbox_; }

  // Logic thread only.
  void Poll(double now);
  bool Send(ServerConnection& connection, const Corrow::CPacket& frame);
  // Sends to every open connection, in the order they were accepted.
  void Broadcast(const Corrow::CPacket& frame);
  // Sends to every open connection on which the client named account `sn`; returns how many.
  int SendToAccount(std::int32_t sn, const Corrow::CPacket& frame);
  std::vector<const ServerConnection*> Connections() const;
  // Closes every connection (their ends arrive through Removed).
  void CloseAll();

 private:
  void Handle(ServerConnection& connection, const Corrow::CPacket::Buffer& frame);
  void Ping();

  const std::string name_;
  ServerDatabase& db_;
  const HandlerTable handlers_;

  const std::shared_ptr<ServerInbox> inbox_ = std::make_shared<ServerInbox>();

  std::map<std::uint64_t, ServerConnection> connections_;  // logic thread only
  double now_ = 0.0;
};

}  // namespace tv::server
