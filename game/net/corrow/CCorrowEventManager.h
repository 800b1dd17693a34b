#pragma once
// The queues between the socket threads, which only add to them, and the main thread, which
// alone takes from them. Each operation holds the lock for its own length and no longer.
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/NETWORK_EVENT.h"

namespace Corrow {

class CCorrowEventManager {
 public:
  void enqueue_network_event(NETWORK_EVENT event_type);
  bool has_event() const;
  // The oldest event; nullopt when there is none.
  std::optional<NETWORK_EVENT> dequeue_network_event();

  // A received packet; it goes back to the packet pool when its reader is done with it.
  void enqueue_network_message(PooledPacket buffer);
  bool has_message() const;
  // The oldest frame; empty when there is none.
  PooledPacket dequeue_network_message();

 private:
  mutable std::mutex cs_event_;
  std::deque<NETWORK_EVENT> network_events_;
  std::deque<PooledPacket> network_message_events_;
};

}  // namespace Corrow
