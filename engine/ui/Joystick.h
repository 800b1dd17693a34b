#pragma once
// The on-screen stick. While it is dragged it reports its value every frame (at the start of
// the frame, before any Update): the offset of the pointer from where the drag began, divided
// by `radius`, with a dead zone, never longer than 1. When the drag ends (or the stick is
// hidden mid-drag) it springs back: it reports the zero vector once, then sends onDragEnd.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Drag.h"
#include "engine/ui/Event.h"

namespace tv {

class Joystick : public Component, public DragReceiver {
 public:
  Event<Vector2> onValueChanged;
  Event<> onDragBegin;
  Event<> onDragEnd;

  float radius = 100.0f;  // pixels of pointer travel for a full push
  // Pushes shorter than this fraction of the radius read as zero; longer ones are rescaled so
  // that the value still grows smoothly from 0 at the dead zone's edge to 1 at the rim.
  float deadZone = 0.0f;

  Vector2 value() const { return value_; }
  bool isDragging() const { return dragging_; }

  void Awake() override;
  void OnDisable() override;
  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;

  // The value for a pointer offset (pixels) under this stick's radius and dead zone.
  Vector2 ValueFor(Vector2 offset) const;

 private:
  void Release();
  Vector2 origin_, value_;
  bool dragging_ = false;
};

}  // namespace tv
