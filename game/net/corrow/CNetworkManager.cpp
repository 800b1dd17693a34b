#include "game/net/corrow/CNetworkManager.h"

#include "engine/core/GameObject.h"

namespace Corrow {

void CNetworkManager::Awake() { create_adapter(); }

void CNetworkManager::create_adapter() {
  gameserver_ = gameObject().AddComponent<CCorrowService>(network_);
  // The handlers reach this component through a handle: it may be destroyed before its adapter.
  tv::Handle<CNetworkManager> self = handle<CNetworkManager>();
  gameserver_->subscribe_status([self](NETWORK_EVENT status) {
    if (CNetworkManager* manager = self.Get()) manager->on_status_changed(status);
  });
  gameserver_->subscribe_message([self](CPacket& msg) {
    if (CNetworkManager* manager = self.Get()) manager->on_message(msg);
  });
}

bool CNetworkManager::connect(std::string_view DnsName, int port) { return gameserver_->connects(DnsName, port); }

bool CNetworkManager::is_connected() const { return gameserver_->is_connected(); }

bool CNetworkManager::send(PooledPacket msg) { return gameserver_->send(std::move(msg)); }

void CNetworkManager::Disconnect() {
  if (gameserver_->is_connected()) gameserver_->QuitDisconnect();
}

void CNetworkManager::on_status_changed(NETWORK_EVENT status) {
  INetworkReceiver* receiver = gameObject().GetComponent<INetworkReceiver>();
  switch (status) {
    case NETWORK_EVENT::connected:
      if (receiver) receiver->on_connected();
      break;
    case NETWORK_EVENT::disconnected:
      if (receiver) receiver->on_Disconnected();
      // The old adapter stays on the object with its ended connection and is not used again.
      create_adapter();
      break;
    default:
      break;
  }
}

void CNetworkManager::on_message(CPacket& msg) {
  if (message_receiver) message_receiver->on_recv(msg);
}

}  // namespace Corrow
