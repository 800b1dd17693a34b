/*
 * Turns drag events into a stick value. OnDrag only stores the value; the BeginFrame system set up
 * through Awake reports it for each dragged, enabled stick, so a stick held still keeps reporting.
 * Ending the drag, disabling the stick or beginning anew goes through Release.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LiveList.h"
#include "engine/core/Runtime.h"

namespace tv {

namespace {
LiveList<Joystick>& Sticks() {
  static LiveList<Joystick> sticks;
  return sticks;
}
}  // namespace

void Joystick::Awake() {
  Sticks().Add(*this, [] {
    Runtime::Current().AddSystem(FramePhase::BeginFrame, "ui-joystick", [] {
      Sticks().ForEach([](Joystick& stick) {
        if (stick.dragging_ && stick.isActiveAndEnabled()) stick.onValueChanged.Invoke(stick.value_);
      });
    });
  });
}

Vector2 Joystick::ValueFor(Vector2 offset) const {
  // Written as a negation so that a NaN radius is refused as well as zero and negative ones.
  if (!(radius > 0.0f) || std::isnan(offset.x) || std::isnan(offset.y)) return Vector2::zero();
  const Vector2 v = offset / radius;
  const float length = v.magnitude();
  if (length <= 0.0f) return Vector2::zero();
  // The cap at 0.99 keeps the divisor 1 - dz above zero. With radius 100 and deadZone 0.2, an
  // offset of (60, 0) has length 0.6 and yields (0.6 - 0.2) / 0.8 = 0.5.
  const float dz = std::clamp(deadZone, 0.0f, 0.99f);
  if (length <= dz) return Vector2::zero();
  const float scaled = std::min(1.0f, (length - dz) / (1.0f - dz));
  return v / length * scaled;
}

void Joystick::OnBeginDrag(const PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  if (dragging_) Release();
  dragging_ = true;
  origin_ = data.position;
  value_ = Vector2::zero();
  onDragBegin.Invoke();
}

void Joystick::OnDrag(const PointerEventData& data) {
  if (!dragging_) return;
  value_ = ValueFor(data.position - origin_);
}

void Joystick::OnEndDrag(const PointerEventData& /*data*/) {
  if (dragging_) Release();
}

void Joystick::OnDisable() {
  if (dragging_) Release();
}

void Joystick::Release() {
  // Reset before the events, so handlers that read the stick find it at rest.
  dragging_ = false;
  value_ = Vector2::zero();
  onValueChanged.Invoke(Vector2::zero());
  onDragEnd.Invoke();
}

}  // namespace tv
