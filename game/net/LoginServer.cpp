/*
 * Connects to the login server and, a second after the connection, picks the player's way on from
 * the stored state. A device without a serial number registers its e-mail or goes to the lobby
 * scene; one with a number plays from its local progress or starts a restore. The registration
 * reply stores the number and server group before the restore or the game scene follows.
 */
#include "game/net/LoginServer.h"

#include <regex>
#include <string>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "game/net/ServerReplies.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/SceneLoader.h"
#include "game/state/PlayDataManager.h"

namespace {
// No deliverable address is longer; it also bounds the matcher's work.
constexpr size_t kMaxEmailBytes = 254;

bool LocalProgressPresent() { return PlayDataManager::GetEquipItem(0, 1) != -1; }

void PlayInGame() {
  if (SceneLoader* loader = SceneLoader::current.Get()) loader->OnPlayInGame();
  else tv::Log::Error("LoginServer: the scene has no SceneLoader to load the game");
}
}  // namespace

void LoginServer::Awake() {
  AddNetworkManager();
  if (const std::optional<ServerEndpoint> endpoint = ChooseServerEndpoint(GameServerKind::Login, 0))
    enter(endpoint->host, endpoint->port);
}

bool LoginServer::Send(Corrow::PooledPacket packet) {
  Corrow::CNetworkManager* network = network_manager.Get();
  return network && network->send(std::move(packet));
}

void LoginServer::on_connected() {
  ServerMain::on_connected();
  Invoke("FIRST_SN_REQ_SEND", kFirstRequestDelay, [this] { FIRST_SN_REQ_SEND(); });
}

void LoginServer::FIRST_SN_REQ_SEND() {
  // -1 stands for no serial number yet. This branch returns in every case, so the progress check
  // below runs only for a numbered account.
  if (PlayDataManager::GetSN() == -1) {
    const std::string email = PlayDataManager::GetEmail();
    if (IsValidEmail(email)) {
      Corrow::PooledPacket packet = Corrow::CPacket::create(Corrow::FIRST_SN_REQ);
      packet->push(std::string_view(email));
      packet->push(LanguageCode(tv::Device::GetSystemLanguage()));
      Send(std::move(packet));
    } else if (SceneLoader* loader = SceneLoader::current.Get()) {
      loader->OnLoadLobbyScene();
    }
    return;
  }
  if (LocalProgressPresent()) {
    PlayInGame();
    return;
  }
  StartRestore();
}

void LoginServer::StartRestore() {
  DataServer* data = DataServerObj.Get();
  if (!data) {
    tv::Log::Error("LoginServer: the scene has no load-only data-server client to restore the record");
    return;
  }
  // The load is called for while the object is still switched off, so it is already set when
  // activation follows.
  data->ServerLoaddata();
  data->gameObject().SetActive(true);
}

void LoginServer::on_recv(Corrow::CPacket& msg) {
  ServerMain::on_recv(msg);
  // The reply comes back under the request's own id.
  if (msg.pop_protocol_id() != Corrow::FIRST_SN_REQ) return;
  // A short reply would read as serial number 0 in group 0, with which the device could never
  // register or save.
  ReplyReader reader(msg);
  const replies::Login reply = replies::ReadLogin(reader);
  if (!reader.ok()) return reader.LogRefused("LoginServer: a login reply");
  const std::int32_t serverNum = reply.serverNum;
  // Groups count from 0: with a maximum of 3, groups 0 to 2 pass and 3 opens the quit box. Nothing
  // is stored in that case, so an unnumbered device stays unnumbered.
  if (serverNum >= PlayDataManager::GetMaxServerNum()) {
    if (LobbyMsg* box = LobbyMsg::current.Get()) box->OnUpdateReqQuit();
    return;
  }
  PlayDataManager::SetSN(reply.sn);
  PlayDataManager::SetDataServerNum(serverNum);
  if (reply.hasSave != 0) {
    StartRestore();
    return;
  }
  // The starting values go in before the game scene is asked for.
  if (PlayDataManager* data = PlayDataManager::current.Get()) data->BaseSetting();
  else tv::Log::Error("LoginServer: no PlayDataManager to give the new account its starting values");
  PlayInGame();
}

bool LoginServer::IsValidEmail(std::string_view strIn) {
  // Dash and dot in the first class are written so that the class reads as the two
  // characters (and not as a range) in every regular-expression dialect.
  static const std::regex pattern(
      R"(^([\w.\-]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([\w\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)");
  // The length test runs before the matcher: 254 bytes are still matched, 255 are refused.
  if (strIn.empty() || strIn.size() > kMaxEmailBytes) return false;
  return std::regex_match(strIn.begin(), strIn.end(), pattern);
}

// The three Chinese settings share code 1; a language not named here, French for example, travels
// as 4.
std::int32_t LoginServer::LanguageCode(tv::SystemLanguage language) {
  switch (language) {
    case tv::SystemLanguage::Korean:
      return 0;
    case tv::SystemLanguage::Chinese:
    case tv::SystemLanguage::ChineseSimplified:
    case tv::SystemLanguage::ChineseTraditional:
      return 1;
    case tv::SystemLanguage::Japanese:
      return 2;
    case tv::SystemLanguage::English:
      return 3;
    default:
      return 4;
  }
}
