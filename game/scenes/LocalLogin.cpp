#include "game/scenes/LocalLogin.h"

#include "base/Log.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/ShellMsg.h"
#include "game/state/PlayDataManager.h"

namespace {
constexpr int kConnectedMsg = 1020;
}  // namespace

void LocalLogin::Start() {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data || !SceneLoader::current) {
    tv::Log::Error("LocalLogin: the sign-in scene lacks its PlayDataManager or SceneLoader");
    return;
  }
  // Local progress is the starting kit's first item; a new device gets the kit (and with it
  // the checksum sums) before anything else can write.
  if (PlayDataManager::GetEquipItem(0, 1) == -1) data->BaseSetting();
  if (tv::Text* status = ServerMsgText.Get()) status->text = ShellMsg(kConnectedMsg);
  SceneLoader::current->OnPlayInGame();
}
