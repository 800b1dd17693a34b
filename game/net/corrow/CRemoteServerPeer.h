#pragma once
// The client's side of one server connection: it queues what the socket threads deliver into
// its adapter's event manager, for the main thread to take.
#include <atomic>
#include <memory>

#include "game/net/corrow/CCorrowEventManager.h"
#include "game/net/corrow/CUserToken.h"
#include "game/net/corrow/IPeer.h"

namespace Corrow {

class CRemoteServerPeer : public IPeer, public std::enable_shared_from_this<CRemoteServerPeer> {
 public:
  // Makes the peer of `token` and attaches it to the token.
  static std::shared_ptr<CRemoteServerPeer> create(std::shared_ptr<CUserToken> token);

  // The adapter's event manager; when it is gone, frames and events that arrive are dropped.
  void set_eventmanager(std::weak_ptr<CCorrowEventManager> event_manager);

  // Queues a copy of all 1,024 bytes as a received packet owned by this peer (for a frame that
  // arrives as a buffer; the transport hands over the packet itself).
  void on_message(Const<CPacket::Buffer> buffer) override;
  // Queues the received packet itself, owned by this peer: no copy on the way to the main thread.
  // A frame that finds the queue full closes the connection (logged once).
  void on_received(PooledPacket& frame) override;
  // Queues `disconnected`.
  void on_removed() override;
  bool send(const CPacket& msg) override { return token_->send(msg); }
  void disconnect() override {}
  void process_user_operation(CPacket& /*msg*/) override {}

  const std::shared_ptr<CUserToken>& token() const { return token_; }

  explicit CRemoteServerPeer(std::shared_ptr<CUserToken> token) : token_(std::move(token)) {}

 private:
  std::shared_ptr<CUserToken> token_;
  std::weak_ptr<CCorrowEventManager> corrow_eventmanager_;  // written before the first receive
  std::atomic<bool> flooded_{false};                         // the receive queue ran over once
};

}  // namespace Corrow
