#include "game/net/corrow/CNetworkService.h"

#include "base/Log.h"
#include "game/net/corrow/CConnector.h"

namespace Corrow {

std::shared_ptr<CUserToken> CNetworkService::on_connect_completed(std::shared_ptr<tv::net::TcpStream> socket,
                                                                  const AttachPeer& attach) {
  auto token = std::make_shared<CUserToken>(std::move(socket));
  if (attach) attach(token);
  token->start_receive();
  return token;
}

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
