#pragma once
// The connectivity loop: every 5 seconds, shows the network type and the battery level in the
// status frames, and either creates the missing server objects (online) or drops them all and
// tells the player that the connection failed (offline).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/net/ServerConnectManager.h"
#include "game/net/WifiUIFrame.h"

class WifiManager : public tv::Component {
 public:
  static constexpr float kPassEvery = 5.0f;
  static constexpr int kConnectFailedMsg = 604;

  std::vector<tv::Handle<WifiUIFrame>> Wifiui;
  tv::Handle<ServerConnectManager> connentManager;

  void Start() override;
  // Runs its first pass at once, then one every 5 seconds, without end.
  tv::Routine ConnectingLoop();

 private:
  void Pass();
};
