#pragma once
// The sound-effect service: plays an effect on the next source of a fixed pool (the audio
// sources of its direct children), flat at a caller's volume or at a place in the world.
// Clips are loaded from "SOUND/" + the effect's name on first use and kept.
#include <array>
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/resources/AudioClip.h"
#include "game/shell/SoundName.h"

class ObjSoundPlayer : public tv::Component {
 public:
  using ClipRef = std::shared_ptr<const tv::AudioClip>;

  static inline tv::Current<ObjSoundPlayer> current;

  float EVolume = 1.0f;
  std::array<ClipRef, 13> audioArray{};  // cache by SOUNDNAME value 0..12
  std::vector<tv::Handle<tv::AudioSource>> GamePlaySound;
  int PlayIndex = 0;
  ClipRef tmpobj;

  // The pool is taken from the children present now: build the children first.
  void Awake() override;

  void SoundPlay(SOUNDNAME type, float vol);
  void SoundPlay(SOUNDNAME type) { SoundPlay(type, 1.0f); }
  // Half 3D at the world position of `pos`; the source keeps the volume it last had.
  void SoundPlay(SOUNDNAME type, const tv::GameObject& pos);

  ClipRef Getclip(SOUNDNAME type);
  void RefreshVolume();
  // Stores the plain preference "EVolume" and applies it to every pooled source.
  void SetVolume(float val);
  float GetEvolume() const { return EVolume; }

 private:
  // The pooled source the next sound uses, or nullptr when the pool is empty.
  tv::AudioSource* NextSource();
  void Advance();
};
