#pragma once
// Where a press on a control lands, as a touch on the screen would. A thumb aims at the middle
// of what it presses: the press lands at the centre of the control's rectangle, on whatever is
// drawn on top there. The UI is drawn depth first in sibling order: an object over its parent,
// a later sibling (with everything under it) over an earlier one, a later root over an earlier
// one. Only an image that takes touches (`raycastTarget`), shown and enabled, with a rectangle
// that holds the press point, drawn over the control, takes a press in the control's place;
// every other picture lets presses through. The control's own object is the control itself:
// an image on it never stands in its way.
#include "engine/math/Vector2.h"

namespace tv {

class GameObject;
class Image;

namespace TouchHit {

// The centre of `object`'s rectangle on the canvas (its object's position where it has none).
Vector2 PressPoint(const GameObject& object);
// Whether `image`'s rectangle, on the canvas, holds `point` (edges included). An image whose
// object has no rectangle covers nothing.
bool Covers(const Image& image, Vector2 point);
// Whether `a` is drawn after (over) `b`; false for the same object.
bool DrawnOver(const GameObject& a, const GameObject& b);
// The image that takes a press aimed at `target` in its place; nullptr when the press lands on it.
const Image* PressTakenBy(const GameObject& target);

}  // namespace TouchHit

}  // namespace tv
