#pragma once
// The queues between the socket threads, which only add to them, and the main thread, which
// alone takes from them. Each operation holds the lock for its own length and no longer.
//
// The main thread takes only what was queued before the current engine frame began: whatever
// arrives while a frame runs (a connect that completes on a socket thread while the game's
// components update) waits for the next frame, however early or late in the frame it came. So
// the frame in which a frame or event reaches the game depends only on what had arrived when
// the frame began, which a runner that settles its loopback traffic between frames controls.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/NETWORK_EVENT.h"

namespace Corrow {

class CCorrowEventManager {
 public:
  // Main thread, at the start of every engine frame (a frame system the adapter registers):
  // what is queued from now on belongs to this frame and is taken from the next one on.
  static void begin_frame();

  void enqueue_network_event(NETWORK_EVENT event_type);
  // Whether any event is queued, taken or not yet.
  bool has_event() const;
  // The oldest event queued before this engine frame; nullopt when there is none.
  std::optional<NETWORK_EVENT> dequeue_network_event();

  // Received frames one connection may have waiting. The main thread takes one a frame, so
  // more than this means the server sends faster than any game reads (a flood): without a
  // bound the queue, and the packets behind it, would grow until memory runs out.
  static constexpr std::size_t kMaxQueuedMessages = 1024;

  // A received packet; it goes back to the packet pool when its reader is done with it. False,
  // with the packet dropped, when kMaxQueuedMessages are waiting already.
  bool enqueue_network_message(PooledPacket buffer);
  bool has_message() const;
  std::size_t message_count() const;
  // The oldest frame queued before this engine frame; empty when there is none.
  PooledPacket dequeue_network_message();

 private:
  template <class T>
  struct Queued {
    T item;
    std::uint64_t frame;  // the hand-over frame it was queued in
  };
  static std::atomic<std::uint64_t> frame_;

  mutable std::mutex cs_event_;
  std::deque<Queued<NETWORK_EVENT>> network_events_;
  std::deque<Queued<PooledPacket>> network_message_events_;
};

}  // namespace Corrow
