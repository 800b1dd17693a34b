#include "game/shell/ObjPlay.h"

#include "game/shell/ObjSoundPlayer.h"

void ObjPlay::OnEnable() {
  if (!Repeating) {
    RepeatSound();
    return;
  }
  InvokeRepeating("RepeatSound", StartTime, RepeatTime, [this] { RepeatSound(); });
}

void ObjPlay::OnDisable() {
  // Timed calls go on while an object is hidden; a hidden object must stay silent.
  if (Repeating) CancelInvoke("RepeatSound");
}

void ObjPlay::RepeatSound() {
  if (ObjSoundPlayer* sound = ObjSoundPlayer::current.Get()) sound->SoundPlay(soundtype, gameObject());
}
