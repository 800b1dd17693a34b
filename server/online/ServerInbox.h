#pragma once
// What the socket threads hand to a game server: new connections, frames and ends, in arrival
// order per connection. Shared with the connections' owners, so a late completion finds it
// alive even while its server is being stopped.
//
// Two bounds keep what waits in memory small whatever the clients send: a connection's own
// count of frames, and the bytes held over all connections of all servers together (an
// InboxBudget the servers' inboxes share). Past the first the connection goes; past the second
// the connection holding the most goes. Either way its frames are dropped at once, and so are
// those of a connection the server closes, or that ends while flooding.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "game/net/corrow/CPacket.h"
#include "server/online/FrameQueue.h"
#include "server/online/ServerConnection.h"

namespace tv::server {

class ServerInbox;

// The bytes held by the queues of every inbox that shares it, and the bound on them.
class InboxBudget {
 public:
  explicit InboxBudget(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  void Join(const std::shared_ptr<ServerInbox>& inbox);
  std::size_t held() const { return held_.load(std::memory_order_relaxed); }
  std::size_t maxBytes() const { return maxBytes_; }

 private:
  friend class ServerInbox;
  // True when the bytes held are now past the bound.
  bool Grew(std::size_t bytes) { return held_.fetch_add(bytes, std::memory_order_relaxed) + bytes > maxBytes_; }
  void Shrank(std::size_t bytes) { held_.fetch_sub(bytes, std::memory_order_relaxed); }
  // While past the bound: the connection holding the most, over every inbox, has its frames
  // dropped and is marked to be closed. True when `inbox`'s connection `id` was one of them.
  bool MakeRoom(const ServerInbox* inbox, std::uint64_t id);

  const std::size_t maxBytes_;
  std::atomic<std::size_t> held_{0};
  std::mutex mutex_;  // one room-maker at a time; taken before any inbox's lock
  std::vector<std::weak_ptr<ServerInbox>> inboxes_;
};

class ServerInbox {
 public:
  // A connection whose end arrives with more frames than this waiting was flooding, not
  // talking (a client of ours has a few at most): they are dropped then. Fewer are still
  // handled, as the client's last words.
  static constexpr std::size_t kKeptAtEnd = 64;

  ServerInbox(std::size_t maxQueuedFrames, std::shared_ptr<InboxBudget> budget)
      : maxQueuedFrames_(maxQueuedFrames), budget_(std::move(budget)) {}

  // Why a connection's frames were dropped.
  enum class Overflow { None, Frames, Bytes };

  struct Arrivals {
    std::shared_ptr<ServerLink> acceptedLink;  // set when the connection is new
    std::vector<Corrow::CPacket::Buffer> frames;
    bool removed = false;                // its end has arrived, and no frame of it is left behind
    Overflow overflowed = Overflow::None;  // its frames were dropped, and it is to be closed
  };

  std::uint64_t Accepted(std::shared_ptr<ServerLink> link);
  // False when the connection is past a bound (or was before, or was dropped): the frame is
  // dropped with everything queued, and the caller should close the connection.
  bool Received(std::uint64_t id, const Corrow::CPacket::Buffer& frame);
  void Removed(std::uint64_t id);
  // The server has closed the connection: what it queued is dropped now, and what still comes
  // is refused.
  void Drop(std::uint64_t id);
  // What arrived since the last Take, by connection number, with at most `maxFramesEach`
  // frames of each connection (the oldest) and `maxFramesInAll` over all, shared evenly by the
  // connections with frames waiting (at least one each); the others stay queued for the next
  // Take. When the frames in all run out, the next Take begins with the connections that had
  // to wait.
  std::map<std::uint64_t, Arrivals> Take(std::size_t maxFramesEach, std::size_t maxFramesInAll);

  const std::shared_ptr<InboxBudget>& budget() const { return budget_; }

 private:
  friend class InboxBudget;
  struct Queue {
    std::shared_ptr<ServerLink> acceptedLink;
    FrameQueue frames;
    bool removed = false;
    bool refusing = false;  // its frames were dropped: later ones are refused too
    Overflow overflow = Overflow::None;
    bool overflowTaken = false;
  };

  // Drops a queue's frames (its lock held), giving their bytes back to the budget.
  void DropFrames(Queue& queue, Overflow why);
  // The connection holding the most bytes, and how many (0 when none holds any).
  std::pair<std::uint64_t, std::size_t> Largest();
  // Drops the frames of connection `id` to make room; false when it held none by now.
  bool DropToMakeRoom(std::uint64_t id);

  const std::size_t maxQueuedFrames_;
  const std::shared_ptr<InboxBudget> budget_;
  std::mutex mutex_;
  std::uint64_t nextId_ = 1;
  std::uint64_t resumeAfter_ = 0;  // the last connection a Take served before its frames ran out
  std::map<std::uint64_t, Queue> queues_;
};

}  // namespace tv::server
