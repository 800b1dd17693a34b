#include "game/net/corrow/CRemoteServerPeer.h"

#include "game/net/corrow/ReceivedPackets.h"

#include <string>

#include "base/Log.h"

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
  PooledPacket frame = ReceivedPackets::take();
  *frame = CPacket(buffer.Value, nullptr);
  on_received(frame);
}

void CRemoteServerPeer::on_received(PooledPacket& frame) {
  auto events = corrow_eventmanager_.lock();
  if (!events) return;
  frame->set_owner(shared_from_this());
  if (events->enqueue_network_message(std::move(frame))) return;
  // The frame is dropped with the connection: the watchdog and the connectivity loop replace
  // a client that lost its server, so a flooding server costs the game nothing but itself.
  if (!flooded_.exchange(true)) {
    const std::string server = token_->socket() ? token_->socket()->RemoteText() : std::string("?");
    tv::Log::Error("The server at " + server + " sent more than " +
                   std::to_string(CCorrowEventManager::kMaxQueuedMessages) +
                   " frames the game had not read yet; the connection is closed");
    token_->disconnect();
  }
}

void CRemoteServerPeer::on_removed() {
  if (auto events = corrow_eventmanager_.lock()) events->enqueue_network_event(NETWORK_EVENT::disconnected);
}

}  // namespace Corrow
