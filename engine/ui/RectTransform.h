#pragma once
// The screen rectangle of a UI object. The anchored position is the object's local position in
// its parent's rectangle (x and y of the transform, so moving one moves the other); the size is
// the rectangle's width and height. Rectangles are centred on their position.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"

namespace tv {

class RectTransform : public Component {
 public:
  RectTransform() = default;
  explicit RectTransform(Vector2 size) : sizeDelta(size) {}

  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const {
    const Vector3 p = transform().localPosition;
    return {p.x, p.y};
  }
  void SetAnchoredPosition(Vector2 position) {
    Vector3& p = transform().localPosition;
    p.x = position.x;
    p.y = position.y;
  }
  float width() const { return sizeDelta.x; }
  float height() const { return sizeDelta.y; }
};

}  // namespace tv
