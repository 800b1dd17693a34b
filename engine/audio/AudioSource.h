#pragma once
// Sound, headless. A source plays a clip flat (spatial blend 0) or in the world (1) from its
// object's position; playback time advances on the unscaled clock by |pitch| and stops at the
// clip's end unless it loops. The global pause of AudioListener holds every source where it is
// (they still count as playing). Nothing is heard: every play, stop and pause is written to
// AudioLog, which tests and the runner read.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/resources/AudioClip.h"

namespace tv {

class AudioListener : public Component {
 public:
  static inline bool pause = false;
  static inline float volume = 1.0f;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;
  bool mute = false;

  // Clamped: volume and spatial blend to 0..1, pitch to -3..3; values that are not numbers
  // are ignored.
  float volume() const { return volume_; }
  void SetVolume(float v);
  float pitch() const { return pitch_; }
  void SetPitch(float p);
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float b);

  // Plays `clip` from its start (cutting off what this source was playing). Nothing without a clip.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // An extra sound over whatever plays, at volume × volumeScale; it does not change `clip`.
  void PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale = 1.0f);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  float time() const { return static_cast<float>(time_); }
  int oneShotsPlaying() const { return static_cast<int>(oneShots_.size()); }
  // What the listener would hear: 0 while muted or globally paused.
  float EffectiveVolume() const;

  void Awake() override;
  void OnDisable() override;

  // One audio step of `seconds` unscaled time (what the frame system calls).
  void Advance(double seconds);

 private:
  float volume_ = 1.0f, pitch_ = 1.0f, spatialBlend_ = 0.0f;
  bool playing_ = false, paused_ = false;
  double time_ = 0.0;
  std::vector<double> oneShots_;  // time left of each one-shot
};

struct AudioLogEntry {
  enum class Kind { Play, PlayOneShot, Stop, Pause, UnPause };
  Kind kind;
  std::string clip;    // resource path
  std::string source;  // the source's object name
  float volume = 0.0f;  // the source volume (× the one-shot's scale)
  float pitch = 1.0f;
  float spatialBlend = 0.0f;
  Vector3 position;
  long long frame = 0;
};

namespace AudioLog {
// The latest entries (at most 4096), oldest first.
std::vector<AudioLogEntry> Entries();
int Count(AudioLogEntry::Kind kind, std::string_view clip);
void Clear();
}  // namespace AudioLog

}  // namespace tv
