#pragma once
// The shell's layer of the scenes: each builder lays out one window or service
// under the canvas, wires its references, and brings it up (or leaves it to the caller where the
// order of coming alive matters).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class BGMPlayer;
class BottomBtn;
class ImageManager;
class InfoMsgManager;
class KeyOptionActive;
class LoadingImage;
class LobbyMsg;
class ObjSoundPlayer;
class SoundOnOff;
class StoryTalkWindow;
class SystemMsgMgr;
class TopUI;

namespace shell_layer {

// The names of the menu entries in unlock order, as messages: Growth, Weapon, Skill, Shop,
// Reward, Dungeon, Mission Pass, Artifact, Friends, Ranking.
inline constexpr int kMenuMessages[10] = {1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106};

LoadingImage* BuildLoadingOverlay(tv::GameObject* canvas);
LobbyMsg* BuildLobbyMsg(tv::GameObject* canvas);

struct TopBarParts {
  TopUI* topUI;
  tv::GameObject* root;  // hidden: shown by the caller once combat power is alive
  tv::Text* power;
  tv::GameObject* powerPopup;
  tv::Text* subPower;
  tv::Image* arrow;
};
TopBarParts BuildTopBar(tv::GameObject* canvas);

SystemMsgMgr* BuildToasts(tv::GameObject* canvas);
InfoMsgManager* BuildInfoFeed(tv::GameObject* canvas);

struct LobbyWindows {
  std::vector<tv::GameObject*> menuWindows;  // one per menu entry, hidden
  tv::GameObject* options;
  SoundOnOff* switches;  // the options window's switches, on an object of their own
  tv::GameObject* quit;
  tv::GameObject* nameWindow;
};
LobbyWindows BuildLobbyWindows(tv::GameObject* canvas);
BottomBtn* BuildBottomMenu(tv::GameObject* canvas, const LobbyWindows& windows);
KeyOptionActive* BuildBackKey(const LobbyWindows& windows);
StoryTalkWindow* BuildSpeechBubble(tv::GameObject* canvas);

ImageManager* BuildImageManager();
ObjSoundPlayer* BuildSoundService(int sources);
BGMPlayer* BuildMusicService();

}  // namespace shell_layer
