#pragma once
// The network component of one server client. It adds an adapter to its own object and routes
// the adapter's frames to the message receiver and its events to the receiver component on
// the same object; after a disconnect it puts a fresh, idle adapter in place (nothing
// reconnects by itself).
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "game/net/corrow/CCorrowService.h"
#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/NETWORK_EVENT.h"
#include "platform/net/Tcp.h"

namespace Corrow {

// What a server client implements to hear from its network component.
class INetworkReceiver {
 public:
  virtual ~INetworkReceiver() = default;
  virtual void on_recv(CPacket& msg) = 0;
  virtual void on_connected() = 0;
  virtual void on_Disconnected() = 0;
};

class CNetworkManager : public tv::Component {
 public:
  explicit CNetworkManager(tv::net::Network& network = tv::net::Network::System()) : network_(network) {}

  void Awake() override;

  bool connect(std::string_view DnsName, int port);
  bool is_connected() const;
  bool send(PooledPacket msg);
  void Disconnect();

  // The receiver of frames (the server client sets itself here when it starts).
  INetworkReceiver* message_receiver = nullptr;

  CCorrowService* gameserver() const { return gameserver_; }

 private:
  void create_adapter();
  void on_status_changed(NETWORK_EVENT status);
  void on_message(CPacket& msg);

  tv::net::Network& network_;
  CCorrowService* gameserver_ = nullptr;  // a component on our own object, so it lives as long as we do
};

}  // namespace Corrow
