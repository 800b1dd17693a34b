#pragma once
// Creates the missing chat, data and ranking server objects (as its own children) while the
// device is online, and drops them all when it goes offline.
#include <array>
#include <string>

#include "engine/core/Component.h"

class ServerConnectManager : public tv::Component {
 public:
  // Template paths of the server objects: [0] chat, [1] data, [2] ranking.
  std::array<std::string, 3> ServerPrefabArray;

  // In this order: chat, data, ranking; each only when its `current` is empty. A new object
  // runs its creation step at once, so its connect is under way when this returns.
  void ConnectServer();
  // Destroys the chat, data and ranking objects that exist, in that order.
  void ServerOff();
};
