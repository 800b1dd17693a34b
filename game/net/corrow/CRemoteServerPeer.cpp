#include "game/net/corrow/CRemoteServerPeer.h"

namespace Corrow {

std::shared_ptr<CRemoteServerPeer> CRemoteServerPeer::create(std::shared_ptr<CUserToken> token) {
  auto peer = std::make_shared<CRemoteServerPeer>(token);
  token->set_peer(peer);
  return peer;
}

void CRemoteServerPeer::set_eventmanager(std::weak_ptr<CCorrowEventManager> event_manager) {
  corrow_eventmanager_ = std::move(event_manager);
}

void CRemoteServerPeer::on_message(Const<CPacket::Buffer> buffer) {
  auto events = corrow_eventmanager_.lock();
  if (!events) return;
  events->enqueue_network_message(std::make_unique<CPacket>(buffer.Value, shared_from_this()));
}

void CRemoteServerPeer::on_removed() {
  if (auto events = corrow_eventmanager_.lock()) events->enqueue_network_event(NETWORK_EVENT::disconnected);
}

}  // namespace Corrow
