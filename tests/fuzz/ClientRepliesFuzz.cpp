// Fuzzes the replies the game's server clients read: the login client, the data client (save,
// coupon and update replies on the save-cycle instance, the load reply on the load-only one),
// the ranking client and the chat client, each with the windows it writes to built as the game
// scene builds them. Whatever a server sends, a client may refuse it (a read that would leave
// the buffer throws, and the network service drops that frame) but never read or write outside
// a buffer, throw anything else or leave the frame loop unable to go on.
//
// Input layout: byte 0 picks the client; the rest is the frame body (protocol id, then fields).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/GameObject.h"
#include "game/net/ChatServer.h"
#include "game/net/DataServer.h"
#include "game/net/LoginServer.h"
#include "game/net/RankServer.h"
#include "game/scenes/NetLayer.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/SceneLoader.h"
#include "game/state/PlayDataManager.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"

namespace {

// No server group: the clients make no connection and start no watchdog, they only read.
constexpr int kNoGroup = 9;

// Clients whose requests go nowhere: only what they read matters here.
class QuietData : public DataServer {
 protected:
  bool Send(Corrow::PooledPacket) override { return true; }
};
class QuietLogin : public LoginServer {
 protected:
  bool Send(Corrow::PooledPacket) override { return true; }
};

struct World {
  World() {
    ServerMain::UseNetwork(&network);
    net_layer::RegisterNetTemplates();
    PlayDataManager::SetDataServerNum(kNoGroup);
    PlayDataManager::SetSN(4711);
    PlayDataManager::SetUserName("Aria");
    tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
    tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    tv::GameObject* canvas = tv::GameObject::Create("Canvas");
    net_layer::BuildOnlineWindows(canvas, tv::GameObject::Create("RankingWindow", canvas));
  }
  rewardtest::World shell;
  nettest::FakeNetwork network;
};

World& TheWorld() {
  static World* world = new World();  // lives to the end of the process, like the game's scene
  return *world;
}

ServerMain* MakeClient(std::uint8_t pick) {
  tv::GameObject* object = tv::GameObject::Create("Server");
  switch (pick % 5) {
    case 0: return object->AddComponent<QuietLogin>();
    case 1: return object->AddComponent<QuietData>();
    case 2: {
      object->SetActive(false);
      auto* loadOnly = object->AddComponent<QuietData>();
      loadOnly->ServerLoaddata();
      object->SetActive(true);
      return loadOnly;
    }
    case 3: return object->AddComponent<RankServer>();
    default: return object->AddComponent<ChatServer>();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  World& world = TheWorld();
  ServerMain* client = MakeClient(data[0]);
  Corrow::CPacket frame = fuzz::FrameOf(std::span<const std::uint8_t>(data + 1, size - 1));
  client->on_connected();
  try {
    client->on_recv(frame);
  } catch (const Corrow::PacketReadError&) {
    // A read that would leave the buffer ends the frame; the network service logs and drops
    // it, as here. Any other exception is a fault of the client.
  }
  fuzz::Check(frame.position() <= Corrow::CPacket::PACKSIZE);
  tv::Destroy(&client->gameObject());
  // The frame after: whatever the reply started (timed calls, routines, a scene switch) runs once.
  world.shell.Step();
  return 0;
}
