/*
 * Ties a server client's life to the traffic it hears. Entering makes the client the receiver of
 * its network component, starts the connect and arms a repeating check. Connected events and
 * frames set one flag, and each check clears it or, finding it already clear, destroys the object.
 * Disabling the component closes the connection.
 */
#include "game/net/ServerMain.h"

#include "base/Log.h"
#include "engine/core/GameObject.h"

namespace {
tv::net::Network* g_network = nullptr;
}

void ServerMain::UseNetwork(tv::net::Network* network) { g_network = network; }

void ServerMain::AddNetworkManager() {
  tv::net::Network& network = g_network ? *g_network : tv::net::Network::System();
  network_manager = gameObject().AddComponent<Corrow::CNetworkManager>(network)->handle<Corrow::CNetworkManager>();
}

void ServerMain::enter(const std::string& DnsName, int port) {
  if (Corrow::CNetworkManager* network = network_manager.Get()) {
    network->message_receiver = this;
    // A connect that cannot start has logged why (a failed lookup); the watchdog below still
    // runs, so this object is replaced rather than left without a connection for ever.
    if (!network->is_connected()) network->connect(DnsName, port);
  } else {
    tv::Log::Error("A server client entered without its network component; it will be replaced");
  }
  // Ticks fall at 10, 31 and 52 seconds. A connect at 3 passes the first; silence after that ends
  // the object at 31.
  InvokeRepeating("ConnectFailed", kFirstWatchdogTick, kWatchdogPeriod, [this] { ConnectFailed(); });
}

void ServerMain::ConnectFailed() {
  if (!Connecting) {
    tv::Log::Info("Server object \"" + gameObject().name + "\" heard nothing for a watchdog period; dropping it");
    tv::Destroy(&gameObject());
  }
  // Cleared on each tick so that only newer traffic counts; a silent connection therefore lasts
  // between 21 and 42 seconds after its last frame.
  Connecting = false;
}

void ServerMain::on_connected() { Connecting = true; }

void ServerMain::on_recv(Corrow::CPacket& /*msg*/) { Connecting = true; }

void ServerMain::on_Disconnected() {}

void ServerMain::OnDisConnectServer() {
  if (Corrow::CNetworkManager* network = network_manager.Get()) network->Disconnect();
}

void ServerMain::OnDisable() { OnDisConnectServer(); }

bool ServerMain::EnterAccountServer(GameServerKind kind) {
  const std::optional<ServerEndpoint> endpoint = ChooseAccountServerEndpoint(kind);
  if (!endpoint) return false;
  enter(endpoint->host, endpoint->port);
  return true;
}
