/*
 * Keeps playback state for sound sources and records each change in one shared, locked log. Awake
 * puts a source on a live list, and the first source in a runtime also registers the end-of-frame
 * system that calls Advance on the listed sources with the unscaled frame time. Play, Pause,
 * UnPause and Stop move the playing_ and paused_ flags, which are never both true, while Advance
 * moves time_ and runs down the one-shots. The AudioLog functions take the same lock to read back
 * what Write stored.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace tv {

namespace {

constexpr size_t kLogLimit = 4096;

struct PlayLog {
  std::mutex lock;
  std::deque<AudioLogEntry> entries;
};
PlayLog& TheLog() {
  static PlayLog log;
  return log;
}

LiveList<AudioSource>& Sources() {
  static LiveList<AudioSource> sources;
  return sources;
}

// Stop can arrive here without a clip, when only one-shots were playing, so a null clip is logged
// as an empty path. The entry is built before the lock is taken, which then covers just the push
// and the trimming.
void Write(const AudioSource& s, AudioLogEntry::Kind kind, const AudioClip* clip, float volume) {
  AudioLogEntry e{kind,
                  clip ? clip->path : std::string(),
                  s.gameObject().name,
                  volume,
                  s.pitch(),
                  s.spatialBlend(),
                  s.transform().position(),
                  Runtime::TryCurrent() ? Runtime::TryCurrent()->frameCount() : 0};
  PlayLog& log = TheLog();
  std::lock_guard guard(log.lock);
  log.entries.push_back(std::move(e));
  while (log.entries.size() > kLogLimit) log.entries.pop_front();
}

}  // namespace

void AudioSource::Awake() {
  Sources().Add(*this, [] {
    Runtime::Current().AddSystem(FramePhase::EndFrame, "audio", [] {
      const double dt = Time::unscaledDeltaTime();
      Sources().ForEach([dt](AudioSource& s) { s.Advance(dt); });
    });
  });
}

void AudioSource::SetVolume(float v) {
  if (!std::isnan(v)) volume_ = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::SetPitch(float p) {
  if (!std::isnan(p)) pitch_ = std::clamp(p, -3.0f, 3.0f);
}
void AudioSource::SetSpatialBlend(float b) {
  if (!std::isnan(b)) spatialBlend_ = std::clamp(b, 0.0f, 1.0f);
}

void AudioSource::Play() {
  if (!clip || !isActiveAndEnabled()) return;
  playing_ = true;
  paused_ = false;
  time_ = 0.0;
  Write(*this, AudioLogEntry::Kind::Play, clip.get(), volume_);
}

void AudioSource::Stop() {
  // An idle source returns without a log entry, so OnDisable can call this unconditionally.
  if (!playing_ && !paused_ && oneShots_.empty()) return;
  playing_ = paused_ = false;
  time_ = 0.0;
  oneShots_.clear();
  Write(*this, AudioLogEntry::Kind::Stop, clip.get(), volume_);
}

void AudioSource::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  Write(*this, AudioLogEntry::Kind::Pause, clip.get(), volume_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  playing_ = true;
  Write(*this, AudioLogEntry::Kind::UnPause, clip.get(), volume_);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  if (!shot || !isActiveAndEnabled()) return;
  // The scale has no upper limit: volume 0.5 with scale 3 is logged as 1.5. NaN counts as 1.
  const float scale = std::isnan(volumeScale) ? 1.0f : std::max(0.0f, volumeScale);
  oneShots_.push_back(shot->length);
  Write(*this, AudioLogEntry::Kind::PlayOneShot, shot.get(), volume_ * scale);
}

float AudioSource::EffectiveVolume() const {
  if (mute || AudioListener::pause) return 0.0f;
  return volume_ * std::clamp(AudioListener::volume, 0.0f, 1.0f);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Advance(double seconds) {
  if (AudioListener::pause || !(seconds > 0.0)) return;
  const double step = seconds * std::fabs(pitch_);
  // One-shots run down before the playing_ check, so they still end while the main clip is paused
  // or finished.
  for (double& left : oneShots_) left -= step;
  std::erase_if(oneShots_, [](double left) { return left <= 0.0; });
  if (!playing_ || !clip) return;
  time_ += step;
  const double length = clip->length;
  if (time_ < length) return;
  if (loop && length > 0.0) {
    // Keeps the overshoot so a loop does not drift: with length 2, a time_ of 2.2 becomes 0.2. A
    // looping clip of length 0 takes the other branch, since fmod by zero gives NaN.
    time_ = std::fmod(time_, length);
  } else {
    playing_ = false;  // the clip ran out: that is not a Stop
    time_ = 0.0;
  }
}

std::vector<AudioLogEntry> AudioLog::Entries() {
  PlayLog& log = TheLog();
  std::lock_guard guard(log.lock);
  return {log.entries.begin(), log.entries.end()};
}

int AudioLog::Count(AudioLogEntry::Kind kind, std::string_view clip) {
  PlayLog& log = TheLog();
  std::lock_guard guard(log.lock);
  return static_cast<int>(std::count_if(log.entries.begin(), log.entries.end(),
                                        [&](const AudioLogEntry& e) { return e.kind == kind && e.clip == clip; }));
}

void AudioLog::Clear() {
  PlayLog& log = TheLog();
  std::lock_guard guard(log.lock);
  log.entries.clear();
}

}  // namespace tv
