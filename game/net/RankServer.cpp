#include "game/net/RankServer.h"

void RankServer::Awake() {
  if (!current.ClaimOrDestroy(this, "Double RankServer")) return;
  AddNetworkManager();
  EnterAccountServer(GameServerKind::Ranking);
}

void RankServer::OnDestroy() { current.Release(this); }
