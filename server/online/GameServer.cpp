/*
 * Each Poll takes a batch from the inbox, registers new connections, runs their frames through the
 * handler table and erases those that ended. It then closes the silent ones and pings the idle
 * ones. Handlers answer through Send, Broadcast or SendToAccount, which use the time stored by
 * Poll. Closing only starts the end of a connection: its entry stays in the map until its removal
 * arrives in a later batch.
 */
#include "server/online/GameServer.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "platform/text/NumberText.h"

namespace tv::server {

Corrow::CPacket NewFrame(std::int16_t protocol) {
  Corrow::CPacket frame;
  frame.set_protocol(protocol);
  return frame;
}

GameServer::GameServer(std::string name, ServerDatabase& db, HandlerTable handlers, const ServerLimits& limits,
                       std::shared_ptr<InboxBudget> budget)
    : name_(std::move(name)),
      db_(db),
      handlers_(std::move(handlers)),
      limits_(limits),
      inbox_(std::make_shared<ServerInbox>(
          limits.maxQueuedFrames, budget ? std::move(budget) : std::make_shared<InboxBudget>(limits.maxQueuedBytes))) {
  // Join needs the finished shared_ptr, so it runs in the body; the budget was moved into the
  // inbox and is reached through it.
  inbox_->budget()->Join(inbox_);
}

void GameServer::Poll(double now) {
  now_ = now;
  std::map<std::uint64_t, ServerInbox::Arrivals> arrived =
      inbox_->Take(limits_.framesPerPoll, limits_.framesPerPollInAll);
  for (auto& [id, what] : arrived) {
    // Registered before its frames are looked at, so a connection can be accepted, heard and
    // removed within one batch.
    if (what.acceptedLink) {
      ServerConnection& added = connections_[id];
      added.id = id;
      added.link = std::move(what.acceptedLink);
      added.lastSent = now;
      added.acceptedAt = now;
      added.lastHeard = now;
    }
    auto found = connections_.find(id);
    if (found == connections_.end()) continue;  // frames of a connection already gone
    ServerConnection& connection = found->second;
    // Overflow comes before the frames: CloseBy sets closedByServer, and the loop below then skips
    // those already taken in this batch.
    if (what.overflowed == ServerInbox::Overflow::Frames) {
      CloseBy(connection, "queue full",
              "more than " + std::to_string(limits_.maxQueuedFrames) + " frames waiting; its frames are dropped");
    } else if (what.overflowed == ServerInbox::Overflow::Bytes) {
      CloseBy(connection, "queued bytes",
              "it held the most of the frames waiting when those of all connections passed " +
                  std::to_string(inbox_->budget()->maxBytes()) + " bytes; its frames are dropped");
    }
    // Its last frames are still handled, but a connection whose end has arrived hears nothing.
    if (what.removed) connection.ended = true;
    if (!what.frames.empty()) {
      connection.heardFrame = true;
      connection.lastHeard = now;
    }
    for (const auto& frame : what.frames) {
      if (!connection.closedByServer) Handle(connection, frame);
    }
    // Erased last, because the handlers above still use the reference into the map.
    if (what.removed) connections_.erase(found);
  }
  // Runs after the batch, so a frame that arrived just in time counts as heard. Pings come last,
  // so a reply sent in this poll already puts off the next one.
  CloseSilentConnections();
  Ping();
}

void GameServer::CloseBy(ServerConnection& connection, std::string_view kind, const std::string& why) {
  if (connection.closedByServer) return;
  connection.closedByServer = true;
  inbox_->Drop(connection.id);  // nothing it sent is handled any more: its frames go now
  log_.Write(LogLevel::Warning, kind,
             name_ + " server: connection " + std::to_string(connection.id) + " closed: " + why, now_);
  if (connection.link) connection.link->Close();
}

// A connection that never sent a frame is timed from its acceptance, the others from their last
// frame; a silenceSeconds of 0 turns off the second limit. Connections already closed but not yet
// removed are met again on each poll, and CloseBy returns early for them.
void GameServer::CloseSilentConnections() {
  for (auto& [id, connection] : connections_) {
    if (!connection.heardFrame && !connection.ended && now_ - connection.acceptedAt >= limits_.firstFrameSeconds) {
      CloseBy(connection, "silent connection",
              "no whole frame within " + text::FormatDouble(limits_.firstFrameSeconds) + " s");
    } else if (limits_.silenceSeconds > 0.0 && connection.heardFrame && !connection.ended &&
               now_ - connection.lastHeard >= limits_.silenceSeconds) {
      CloseBy(connection, "silent connection",
              "nothing sent for " + text::FormatDouble(limits_.silenceSeconds) + " s");
    }
  }
}

void GameServer::Handle(ServerConnection& connection, const Corrow::CPacket::Buffer& frame) {
  Corrow::CPacket msg(frame, nullptr);
  // Stays -1 in the log when even the protocol id cannot be read.
  std::int16_t protocol = -1;
  try {
    protocol = msg.pop_protocol_id();
    const auto handler = handlers_.find(protocol);
    if (handler == handlers_.end()) {
      log_.Write(LogLevel::Info, "unknown frame",
                 name_ + " server: no handler for frame " + std::to_string(protocol) + " from connection " +
                     std::to_string(connection.id) + "; ignored",
                 now_);
      return;
    }
    ServerRequest request{*this, connection, db_, msg, now_};
    // A read error inside the handler also ends up in the catch below: the rest of the frame is
    // abandoned, but what the handler had already changed stays, and the connection remains open.
    handler->second(request);
  } catch (const Corrow::PacketReadError& error) {
    log_.Write(LogLevel::Warning, "malformed frame",
               name_ + " server: malformed frame " + std::to_string(protocol) + " from connection " +
                   std::to_string(connection.id) + " (" + error.what() + "); ignored",
               now_);
  }
}

bool GameServer::Send(ServerConnection& connection, const Corrow::CPacket& frame) {
  if (connection.ended) return false;
  // Set even if the send then fails, so Ping waits a full interval before it tries that connection
  // again.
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
    // Any frame sent counts, not just pings: with pingEvery at 10 and the last send at 95, a poll
    // at 100 sends nothing and one at 105 pings.
    if (now_ - connection.lastSent >= limits_.pingEvery) Send(connection, ping);
  }
}

// The pointers lead into the map and hold until Poll erases their connection; adding others does
// not move them.
std::vector<const ServerConnection*> GameServer::Connections() const {
  std::vector<const ServerConnection*> out;
  for (const auto& [id, connection] : connections_) out.push_back(&connection);
  return out;
}

// Does not set closedByServer, so frames still queued are handled if Poll runs again.
void GameServer::CloseAll() {
  for (auto& [id, connection] : connections_) {
    if (connection.link) connection.link->Close();
  }
}

}  // namespace tv::server
