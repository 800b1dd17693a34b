#pragma once
// The test client: connects to the data server's port on the loopback address, counts what
// arrives as traffic and handles nothing. Its scene places it; the connectivity loop does not.
#include "game/net/ServerMain.h"

class GamedServer : public ServerMain {
 public:
  void Awake() override;
  void on_recv(Corrow::CPacket& msg) override;
};
