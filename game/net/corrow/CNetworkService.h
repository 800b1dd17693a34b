#pragma once
// Opens connections, on the client side (through CConnector) and on the server side (for each
// accepted stream) alike: a token is made, its owner attached, and only then does its receive
// loop start, so that no frame can arrive before there is someone to take it.
#include <functional>
#include <memory>

#include "game/net/corrow/CUserToken.h"
#include "platform/net/Tcp.h"

namespace Corrow {

class CNetworkService {
 public:
  using AttachPeer = std::function<void(const std::shared_ptr<CUserToken>& token)>;

  explicit CNetworkService(tv::net::Network& network = tv::net::Network::System()) : network_(network) {}

  tv::net::Network& network() const { return network_; }

  // Makes the token of a connected stream, lets `attach` give it its peer (set_peer), then
  // starts receiving. Runs on the thread that calls it (a pool thread for connect and accept
  // completions).
  static std::shared_ptr<CUserToken> on_connect_completed(std::shared_ptr<tv::net::TcpStream> socket,
                                                          const AttachPeer& attach);

 private:
  tv::net::Network& network_;
};

}  // namespace Corrow
