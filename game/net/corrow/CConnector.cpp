#include "game/net/corrow/CConnector.h"

#include "base/Log.h"

namespace Corrow {

CConnector::CConnector(std::shared_ptr<CNetworkService> network_service)
    : network_service_(std::move(network_service)) {}

void CConnector::connect(const tv::net::IpAddress& address, std::uint16_t port) {
  // The completion may run after this connector is gone: it keeps its own copy of the subscribers.
  network_service_->network().Connect(
      address, port,
      [subscribers = connected_callback_](const std::error_code& error, std::shared_ptr<tv::net::TcpStream> stream) {
        if (error || !stream) {
          tv::Log::Warning("Failed to connect. " + tv::net::ErrorName(error));
          return;
        }
        CNetworkService::on_connect_completed(std::move(stream), [&](const std::shared_ptr<CUserToken>& token) {
          for (const ConnectedHandler& subscriber : subscribers) subscriber(token);
        });
      });
}

}  // namespace Corrow
