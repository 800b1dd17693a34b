#include "engine/ui/TouchHit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tv::TouchHit {
namespace {

int Depth(const GameObject* o) {
  int depth = 0;
  for (; o->parent(); o = o->parent()) ++depth;
  return depth;
}

// Siblings in draw order: by place among their parent's children, roots by when they were made.
bool LaterSibling(const GameObject& a, const GameObject& b) {
  const GameObject* parent = a.parent();
  if (!parent) return a.creationIndex() > b.creationIndex();
  const std::vector<GameObject*>& children = parent->children();
  return std::find(children.begin(), children.end(), &a) > std::find(children.begin(), children.end(), &b);
}

}  // namespace

Vector2 PressPoint(const GameObject& object) {
  const Vector3 p = object.transform().position();
  return {p.x, p.y};
}

bool Covers(const Image& image, Vector2 point) {
  const GameObject& object = image.gameObject();
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return false;
  const Vector2 centre = PressPoint(object);
  const Vector3 scale = object.transform().lossyScale();
  const float halfWidth = std::fabs(rect->sizeDelta.x * scale.x) * 0.5f;
  const float halfHeight = std::fabs(rect->sizeDelta.y * scale.y) * 0.5f;
  return std::fabs(point.x - centre.x) <= halfWidth && std::fabs(point.y - centre.y) <= halfHeight;
}

bool DrawnOver(const GameObject& a, const GameObject& b) {
  // Bring both to one depth; an object drawn over its ancestor is met on the way up.
  const GameObject* x = &a;
  const GameObject* y = &b;
  int dx = Depth(x), dy = Depth(y);
  for (; dx > dy; --dx) {
    x = x->parent();
    if (x == y) return true;
  }
  for (; dy > dx; --dy) {
    y = y->parent();
    if (y == x) return false;
  }
  if (x == y) return false;
  // Then up to the siblings whose order decides.
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  return LaterSibling(*x, *y);
}

const Image* PressTakenBy(const GameObject& target) {
  const Vector2 point = PressPoint(target);
  // Only the shown images are visited, and most take no touches: the test is a flag read.
  for (void* shown : ShownComponentsOfType<Image>()) {
    const Image* image = static_cast<const Image*>(shown);
    if (!image->raycastTarget || !image->isActiveAndEnabled()) continue;
    const GameObject& object = image->gameObject();
    if (&object == &target || !Covers(*image, point)) continue;
    if (DrawnOver(object, target)) return image;
  }
  return nullptr;
}

}  // namespace tv::TouchHit
