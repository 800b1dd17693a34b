#pragma once
// The adapter between one server connection and the main thread. It opens the connection by
// host name and port, lets the socket threads queue received frames and connection events, and
// hands at most one frame and then at most one event to its subscribers in every engine frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/net/corrow/CCorrowEventManager.h"
#include "game/net/corrow/CNetworkService.h"
#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/CRemoteServerPeer.h"
#include "game/net/corrow/NETWORK_EVENT.h"
#include "platform/net/Tcp.h"

namespace Corrow {

class CCorrowService : public tv::Component {
 public:
  using StatusChangedHandler = std::function<void(NETWORK_EVENT status)>;
  using MessageHandler = std::function<void(CPacket& msg)>;

  // Where connections come from; tests pass a fake network.
  explicit CCorrowService(tv::net::Network& network = tv::net::Network::System()) : network_(network) {}

  // Fills the packet pool anew and makes the event manager.
  void Awake() override;
  // The hand-over of this engine frame.
  void Update() override;
  // A connection must not outlive its adapter.
  void OnDestroy() override;

  // Looks DnsName up on this thread and connects to the last IPv4 address it gives. False when
  // no connect was started: the lookup failed (logged) or gave no IPv4 address (silent), or
  // this adapter has started a connect already (logged; it keeps that one).
  bool connects(std::string_view DnsName, int port);
  bool is_connected() const;
  // Sends msg and returns it to the pool; without a connection, or when the connection refuses
  // it, msg is dropped instead and the result is false. The caller is done with msg either way.
  bool send(PooledPacket msg);
  // Closes the connection, when there is one; `disconnected` follows.
  void QuitDisconnect();

  void subscribe_status(StatusChangedHandler handler) { appcallback_on_status_changed_.push_back(std::move(handler)); }
  void subscribe_message(MessageHandler handler) { appcallback_on_message_.push_back(std::move(handler)); }

  const std::shared_ptr<CCorrowEventManager>& event_manager() const { return event_manager_; }

 private:
  // Shared with connect completions, which may run on a socket thread after the adapter is gone.
  struct Link {
    std::mutex mutex;
    std::shared_ptr<CRemoteServerPeer> gameserver;
  };
  static void on_connected_gameserver(const std::shared_ptr<Link>& link,
                                      const std::weak_ptr<CCorrowEventManager>& events,
                                      const std::shared_ptr<CUserToken>& server_token);
  std::shared_ptr<CRemoteServerPeer> peer() const;

  tv::net::Network& network_;
  std::shared_ptr<CCorrowEventManager> event_manager_;
  std::shared_ptr<Link> link_ = std::make_shared<Link>();
  std::shared_ptr<CNetworkService> service_;
  bool connect_started_ = false;
  std::vector<StatusChangedHandler> appcallback_on_status_changed_;
  std::vector<MessageHandler> appcallback_on_message_;
};

}  // namespace Corrow
