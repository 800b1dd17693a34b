#pragma once
// One game server (login, data, ranking or chat) as seen by its logic: connections come and
// go and frames arrive on the socket threads, which only queue them; Poll, on the servers'
// logic thread, then handles what arrived, connection by connection in the order they were
// accepted and frame by frame in the order they arrived, through the server's handler table,
// and keeps every client alive with a ping. A poll takes a bounded number of frames from each
// connection and over all, and what waits is bounded too (ServerLimits, ServerInbox).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/net/corrow/CPacket.h"
#include "server/online/LogLimiter.h"
#include "server/online/ServerConnection.h"
#include "server/online/ServerInbox.h"
#include "server/online/ServerLimits.h"
#include "server/online/ServerRequest.h"
#include "server/storage/ServerDatabase.h"

namespace tv::server {

class GameServer {
 public:
  // `budget` bounds the bytes queued over this server's connections and those of the servers
  // sharing it; without one, the server has its own, of limits.maxQueuedBytes.
  GameServer(std::string name, ServerDatabase& db, HandlerTable handlers, const ServerLimits& limits = {},
             std::shared_ptr<InboxBudget> budget = nullptr);
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  const std::string& name() const { return name_; }
  const ServerLimits& limits() const { return limits_; }
  // For lines a client can make as often as it likes: pass the request's `now`.
  LogLimiter& log() { return log_; }

  // Any thread (the socket threads): a new connection, a received frame (the whole 1,024-byte
  // buffer, zero past the frame's end), the end of a connection.
  std::uint64_t Accepted(std::shared_ptr<ServerLink> link) { return inbox_->Accepted(std::move(link)); }
  bool Received(std::uint64_t id, const Corrow::CPacket::Buffer& frame) { return inbox_->Received(id, frame); }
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
  void CloseBy(ServerConnection& connection, std::string_view kind, const std::string& why);
  void CloseSilentConnections();
  void Ping();

  const std::string name_;
  ServerDatabase& db_;
  const HandlerTable handlers_;
  const ServerLimits limits_;
  LogLimiter log_;

  const std::shared_ptr<ServerInbox> inbox_;

  std::map<std::uint64_t, ServerConnection> connections_;  // logic thread only
  double now_ = 0.0;
};

}  // namespace tv::server
