#include "game/net/DataServer.h"

#include "game/state/PlayDataManager.h"

void DataServer::Awake() { current.ClaimOrDestroy(this, "Double DataServer"); }

void DataServer::OnDestroy() { current.Release(this); }

void DataServer::SN_USER_BAN_REQ_SEND(unsigned char ty) {
  if (!IsConnecting) return;
  SendUserBan(PlayDataManager::GetSN(), ty);
}

// No connection exists yet, so there is nothing to write the packet to.
void DataServer::SendUserBan(int /*sn*/, unsigned char /*ty*/) {}
