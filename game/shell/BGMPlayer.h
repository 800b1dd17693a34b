#pragma once
// The music service: one source on its own object playing one of six tracks ("BGM/0" to
// "BGM/5") at random; paused when a stage ends, a new track a second after each stage start,
// unless the player switched music off ("SoundBGOn" 1). The music volume is the plain
// preference "BVolume".
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class BGMPlayer : public tv::Component {
 public:
  static constexpr int kTrackCount = 6;
  static constexpr float kStartDelay = 1.0f;

  static inline tv::Current<BGMPlayer> current;

  bool IsLobby = false;  // set in the scene; nothing reads it
  bool IsplayCheck = true;

  // Add the music source to the object first.
  void Awake() override;

  void PlatCheck();
  // Pauses the music and drops a track start still pending, so music that was just stopped
  // does not come back a moment later.
  void PlayStop();
  void PlayBGM();
  void StartMusic();

  // Stores "BVolume" and applies it to the music source.
  void SetVolume(float val);
  void RefreshVolume();
  float GetBVolume() const;

 private:
  tv::AudioSource* Music() const { return GetComponent<tv::AudioSource>(); }
};
