/*
 * Supplies random numbers either from a seeded engine or from a prepared script of values, behind
 * one global source that can be swapped. In both, integer ranges leave out the top and float
 * ranges include it. Random::Source returns the source that was set, or else a default one that
 * starts from seed 1.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tv {

int SeededRandom::RangeInt(int minInclusive, int maxExclusive) {
  // Returns before drawing, so an empty range does not advance the engine's sequence.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the - 1: a range of 0 to 3 draws 0, 1 or 2.
  std::uniform_int_distribution<long long> d(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(d(engine_));
}

float SeededRandom::RangeFloat(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 bits of randomness mapped onto [0, 1] with both ends reachable.
  const auto bits = static_cast<std::uint32_t>(engine_() >> 40);
  // The divisor is the largest 24-bit value, 16777215, so all bits set gives exactly 1, and a
  // float holds each 24-bit integer exactly.
  const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

namespace {
void AbortOnBadScript(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}
ScriptedRandom::BadScriptHandler g_badScript = &AbortOnBadScript;
}  // namespace

void ScriptedRandom::SetBadScriptHandler(BadScriptHandler handler) {
  g_badScript = handler ? handler : &AbortOnBadScript;
}

int ScriptedRandom::RangeInt(int minInclusive, int maxExclusive) {
  ++intDraws;
  if (ints_.empty()) {
    ++misses;
    return minInclusive;
  }
  const int v = ints_.front();
  // The value is used up even if it is then rejected. With 7 scripted for the range 0 to 5, top is
  // 4, and 4 is returned if the handler comes back; the default handler aborts.
  ints_.pop_front();
  const int top = maxExclusive <= minInclusive ? minInclusive : maxExclusive - 1;
  if (v < minInclusive || v > top) {
    const std::string message = "scripted int " + std::to_string(v) + " is outside the asked range [" +
                                std::to_string(minInclusive) + ", " + std::to_string(maxExclusive) + ")";
    g_badScript(message.c_str());
    return std::clamp(v, minInclusive, top);
  }
  return v;
}

float ScriptedRandom::RangeFloat(float minInclusive, float maxInclusive) {
  ++floatDraws;
  if (floats_.empty()) {
    ++misses;
    return minInclusive;
  }
  const float v = floats_.front();
  floats_.pop_front();
  const float top = maxInclusive <= minInclusive ? minInclusive : maxInclusive;
  // NaN needs its own test because both comparisons are false for it, and clamp would pass it
  // through.
  if (std::isnan(v) || v < minInclusive || v > top) {
    const std::string message = "scripted float " + std::to_string(v) + " is outside the asked range [" +
                                std::to_string(minInclusive) + ", " + std::to_string(maxInclusive) + "]";
    g_badScript(message.c_str());
    return std::isnan(v) ? minInclusive : std::clamp(v, minInclusive, top);
  }
  return v;
}

namespace Random {
namespace {
SeededRandom& DefaultSource() {
  static SeededRandom source(1);
  return source;
}
RandomSource* g_source = nullptr;
}  // namespace

RandomSource& Source() { return g_source ? *g_source : DefaultSource(); }
// Only the pointer is kept, so the source must outlive its use here; null brings back the default.
// Seed restarts the default source even while another one is set.
void SetSource(RandomSource* source) { g_source = source; }
void Seed(std::uint64_t seed) { DefaultSource() = SeededRandom(seed); }
}  // namespace Random

}  // namespace tv
