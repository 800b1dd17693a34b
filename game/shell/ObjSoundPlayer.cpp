/*
 * Plays sound effects by taking the sources of a pool in turn. Awake fills the pool and then
 * applies the stored volume; both SoundPlay forms get the clip through the cache, set up the
 * source at PlayIndex and move the index on. With four sources, the fifth sound uses the first
 * source again.
 */
#include "game/shell/ObjSoundPlayer.h"

#include <string>

#include "engine/resources/Resources.h"
#include "platform/prefs/PrefStore.h"

namespace {
constexpr const char* kVolumeKey = "EVolume";
constexpr float kFlatBlend = 0.0f;
constexpr float kPositionalBlend = 0.5f;
}  // namespace

void ObjSoundPlayer::Awake() {
  current.Claim(this, "Not Single ObjSoundPlayer");
  GamePlaySound.clear();
  for (tv::GameObject* child : gameObject().children())
    if (tv::AudioSource* source = child->GetComponent<tv::AudioSource>()) GamePlaySound.push_back(source->handle<tv::AudioSource>());
  audioArray = {};
  RefreshVolume();
}

ObjSoundPlayer::ClipRef ObjSoundPlayer::Getclip(SOUNDNAME type) {
  const int slot = static_cast<int>(type);
  // NULL_ has no clip, and END or any value outside the list has no slot.
  if (slot <= 0 || slot >= static_cast<int>(audioArray.size())) return nullptr;
  ClipRef& cached = audioArray[static_cast<size_t>(slot)];
  if (cached) return cached;
  // A clip that is missing now is looked for again on the next request.
  cached = tv::Resources::Load<tv::AudioClip>("SOUND/" + std::string(SoundClipName(type)));
  return cached;
}

tv::AudioSource* ObjSoundPlayer::NextSource() {
  if (GamePlaySound.empty()) return nullptr;
  // PlayIndex is a public field, so a value outside the pool is brought back to 0 before it serves
  // as an index.
  if (PlayIndex < 0 || PlayIndex >= static_cast<int>(GamePlaySound.size())) PlayIndex = 0;
  return GamePlaySound[static_cast<size_t>(PlayIndex)].Get();
}

void ObjSoundPlayer::Advance() {
  PlayIndex += 1;
  if (PlayIndex >= static_cast<int>(GamePlaySound.size())) PlayIndex = 0;
}

void ObjSoundPlayer::SoundPlay(SOUNDNAME type, float vol) {
  tmpobj = Getclip(type);
  if (!tmpobj || GamePlaySound.empty()) return;
  if (tv::AudioSource* source = NextSource()) {
    // Both SoundPlay forms share the sources, so the blend is set on each play; otherwise a source
    // last used at a position would stay half 3D.
    source->SetSpatialBlend(kFlatBlend);
    source->clip = tmpobj;
    // The volume is set before the start so that what is logged is what is heard.
    source->SetVolume(EVolume * vol);
    source->Play();
  }
  // Moves on even when the handle gave no source, so a dead entry costs one sound and does not
  // block the later ones.
  Advance();
}

void ObjSoundPlayer::SoundPlay(SOUNDNAME type, const tv::GameObject& pos) {
  tmpobj = Getclip(type);
  if (!tmpobj || GamePlaySound.empty()) return;
  if (tv::AudioSource* source = NextSource()) {
    source->SetSpatialBlend(kPositionalBlend);
    source->transform().SetPosition(pos.transform().position());
    source->clip = tmpobj;
    source->Play();
  }
  Advance();
}

void ObjSoundPlayer::RefreshVolume() {
  EVolume = tv::Prefs().GetFloat(kVolumeKey, 1.0f);
  for (const auto& pooled : GamePlaySound)
    if (tv::AudioSource* source = pooled.Get()) source->SetVolume(EVolume);
}

void ObjSoundPlayer::SetVolume(float val) {
  // Stored first, because RefreshVolume reads the value back from the preferences.
  tv::Prefs().SetFloat(kVolumeKey, val);
  RefreshVolume();
}
