/*
 * Fills the gaps among the three group server clients, or removes all of them. Each client class's
 * own `current` serves as the record of whether its object exists, so repeated calls are harmless:
 * ConnectServer adds only what is absent, and ServerOff destroys only what is present.
 */
#include "game/net/ServerConnectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/net/ChatServer.h"
#include "game/net/ChattingManager.h"
#include "game/net/DataServer.h"
#include "game/net/RankServer.h"

namespace {

template <class Client>
void CreateWhenMissing(ServerConnectManager& manager, const std::string& prefab) {
  // A client dropped by its watchdog leaves this empty, so the next online pass replaces that one
  // alone.
  if (Client::current) return;
  tv::Templates::Instantiate(prefab, tv::Vector3::zero(), tv::Quaternion::identity(), &manager.gameObject());
}

template <class Client>
void DestroyWhenPresent() {
  if (Client* client = Client::current.Get()) tv::Destroy(&client->gameObject());
}

}  // namespace

void ServerConnectManager::ConnectServer() {
  CreateWhenMissing<ChatServer>(*this, ServerPrefabArray[0]);
  CreateWhenMissing<DataServer>(*this, ServerPrefabArray[1]);
  CreateWhenMissing<RankServer>(*this, ServerPrefabArray[2]);
}

void ServerConnectManager::ServerOff() {
  DestroyWhenPresent<ChatServer>();
  if (ChattingManager* window = ChattingManager::current.Get()) window->OnFailedToConnect();
  DestroyWhenPresent<DataServer>();
  DestroyWhenPresent<RankServer>();
}
