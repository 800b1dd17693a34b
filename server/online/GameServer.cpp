/*
 * Carries traffic from the socket threads to one logic thread. The socket threads add to
 * ServerInbox under its mutex; Poll takes a bounded batch out, adds new connections, passes their
 * frames to Handle and erases the connections that have ended, then closes silent ones and pings
 * idle ones. Handlers run after the inbox lock is released, so a slow one does not hold up
 * arrivals. Poll sets now_ first, because sends, pings and log lines take their time from it.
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

GameServer::GameServer(std::string name, ServerDatabase& db, HandlerTable handlers, const ServerLimits& limits)
    : name_(std::move(name)),
      db_(db),
      handlers_(std::move(handlers)),
      limits_(limits),
      inbox_(std::make_shared<ServerInbox>(limits.maxQueuedFrames)) {}

std::uint64_t ServerInbox::Accepted(std::shared_ptr<ServerLink> link) {
  std::lock_guard lock(mutex_);
  // Numbers only grow, so the ascending order of the maps is the order of acceptance.
  const std::uint64_t id = nextId_++;
  queues_[id].acceptedLink = std::move(link);
  return id;
}

bool ServerInbox::Received(std::uint64_t id, const Corrow::CPacket::Buffer& frame) {
  std::lock_guard lock(mutex_);
  // Take erases a drained queue, so this may create the entry anew for a connection that is still
  // open.
  Queue& queue = queues_[id];
  if (queue.overflowed) return false;
  if (queue.frames.size() >= maxQueuedFrames_) {
    // A client this far ahead of the server is flooding it: what it sent is not worth the
    // memory, and the connection goes.
    queue.overflowed = true;
    // Swapping with an empty deque gives the memory back, which clear() need not do.
    std::deque<std::vector<std::uint8_t>>().swap(queue.frames);
    return false;
  }
  // The first two bytes, low byte first, give the length after themselves: 6 and 0 keep 8 bytes.
  // The cap at the buffer's size stops a larger claim from reading past its end.
  const std::size_t length = std::min<std::size_t>(frame.size(), 2u + (frame[0] | (frame[1] << 8)));
  queue.frames.emplace_back(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(length));
  return true;
}

void ServerInbox::Removed(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  queues_[id].removed = true;
}

std::map<std::uint64_t, ServerInbox::Arrivals> ServerInbox::Take(std::size_t maxFramesEach) {
  std::lock_guard lock(mutex_);
  std::map<std::uint64_t, Arrivals> taken;
  for (auto it = queues_.begin(); it != queues_.end();) {
    Queue& queue = it->second;
    Arrivals what;
    // Moving the link out leaves null behind, so a connection is reported as new only once.
    what.acceptedLink = std::move(queue.acceptedLink);
    const std::size_t count = std::min(maxFramesEach, queue.frames.size());
    what.frames.resize(count);  // zero past each frame's end, as it arrived
    for (std::size_t i = 0; i < count; ++i) {
      std::copy(queue.frames.front().begin(), queue.frames.front().end(), what.frames[i].begin());
      queue.frames.pop_front();
    }
    // Reported by one Take only, though the queue itself stays marked as overflowed.
    what.overflowed = queue.overflowed && !queue.overflowTaken;
    queue.overflowTaken = queue.overflowed;
    // The end waits for the last frame. With 25 frames queued and a limit of 10, two Takes give 10
    // each, and the third gives 5 together with the end.
    what.removed = queue.removed && queue.frames.empty();
    const bool anything = what.acceptedLink || !what.frames.empty() || what.overflowed || what.removed;
    // An overflowed connection stays known until its end, so that its late frames are refused.
    const bool done = what.removed || (queue.frames.empty() && !queue.overflowed && !queue.removed);
    if (anything) taken.emplace(it->first, std::move(what));
    it = done ? queues_.erase(it) : std::next(it);
  }
  return taken;
}

void GameServer::Poll(double now) {
  now_ = now;
  std::map<std::uint64_t, ServerInbox::Arrivals> arrived = inbox_->Take(limits_.framesPerPoll);
  for (auto& [id, what] : arrived) {
    if (what.acceptedLink) {
      ServerConnection& added = connections_[id];
      added.id = id;
      added.link = std::move(what.acceptedLink);
      added.lastSent = now;
      added.acceptedAt = now;
    }
    auto found = connections_.find(id);
    if (found == connections_.end()) continue;  // frames of a connection already gone
    ServerConnection& connection = found->second;
    if (what.overflowed) {
      CloseBy(connection, "queue full",
              "more than " + std::to_string(limits_.maxQueuedFrames) + " frames waiting; its frames are dropped");
    }
    // Its last frames are still handled, but a connection whose end has arrived hears nothing.
    if (what.removed) connection.ended = true;
    // Any frame counts, even one that Handle cannot read or has no handler for; the connection is
    // then no longer closed as silent.
    if (!what.frames.empty()) connection.heardFrame = true;
    for (const auto& frame : what.frames) {
      // A connection closed as silent stays in the map until its end arrives, so late frames can
      // still turn up here; they are skipped.
      if (!connection.closedByServer) Handle(connection, frame);
    }
    // Must come after the frames, since `connection` refers into this entry.
    if (what.removed) connections_.erase(found);
  }
  CloseSilentConnections();
  Ping();
}

void GameServer::CloseBy(ServerConnection& connection, std::string_view kind, const std::string& why) {
  // CloseSilentConnections meets the same connection at each poll until its end arrives; this
  // check keeps it to one log line and one Close.
  if (connection.closedByServer) return;
  connection.closedByServer = true;
  log_.Write(LogLevel::Warning, kind,
             name_ + " server: connection " + std::to_string(connection.id) + " closed: " + why, now_);
  if (connection.link) connection.link->Close();
}

void GameServer::CloseSilentConnections() {
  for (auto& [id, connection] : connections_) {
    if (!connection.heardFrame && !connection.ended && now_ - connection.acceptedAt >= limits_.firstFrameSeconds) {
      CloseBy(connection, "silent connection",
              "no whole frame within " + text::FormatDouble(limits_.firstFrameSeconds) + " s");
    }
  }
}

void GameServer::Handle(ServerConnection& connection, const Corrow::CPacket::Buffer& frame) {
  Corrow::CPacket msg(frame, nullptr);
  // Stays -1 in the log line below if reading the id itself fails.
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
    // A read error in the handler abandons this frame only: what the handler did before the error
    // stands, and the connection's later frames are still handled.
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
  // Noted before the link's answer is known, so a send that fails also puts off the next ping.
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
    // Any frame sent restarts the wait: with pingEvery at 30, a connection last sent to at 100 is
    // pinged by the first poll at 130 or later.
    if (now_ - connection.lastSent >= limits_.pingEvery) Send(connection, ping);
  }
}

// The pointers lead into connections_. New connections do not move the entries, but a pointer
// dangles once Poll erases its connection, so don't keep them across polls.
std::vector<const ServerConnection*> GameServer::Connections() const {
  std::vector<const ServerConnection*> out;
  for (const auto& [id, connection] : connections_) out.push_back(&connection);
  return out;
}

// Entries stay until their ends come through the inbox. closedByServer is not set here, so a later
// Poll still handles frames that were already queued.
void GameServer::CloseAll() {
  for (auto& [id, connection] : connections_) {
    if (connection.link) connection.link->Close();
  }
}

}  // namespace tv::server
