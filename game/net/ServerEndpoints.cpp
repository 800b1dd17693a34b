/*
 * Turns a server kind and an account's group number into a host and port taken from the current
 * settings. The port depends on the kind alone, while the host depends on the group, except for
 * login, which is answered before the group is looked at.
 */
#include "game/net/ServerEndpoints.h"

#include "game/state/PlayDataManager.h"
#include "platform/settings/Settings.h"

namespace {

int PortOf(GameServerKind kind, const tv::ServerPorts& ports) {
  switch (kind) {
    case GameServerKind::Login: return ports.login;
    case GameServerKind::Data: return ports.data;
    case GameServerKind::Ranking: return ports.ranking;
    case GameServerKind::Chat: return ports.chat;
  }
  return 0;
}

}  // namespace

std::optional<ServerEndpoint> ChooseServerEndpoint(GameServerKind kind, int serverGroup) {
  const tv::Settings& settings = tv::CurrentSettings();
  const int port = PortOf(kind, settings.serverPorts);
  if (kind == GameServerKind::Login) return ServerEndpoint{settings.loginHost, port};
  // Tested before the cast, which would turn -1 into a huge index. With three hosts, group 2 gives
  // the last one and 3 gives nullopt.
  if (serverGroup < 0 || serverGroup >= static_cast<int>(settings.groupHosts.size())) return std::nullopt;
  return ServerEndpoint{settings.groupHosts[static_cast<size_t>(serverGroup)], port};
}

std::optional<ServerEndpoint> ChooseAccountServerEndpoint(GameServerKind kind) {
  return ChooseServerEndpoint(kind, PlayDataManager::GetDataServerNum());
}

ServerEndpoint TestServerEndpoint() { return {"127.0.0.1", tv::CurrentSettings().serverPorts.data}; }
