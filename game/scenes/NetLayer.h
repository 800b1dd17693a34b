#pragma once
// The online layer of the game scene: the server-object templates, the connectivity loop with
// its status frame, and the manager that creates and drops the server objects.
#include "engine/core/GameObject.h"

class WifiManager;

namespace net_layer {

// Template paths of the server objects the connectivity loop creates.
inline constexpr const char* kChatServerTemplate = "Server/ChatServer";
inline constexpr const char* kDataServerTemplate = "Server/DataServer";
inline constexpr const char* kRankServerTemplate = "Server/RankServer";

void RegisterNetTemplates();
// The status frame (network type and battery) at the top of the canvas, the server manager
// and the loop, which starts with the scene's first frame.
WifiManager* BuildConnectivity(tv::GameObject* canvas);

}  // namespace net_layer
