#pragma once
// The common base of the server clients (login, data, ranking, chat and the test client).
// It sets up the connection through the network component on the same object, counts every
// arriving frame and the connected event as traffic, and runs the watchdog that destroys the
// whole server object when a watchdog period passes without traffic. The connectivity loop
// then makes a new object, so a dead connection is replaced rather than repaired.
//
// A derived client, in its Awake: claims its `current` (the group clients), calls
// AddNetworkManager, chooses its host and calls `enter` (EnterAccountServer does both for the
// group clients). It overrides on_connected and on_recv, calling the base first, so that every
// frame counts as traffic before it looks at it; on_recv then reads pop_protocol_id, handles
// the identifiers it knows and ignores the others. Requests are built with CPacket::create and
// sent with network_manager->send.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/net/ServerEndpoints.h"
#include "game/net/corrow/CNetworkManager.h"
#include "game/net/corrow/CPacket.h"
#include "platform/net/Tcp.h"

class ServerMain : public tv::Component, public Corrow::INetworkReceiver {
 public:
  // The connect must be answered within the first period and some frame must arrive in every
  // later one; the server keeps its clients alive, the client never pings.
  static constexpr float kFirstWatchdogTick = 10.0f;
  static constexpr float kWatchdogPeriod = 21.0f;

  // The network component on this object, once AddNetworkManager has run.
  tv::Handle<Corrow::CNetworkManager> network_manager;
  // True when traffic arrived since the last watchdog tick.
  bool Connecting = false;

  // Makes this client the receiver of its network component, connects to the host and port
  // unless already connected, and starts the watchdog, even when the connect could not start
  // (a failed host lookup): the watchdog then drops the object and the loop tries again.
  void enter(const std::string& DnsName, int port);
  // The watchdog tick: no traffic since the last one destroys the server object.
  void ConnectFailed();

  void on_connected() override;
  void on_recv(Corrow::CPacket& msg) override;
  void on_Disconnected() override;

  // Closes the connection; the same happens whenever this component is disabled or destroyed.
  void OnDisConnectServer();
  void OnDisable() override;

  // Where the clients' network components get their connections: the system's sockets, or a
  // test's fake (nullptr restores the system's).
  static void UseNetwork(tv::net::Network* network);

 protected:
  // Adds the network component to this object and keeps it in network_manager.
  void AddNetworkManager();
  // The group clients' connection: enter with the host of the account's server group and the
  // kind's port. No group (a stored number other than 0, 1 or 2) means no connection and no
  // watchdog. Returns whether it entered.
  bool EnterAccountServer(GameServerKind kind);
};
