/*
 * Picks, starts and pauses the music on the audio source of its own object. Awake applies the
 * stored volume, then PlatCheck turns the player's setting into IsplayCheck, which StartMusic
 * tests before it plays. PlayBGM goes through PlayStop first, so repeated calls leave one pending
 * start.
 */
#include "game/shell/BGMPlayer.h"

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/text/NumberText.h"

namespace {
constexpr const char* kVolumeKey = "BVolume";
constexpr const char* kMusicOffKey = "SoundBGOn";
}  // namespace

void BGMPlayer::Awake() {
  current.Claim(this, "Not Single BGMPlayer");
  RefreshVolume();
  PlatCheck();
}

void BGMPlayer::PlatCheck() {
  if (SecurityPrefs::GetInt(kMusicOffKey, 0) == 1) {
    IsplayCheck = false;
    PlayStop();
  } else {
    IsplayCheck = true;
    StartMusic();
  }
}

void BGMPlayer::PlayStop() {
  // The name must match the one PlayBGM gives to Invoke, or the pending start survives.
  CancelInvoke("StartMusic");
  if (tv::AudioSource* music = Music()) music->Pause();
}

void BGMPlayer::PlayBGM() {
  PlayStop();
  Invoke("StartMusic", kStartDelay, [this] { StartMusic(); });
}

void BGMPlayer::StartMusic() {
  if (!IsplayCheck) return;
  // The upper bound is exclusive, so the tracks run from 0 to 5.
  const int track = tv::Random::Range(0, kTrackCount);
  const auto clip = tv::Resources::Load<tv::AudioClip>("BGM/" + tv::text::FormatInt(track));
  tv::AudioSource* music = Music();
  if (!clip || !music) return;
  music->clip = clip;
  music->Play();
}

float BGMPlayer::GetBVolume() const { return tv::Prefs().GetFloat(kVolumeKey, 1.0f); }

void BGMPlayer::RefreshVolume() {
  if (tv::AudioSource* music = Music()) music->SetVolume(GetBVolume());
}

void BGMPlayer::SetVolume(float val) {
  tv::Prefs().SetFloat(kVolumeKey, val);
  RefreshVolume();
}
