#pragma once
// Opens one connection asynchronously. Its subscribers are called, in the order they
// subscribed, on the pool thread that completes the connect, with the new connection's token;
// they attach its peer before its first receive starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/net/corrow/CNetworkService.h"
#include "game/net/corrow/CUserToken.h"
#include "platform/net/Tcp.h"

namespace Corrow {

class CConnector {
 public:
  using ConnectedHandler = std::function<void(const std::shared_ptr<CUserToken>& token)>;

  explicit CConnector(std::shared_ptr<CNetworkService> network_service);

  void subscribe(ConnectedHandler handler) { connected_callback_.push_back(std::move(handler)); }
  // A failed connect writes "Failed to connect. <error>" to the log and nothing else happens.
  void connect(const tv::net::IpAddress& address, std::uint16_t port);

 private:
  std::vector<ConnectedHandler> connected_callback_;
  std::shared_ptr<CNetworkService> network_service_;
};

}  // namespace Corrow
