#include "game/net/corrow/CCorrowEventManager.h"

namespace Corrow {

void CCorrowEventManager::enqueue_network_event(NETWORK_EVENT event_type) {
  std::lock_guard lock(cs_event_);
  network_events_.push_back(event_type);
}

bool CCorrowEventManager::has_event() const {
  std::lock_guard lock(cs_event_);
  return !network_events_.empty();
}

std::optional<NETWORK_EVENT> CCorrowEventManager::dequeue_network_event() {
  std::lock_guard lock(cs_event_);
  if (network_events_.empty()) return std::nullopt;
  const NETWORK_EVENT event = network_events_.front();
  network_events_.pop_front();
  return event;
}

void CCorrowEventManager::enqueue_network_message(PooledPacket buffer) {
  std::lock_guard lock(cs_event_);
  network_message_events_.push_back(std::move(buffer));
}

bool CCorrowEventManager::has_message() const {
  std::lock_guard lock(cs_event_);
  return !network_message_events_.empty();
}

PooledPacket CCorrowEventManager::dequeue_network_message() {
  std::lock_guard lock(cs_event_);
  if (network_message_events_.empty()) return {};
  PooledPacket packet = std::move(network_message_events_.front());
  network_message_events_.pop_front();
  return packet;
}

}  // namespace Corrow
