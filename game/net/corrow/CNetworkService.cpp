/*
 * Builds a token around a connected stream; the receive callback holds its own reference, so
 * callers may drop theirs.
 */
#include "game/net/corrow/CNetworkService.h"

namespace Corrow {

std::shared_ptr<CUserToken> CNetworkService::on_connect_completed(std::shared_ptr<tv::net::TcpStream> socket,
                                                                  const AttachPeer& attach) {
  auto token = std::make_shared<CUserToken>(std::move(socket));
  if (attach) attach(token);
  token->start_receive();
  return token;
}

}  // namespace Corrow
