#pragma once
// A particle effect, as state: whether it plays, its start colour and how it scales. Play and
// Stop reach the particle systems of the children too (unless told otherwise). An effect that
// does not loop stops by itself `duration` seconds of game time after it was played.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace tv {

enum class ParticleSystemScalingMode { Hierarchy, Local, Shape };

class ParticleSystem : public Component {
 public:
  Color startColor = Color::white();
  ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
  bool loop = true;
  float duration = 5.0f;

  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Clear(bool withChildren = true);
  bool isPlaying() const { return playing_; }
  bool isStopped() const { return !playing_; }
  float time() const { return static_cast<float>(time_); }
  int playCount() const { return playCount_; }  // Play calls that started it, for tests

  void Awake() override;
  void OnDisable() override { playing_ = false; }
  void Advance(double seconds);

 private:
  bool playing_ = false;
  double time_ = 0.0;
  int playCount_ = 0;
};

}  // namespace tv
