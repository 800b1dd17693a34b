// Fuzzes the replies the game's server clients read: the login client, the data client (save,
// coupon and update replies on the save-cycle instance, the load reply on the load-only one),
// the ranking client (with an arena opponent and the day's reward asked for) and the chat
// client, each with the windows it writes to built as the game scenes build them. Whatever a
// server sends, a client may refuse it but never read or write outside a buffer, throw
// anything else or leave the frame loop unable to go on.
//
// The oracle: a reply that fails its read (a read that throws, or a reply the client refuses
// with its one log line) changes nothing shown or stored. Before each frame the store is marked
// saved and what the scene shows (every component's object, whether it is shown, every text,
// the message box and the scene switch) is taken down; after a failed read the store must have
// no write and the scene must show the same.
//
// Input layout: byte 0 picks the client; the rest is the frame body (protocol id, then fields).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/battle/PVPStageWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/net/ChatServer.h"
#include "game/net/DataServer.h"
#include "game/net/LoginServer.h"
#include "game/net/RankDayRewardWin.h"
#include "game/net/RankServer.h"
#include "game/net/ReplyReader.h"
#include "game/scenes/NetLayer.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/SceneLoader.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"

namespace {

// No server group: the clients make no connection and start no watchdog, they only read.
constexpr int kNoGroup = 9;
constexpr int kSn = 4711;

// Clients whose requests go nowhere but count as sent, so that the replies they wait for
// (the load reply, a coupon grant, an opponent, the day's reward) are handled when they come.
template <class Client>
class Quiet : public Client {
 protected:
  bool Send(Corrow::PooledPacket) override { return true; }
};
using QuietData = Quiet<DataServer>;
using QuietLogin = Quiet<LoginServer>;
using QuietRank = Quiet<RankServer>;
using QuietChat = Quiet<ChatServer>;

struct World {
  World() {
    ServerMain::UseNetwork(&network);
    net_layer::RegisterNetTemplates();
    PlayDataManager::SetUserName("Aria");
    box = tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
    loader = tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
    tv::GameObject* canvas = tv::GameObject::Create("Canvas");
    net_layer::BuildOnlineWindows(canvas, tv::GameObject::Create("RankingWindow", canvas));
    // The stage windows that the opponent and the day's reward reach.
    tv::GameObject::Create("PVPStageWindow")->AddComponent<PVPStageWindow>();
    auto* events = tv::GameObject::Create("StageEventUI")->AddComponent<StageEventUI>();
    tv::GameObject* rewardObject = tv::GameObject::Create("RankDayRewardWin", &events->gameObject());
    rewardObject->SetActive(false);
    auto* reward = rewardObject->AddComponent<RankDayRewardWin>();
    reward->BossRankText = shelltest::MakeText("Boss", rewardObject)->handle<tv::Text>();
    reward->PvpRankText = shelltest::MakeText("Pvp", rewardObject)->handle<tv::Text>();
    reward->BossGemText = shelltest::MakeText("BossGem", rewardObject)->handle<tv::Text>();
    reward->PvpGemText = shelltest::MakeText("PvpGem", rewardObject)->handle<tv::Text>();
    events->Rankdayrewardwin = reward->handle<RankDayRewardWin>();
  }
  rewardtest::World shell;
  nettest::FakeNetwork network;
  LobbyMsg* box = nullptr;
  SceneLoader* loader = nullptr;
};

World& TheWorld() {
  static World* world = new World();  // lives to the end of the process, like the game's scene
  return *world;
}

// The account every input starts from, whatever an earlier reply stored.
void SteadyAccount() {
  PlayDataManager::SetDataServerNum(kNoGroup);
  PlayDataManager::SetSN(kSn);
}

ServerMain* MakeClient(std::uint8_t pick) {
  tv::GameObject* object = tv::GameObject::Create("Server");
  switch (pick % 5) {
    case 0: return object->AddComponent<QuietLogin>();
    case 1: {
      auto* data = object->AddComponent<QuietData>();
      data->on_connected();
      data->SAVE_FIRST_REQ_SEND();  // names the account, so a coupon may be asked for
      data->SAVE_COUPON_REQ_SEND();
      return data;
    }
    case 2: {
      object->SetActive(false);
      auto* loadOnly = object->AddComponent<QuietData>();
      loadOnly->ServerLoaddata();
      object->SetActive(true);
      loadOnly->on_connected();  // asks for the record
      return loadOnly;
    }
    case 3: {
      auto* rank = object->AddComponent<QuietRank>();
      rank->on_connected();
      rank->IsConnect = true;
      PlayDataManager::AddPVPTicketCount(1);
      rank->RANK_PVP_START_REQ_SEND();
      rank->DAY_RANK_REWARD_REQ_SEND();
      return rank;
    }
    default: {
      auto* chat = object->AddComponent<QuietChat>();
      chat->on_connected();
      return chat;
    }
  }
}

// What the scene shows, outside the client's own object: each component's object and whether
// it is shown, each text, the message box, the scene switch and the quit.
std::vector<std::string> Shown(const World& world, const tv::GameObject* client) {
  std::vector<std::string> shown;
  for (tv::Component* c : tv::AllComponents()) {
    const tv::GameObject& object = c->gameObject();
    if (&object == client) continue;
    std::string entry = object.name + (object.activeInHierarchy() ? " shown" : " hidden");
    if (const auto* text = dynamic_cast<const tv::Text*>(c)) entry += ": " + text->text;
    shown.push_back(std::move(entry));
  }
  shown.push_back("box " + std::to_string(world.box->msgShown) + ": " + world.box->msgText);
  shown.push_back("scene " + std::to_string(world.loader->loadScene));
  shown.push_back("quit " + std::to_string(tv::Device::QuitRequested()));
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  World& world = TheWorld();
  SteadyAccount();
  ServerMain* client = MakeClient(data[0]);
  Corrow::CPacket frame = fuzz::FrameOf(std::span<const std::uint8_t>(data + 1, size - 1));

  tv::Prefs().Save();  // in memory: from here, Dirty() tells of any write
  const std::vector<std::string> before = Shown(world, &client->gameObject());
  bool readFailed = false;
  {
    const tv::LogCapture log;
    try {
      client->on_recv(frame);
    } catch (const Corrow::PacketReadError&) {
      // A read that would leave the buffer ends the frame; the network service logs and drops
      // it, as here. Any other exception is a fault of the client.
      readFailed = true;
    }
    readFailed = readFailed || log.Contains(ReplyReader::kRefusedMark);
  }
  if (readFailed) {
    fuzz::Check(!tv::Prefs().Dirty());
    fuzz::Check(Shown(world, &client->gameObject()) == before);
  }
  fuzz::Check(frame.position() <= Corrow::CPacket::PACKSIZE);
  tv::Destroy(&client->gameObject());
  // The frame after: whatever the reply started (timed calls, routines, a scene switch) runs once.
  world.shell.Step();
  return 0;
}
