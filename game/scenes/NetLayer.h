#pragma once
// The online layer of the game scene: the server-object templates, the connectivity loop with
// its status frame, and the manager that creates and drops the server objects.
#include "engine/core/GameObject.h"

class RankDayRewardWin;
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

// Template path of one printed chat line.
inline constexpr const char* kChatLineTemplate = "UI/ChatBtn";
// Rows each ranking list shows.
inline constexpr int kRankingRows = 20;
// The chat window over the stage, the three ranking lists in the lobby's ranking window and
// the daily rank-reward window among the stage windows (built before, as StageEventUI).
void BuildOnlineWindows(tv::GameObject* canvas, tv::GameObject* rankingWindow);
// The daily rank-reward window, hidden under the stage windows; none without them.
RankDayRewardWin* BuildDayRewardWindow();

}  // namespace net_layer
