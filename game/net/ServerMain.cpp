#include "game/net/ServerMain.h"

#include "engine/core/GameObject.h"
#include "base/Log.h"

void ServerMain::enter(const std::string& DnsName, int port) {
  if (!StartConnection(DnsName, port)) {
    // Without a watchdog this object would stay without connection for ever; with it, the
    // object is dropped at the first tick and the connectivity loop tries again.
    tv::Log::Error("Server host \"" + DnsName + "\" could not be looked up; retrying with a new server object");
  }
  InvokeRepeating("ConnectFailed", kFirstWatchdogTick, kWatchdogPeriod, [this] { ConnectFailed(); });
}

void ServerMain::ConnectFailed() {
  if (!Connecting) tv::Destroy(&gameObject());
  Connecting = false;
}

void ServerMain::on_connected() { Connecting = true; }

void ServerMain::on_Disconnected() {}

bool ServerMain::EnterAccountServer(GameServerKind kind) {
  const std::optional<ServerEndpoint> endpoint = ChooseAccountServerEndpoint(kind);
  if (!endpoint) return false;
  enter(endpoint->host, endpoint->port);
  return true;
}

bool ServerMain::StartConnection(const std::string& /*DnsName*/, int /*port*/) { return true; }
