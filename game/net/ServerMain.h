#pragma once
// The common base of the server clients (login, data, ranking, chat and the test client).
// It sets up the connection through the network component on the same object, counts every
// arriving frame and the connected event as traffic, and runs the watchdog that destroys the
// whole server object when a watchdog period passes without traffic. The connectivity loop
// then makes a new object, so a dead connection is replaced rather than repaired.
//
// A derived client, in its Awake: claims its `current` (the group clients), calls
// AddNetworkManager, chooses its host and calls `enter`. It overrides on_connected and on_recv,
// calling the base first, so that every frame counts as traffic before it looks at it.
#include <string>

#include "engine/core/Component.h"
#include "game/net/ServerEndpoints.h"

class ServerMain : public tv::Component {
 public:
  // The connect must be answered within the first period and some frame must arrive in every
  // later one; the server keeps its clients alive, the client never pings.
  static constexpr float kFirstWatchdogTick = 10.0f;
  static constexpr float kWatchdogPeriod = 21.0f;

  // True when traffic arrived since the last watchdog tick.
  bool Connecting = false;

  // Connects to the host and port (unless already connected) and starts the watchdog.
  void enter(const std::string& DnsName, int port);
  // The watchdog tick: no traffic since the last one destroys the server object.
  void ConnectFailed();

  virtual void on_connected();
  virtual void on_Disconnected();

 protected:
  // The group clients' connection: enter with the host of the account's server group and the
  // kind's port; no group (a stored number other than 0, 1 or 2) means no connection and no
  // watchdog. Returns whether it entered.
  bool EnterAccountServer(GameServerKind kind);
  // The connection step of enter, for the network component; false when the host lookup failed.
  virtual bool StartConnection(const std::string& DnsName, int port);
};
