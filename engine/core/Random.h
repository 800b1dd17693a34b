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
// answers the lower bound and counts the miss. A scripted value outside the asked range is a
// broken script (a real source could never answer it, and clamping it would hide a wrong bound):
// it goes to the bad-script handler and the nearest value in range is answered instead.
class ScriptedRandom final : public RandomSource {
 public:
  // Told what went wrong; by default it prints that and aborts. Test mains make it a failure of
  // the running test.
  using BadScriptHandler = void (*)(const char* message);
  static void SetBadScriptHandler(BadScriptHandler handler);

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
