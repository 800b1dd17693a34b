#pragma once
// The one random source of the game. Integer ranges exclude the upper bound; float ranges
// include both ends. Runs seed it; tests script it.
#include <cstdint>
#include <deque>
#include <memory>
#include <random>

namespace tv {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int RangeInt(int minInclusive, int maxExclusive) = 0;
  // A float in [minInclusive, maxInclusive].
  virtual float RangeFloat(float minInclusive, float maxInclusive) = 0;
};

class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed = 1) : engine_(seed) {}
  int RangeInt(int minInclusive, int maxExclusive) override;
  float RangeFloat(float minInclusive, float maxInclusive) override;

 private:
  std::mt19937_64 engine_;
};

// Answers from scripted queues, for tests that must pin every draw. When a queue runs dry it
// answers the lower bound and counts the miss. Scripted values are clamped into the asked range.
class ScriptedRandom final : public RandomSource {
 public:
  void PushInt(int v) { ints_.push_back(v); }
  void PushFloat(float v) { floats_.push_back(v); }
  int RangeInt(int minInclusive, int maxExclusive) override;
  float RangeFloat(float minInclusive, float maxInclusive) override;
  int intDraws = 0, floatDraws = 0, misses = 0;

 private:
  std::deque<int> ints_;
  std::deque<float> floats_;
};

namespace Random {
// The game-wide source; a SeededRandom(1) until one is set. The caller keeps ownership.
RandomSource& Source();
void SetSource(RandomSource* source);
void Seed(std::uint64_t seed);  // replaces the default source's state
inline int Range(int minInclusive, int maxExclusive) { return Source().RangeInt(minInclusive, maxExclusive); }
inline float Range(float minInclusive, float maxInclusive) { return Source().RangeFloat(minInclusive, maxInclusive); }
inline float value() { return Source().RangeFloat(0.0f, 1.0f); }
}  // namespace Random

}  // namespace tv
