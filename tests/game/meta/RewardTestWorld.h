#pragma once
// A world for the reward windows (roulette, offline reward): the shell's world with a started player store, the
// toast manager and the sound effects (every clip registered, the audio log cleared).
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/resources/AudioClip.h"
#include "game/scenes/ShellTemplates.h"
#include "game/shell/ObjSoundPlayer.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace rewardtest {

// The sound effects with the clips the progression screens play, and the audio log cleared.
inline void MakeSoundPlayer() {
  tv::AudioClips::Clear();
  for (const char* name : {"BUTTON1", "BUTTON2", "POP", "QUEST"}) tv::AudioClips::Register(std::string("SOUND/") + name, 0.5f);
  tv::AudioLog::Clear();
  auto* sound = tv::GameObject::Create("ObjSoundPlayer");
  sound->SetActive(false);
  sound->AddComponent<ObjSoundPlayer>();
  for (int i = 0; i < 4; ++i) tv::GameObject::Create("Source" + std::to_string(i), sound)->AddComponent<tv::AudioSource>();
  sound->SetActive(true);
}

// Plays of one sound effect so far.
inline int Plays(const char* name) { return tv::AudioLog::Count(tv::AudioLogEntry::Kind::Play, std::string("SOUND/") + name); }

class World : public shelltest::World {
 public:
  World() {
    RegisterShellTemplates();
    data = tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    data->BaseSetting();
    MakeSoundPlayer();

    auto* toastRoot = tv::GameObject::Create("SystemMsgMgr");
    toastRoot->SetActive(false);
    toasts = toastRoot->AddComponent<SystemMsgMgr>();
    toastRows = tv::GameObject::Create("MsgPar");
    toasts->MsgPar = toastRows->handle();
    toasts->subMsgPar = tv::GameObject::Create("SubMsgPar")->handle();
    toasts->toastTemplate = shell_templates::kToastRow;
    toasts->infoTemplate = shell_templates::kInfoLine;
    toastRoot->SetActive(true);
  }

  static int Plays(const char* name) { return rewardtest::Plays(name); }

  PlayDataManager* data = nullptr;
  SystemMsgMgr* toasts = nullptr;
  tv::GameObject* toastRows = nullptr;
};

}  // namespace rewardtest
