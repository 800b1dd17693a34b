#include "server/online/GameServer.h"

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"

namespace tv::server {

Corrow::CPacket NewFrame(std::int16_t protocol) {
  Corrow::CPacket frame;
  frame.set_protocol(protocol);
  return frame;
}

GameServer::GameServer(std::string name, ServerDatabase& db, HandlerTable handlers)
    : name_(std::move(name)), db_(db), handlers_(std::move(handlers)) {}

std::uint64_t ServerInbox::Accepted(std::shared_ptr<ServerLink> link) {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = nextId_++;
  arrivals_[id].acceptedLink = std::move(link);
  return id;
}

void ServerInbox::Received(std::uint64_t id, const Corrow::CPacket::Buffer& frame) {
  std::lock_guard lock(mutex_);
  arrivals_[id].frames.push_back(frame);
}

void ServerInbox::Removed(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  arrivals_[id].removed = true;
}

std::map<std::uint64_t, ServerInbox::Arrivals> ServerInbox::Take() {
  std::lock_guard lock(mutex_);
  std::map<std::uint64_t, Arrivals> taken;
  taken.swap(arrivals_);
  return taken;
}

void GameServer::Poll(double now) {
  now_ = now;
  std::map<std::uint64_t, ServerInbox::Arrivals> arrived = inbox_->Take();
  for (auto& [id, what] : arrived) {
    if (what.acceptedLink) connections_[id] = ServerConnection{id, std::move(what.acceptedLink), now, 0};
    auto found = connections_.find(id);
    if (found == connections_.end()) continue;  // frames of a connection already gone
    // Its last frames are still handled, but a connection whose end has arrived hears nothing.
    if (what.removed) found->second.ended = true;
    for (const auto& frame : what.frames) Handle(found->second, frame);
    if (what.removed) connections_.erase(found);
  }
  Ping();
}

void GameServer::Handle(ServerConnection& connection, const Corrow::CPacket::Buffer& frame) {
  Corrow::CPacket msg(frame, nullptr);
  std::int16_t protocol = -1;
  try {
    protocol = msg.pop_protocol_id();
    const auto handler = handlers_.find(protocol);
    if (handler == handlers_.end()) {
      Log::Info(name_ + " server: no handler for frame " + std::to_string(protocol) + " from connection " +
                std::to_string(connection.id) + "; ignored");
      return;
    }
    ServerRequest request{*this, connection, db_, msg, now_};
    handler->second(request);
  } catch (const Corrow::PacketReadError& error) {
    Log::Warning(name_ + " server: malformed frame " + std::to_string(protocol) + " from connection " +
                 std::to_string(connection.id) + " (" + error.what() + "); ignored");
  }
}

bool GameServer::Send(ServerConnection& connection, const Corrow::CPacket& frame) {
  if (connection.ended) return false;
  connection.lastSent = now_;
  return connection.link && connection.link->Send(frame);
}

void GameServer::Broadcast(const Corrow::CPacket& frame) {
  for (auto& [id, connection] : connections_) Send(connection, frame);
}

int GameServer::SendToAccount(std::int32_t sn, const Corrow::CPacket& frame) {
  int sent = 0;
  for (auto& [id, connection] : connections_) {
    if (connection.sn == sn && Send(connection, frame)) ++sent;
  }
  return sent;
}

void GameServer::Ping() {
  const Corrow::CPacket ping = NewFrame(Corrow::PING_REQ);
  for (auto& [id, connection] : connections_) {
    if (now_ - connection.lastSent >= kPingEvery) Send(connection, ping);
  }
}

std::vector<const ServerConnection*> GameServer::Connections() const {
  std::vector<const ServerConnection*> out;
  for (const auto& [id, connection] : connections_) out.push_back(&connection);
  return out;
}

void GameServer::CloseAll() {
  for (auto& [id, connection] : connections_) {
    if (connection.link) connection.link->Close();
  }
}

}  // namespace tv::server
