#include "game/shell/SoundOnOff.h"

#include "base/Log.h"
#include "engine/audio/AudioSource.h"
#include "game/shell/BGMPlayer.h"
#include "game/state/SecurityPrefs.h"

namespace {
constexpr const char* kSoundKey = "SoundOn";
constexpr const char* kMusicKey = "SoundBGOn";
constexpr const char* kGraphicsKey = "graop";
constexpr const char* kPowerSaveKey = "svd";
constexpr int kReopenPowerSave = 10;

bool IsOn(const char* key) { return SecurityPrefs::GetInt(key, 0) == 1; }

// Flips `toggle` and stores its new state under `key`; false when the scene has no such switch.
bool FlipAndStore(const tv::Handle<BtnToggle>& toggle, const char* key) {
  BtnToggle* t = toggle.Get();
  if (!t) {
    tv::Log::Error(std::string("SoundOnOff: no switch for ") + key);
    return false;
  }
  SecurityPrefs::SetInt(key, t->OnClick() ? 1 : 0);
  return true;
}
}  // namespace

void SoundOnOff::Start() {
  if (SecurityPrefs::GetInt(kPowerSaveKey, 0) == kReopenPowerSave) {
    // Deleted before the cover is shown: showing it stores "open" (11) again, which must stay so
    // that a second death under the cover brings it back once more.
    SecurityPrefs::DeleteKey(kPowerSaveKey);
    if (tv::GameObject* cover = BatScreen.Get()) cover->SetActive(true);
    else tv::Log::Error("SoundOnOff: no power-save cover to reopen");
  }
  tv::AudioListener::pause = IsOn(kSoundKey);
  ApplyPost();
  if (BtnToggle* t = soundtoggle.Get()) t->ActiveSetting(IsOn(kSoundKey));
  if (BtnToggle* t = Grapictoggle.Get()) t->ActiveSetting(IsOn(kGraphicsKey));
  if (BtnToggle* t = soundBGtoggle.Get()) t->ActiveSetting(IsOn(kMusicKey));
}

void SoundOnOff::SetOnoffsound() {
  if (!FlipAndStore(soundtoggle, kSoundKey)) return;
  tv::AudioListener::pause = IsOn(kSoundKey);
}

void SoundOnOff::SetOnoffBGsound() {
  if (!FlipAndStore(soundBGtoggle, kMusicKey)) return;
  // Without a music service the switch is only stored; the next one reads it when it starts.
  if (BGMPlayer* music = BGMPlayer::current.Get()) music->PlatCheck();
}

void SoundOnOff::SetOnoffGrapic() {
  if (!FlipAndStore(Grapictoggle, kGraphicsKey)) return;
  ApplyPost();
}

void SoundOnOff::ApplyPost() {
  if (tv::PostProcessing* p = post.Get()) p->SetEnabled(IsOn(kGraphicsKey));
}
