/*
 * Holds received packets and connection events until a later engine frame may take them. Every
 * entry is stamped with a frame counter shared by all managers, and a dequeue releases the front
 * entry only once the counter has passed its stamp. If begin_frame never runs, nothing is ever
 * released.
 */
#include "game/net/corrow/CCorrowEventManager.h"

namespace Corrow {

std::atomic<std::uint64_t> CCorrowEventManager::frame_{0};

// Relaxed order is enough because the counter only stamps entries; the mutex protects the queues
// themselves.
void CCorrowEventManager::begin_frame() { frame_.fetch_add(1, std::memory_order_relaxed); }

void CCorrowEventManager::enqueue_network_event(NETWORK_EVENT event_type) {
  std::lock_guard lock(cs_event_);
  network_events_.push_back({event_type, frame_.load(std::memory_order_relaxed)});
}

bool CCorrowEventManager::has_event() const {
  std::lock_guard lock(cs_event_);
  return !network_events_.empty();
}

std::optional<NETWORK_EVENT> CCorrowEventManager::dequeue_network_event() {
  std::lock_guard lock(cs_event_);
  // An entry stamped 7 stays until the counter reads 8. Checking the front suffices, since stamps
  // are taken under the lock and never decrease towards the back.
  if (network_events_.empty() || network_events_.front().frame >= frame_.load(std::memory_order_relaxed))
    return std::nullopt;
  const NETWORK_EVENT event = network_events_.front().item;
  network_events_.pop_front();
  return event;
}

bool CCorrowEventManager::enqueue_network_message(PooledPacket buffer) {
  std::lock_guard lock(cs_event_);
  // With 1023 waiting the packet is accepted as the last; with 1024 it is refused.
  if (network_message_events_.size() >= kMaxQueuedMessages) return false;
  network_message_events_.push_back({std::move(buffer), frame_.load(std::memory_order_relaxed)});
  return true;
}

std::size_t CCorrowEventManager::message_count() const {
  std::lock_guard lock(cs_event_);
  return network_message_events_.size();
}

bool CCorrowEventManager::has_message() const {
  std::lock_guard lock(cs_event_);
  return !network_message_events_.empty();
}

PooledPacket CCorrowEventManager::dequeue_network_message() {
  std::lock_guard lock(cs_event_);
  if (network_message_events_.empty() ||
      network_message_events_.front().frame >= frame_.load(std::memory_order_relaxed))
    return {};
  PooledPacket packet = std::move(network_message_events_.front().item);
  network_message_events_.pop_front();
  return packet;
}

}  // namespace Corrow
