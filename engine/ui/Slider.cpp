/*
 * Sends value changes through Store, which clamps, rounds, compares and notifies, so direct sets
 * and range changes follow the same steps.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace tv {

float Slider::Clamped(float v) const {
  // A range set up backwards still bounds the value between its two ends.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::Store(float v, bool notify) {
  if (std::isnan(v)) return;
  const float next = Clamped(v);
  if (next == value_) return;
  value_ = next;
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0.0f;
  // Works for a reversed range too: from 10 to 0, the value 8 gives (8 - 10) / (0 - 10) = 0.2.
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetMinValue(float v) {
  if (std::isnan(v)) return;
  min_ = v;
  Store(value_, true);
}

void Slider::SetMaxValue(float v) {
  if (std::isnan(v)) return;
  max_ = v;
  // Storing the current value again pulls it into the new range: 8 becomes 5 under a new maximum
  // of 5, with an event.
  Store(value_, true);
}

void Slider::SetValue(float v) { Store(v, true); }
void Slider::SetValueWithoutNotify(float v) { Store(v, false); }
void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

}  // namespace tv
