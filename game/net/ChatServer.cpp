#include "game/net/ChatServer.h"

void ChatServer::Awake() {
  if (!current.ClaimOrDestroy(this, "Double ChatServer")) return;
  AddNetworkManager();
  EnterAccountServer(GameServerKind::Chat);
}

void ChatServer::OnDestroy() { current.Release(this); }
