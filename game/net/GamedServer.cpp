/*
 * Opens a connection on waking and takes the id off each message without acting on it.
 */
#include "game/net/GamedServer.h"

void GamedServer::Awake() {
  AddNetworkManager();
  const ServerEndpoint endpoint = TestServerEndpoint();
  enter(endpoint.host, endpoint.port);
}

void GamedServer::on_recv(Corrow::CPacket& msg) {
  ServerMain::on_recv(msg);
  msg.pop_protocol_id();
}
