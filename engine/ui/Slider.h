#pragma once
// A bar with a value between a minimum and a maximum (0..1 unless set). The value is always
// kept inside the range, also when the range changes; onValueChanged is sent whenever the
// stored value actually changes.
#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace tv {

class Slider : public Selectable {
 public:
  Event<float> onValueChanged;
  // Values are rounded to whole numbers when set.
  bool wholeNumbers = false;

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  float value() const { return value_; }
  // Where the value lies in the range, 0..1 (0 for an empty range).
  float normalizedValue() const;

  void SetMinValue(float v);
  void SetMaxValue(float v);
  // Clamped into the range; a value that is not a number is ignored.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  void SetNormalizedValue(float t);

 private:
  void Store(float v, bool notify);
  float Clamped(float v) const;
  float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
};

}  // namespace tv
