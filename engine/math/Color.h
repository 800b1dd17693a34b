/*
 * A small value type holding red, green, blue and alpha as floats, with named constants and
 * blending. Components aren't clamped on construction or scaling, so values outside 0 to 1 are
 * kept.
 */
#pragma once
#include "engine/math/Mathf.h"

namespace tv {

struct Color {
  // A default colour is opaque black, not clear.
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // The game's named colours. "grey"/"gray" and "violet"/"purple" are one colour each.
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
  static constexpr Color gray() { return grey(); }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color cyan() { return {0, 1, 1, 1}; }
  static constexpr Color magenta() { return {1, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.9215686f, 0.0156863f, 1}; }
  static constexpr Color pink() { return {1, 0, 0.86f, 1}; }
  static constexpr Color violet() { return {0.372f, 0, 1, 1}; }
  static constexpr Color purple() { return violet(); }
  static constexpr Color clear() { return {0, 0, 0, 0}; }

  // Alpha blends along with the colour, and t is held to 0..1. Halfway from black to clear is
  // black with alpha 0.5.
  static Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  // Alpha is scaled too: white times 0.5 is half-transparent grey.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  // Exact comparison per component, so a computed colour may miss a constant by rounding.
  constexpr bool operator==(const Color&) const = default;
};

}  // namespace tv
