#include "game/shell/SoundVolume.h"

#include "game/shell/BGMPlayer.h"
#include "game/shell/ObjSoundPlayer.h"
#include "platform/prefs/PrefStore.h"

namespace {
constexpr const char* kMusicVolume = "BVolume";
constexpr const char* kEffectVolume = "EVolume";
}  // namespace

void SoundVolume::OnEnable() {
  // Showing the stored values is no change by the player: nothing is written back.
  if (tv::Slider* s = BSlider.Get()) s->SetValueWithoutNotify(tv::Prefs().GetFloat(kMusicVolume, 1.0f));
  if (tv::Slider* s = ESlider.Get()) s->SetValueWithoutNotify(tv::Prefs().GetFloat(kEffectVolume, 1.0f));
}

void SoundVolume::SetEVolume(float data) {
  if (ObjSoundPlayer* effects = ObjSoundPlayer::current.Get()) effects->SetVolume(data);
  else tv::Prefs().SetFloat(kEffectVolume, data);  // kept for the next effect service
}

void SoundVolume::SetBVolume(float data) {
  if (BGMPlayer* music = BGMPlayer::current.Get()) music->SetVolume(data);
  else tv::Prefs().SetFloat(kMusicVolume, data);  // kept for the next music service
}
