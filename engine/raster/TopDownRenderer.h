#pragma once
// A small software renderer for builds without a window: it draws what a camera looks at as a
// map seen from straight above, so that a screenshot is a real picture a person can read.
//
//   - the ground around the camera's view, with a one-metre grid (five metres when zoomed out);
//   - the camera's view on the ground (the four corner rays of its frustum, cut at the far
//     plane), lighter than the rest, outlined, with the camera itself as a white marker;
//   - every shown object that carries a Renderer, as a shape in its tag's colour: a circle for
//     "Player", a diamond for "Enemy", a square for everything else, sized by its scale, with a
//     dark stroke toward its forward axis. Higher objects are drawn over lower ones. An
//     untagged object is drawn with the tag of its nearest tagged parent (a model's body as
//     its fighter).
//
// North (+z) is up and east (+x) to the right.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "platform/image/Png.h"

namespace tv {

class Camera;

struct TopDownFrame {
  Vector3 center;             // the ground point in the middle of the picture
  float metresPerPixel = 0;   // the same along both axes
};

// The part of the ground the picture shows for `camera` at width x height pixels.
TopDownFrame FrameFor(const Camera& camera, int width, int height);
// The picture; an empty image when either size is below 1.
RgbImage RenderTopDown(const Camera& camera, int width, int height);
// The colour objects of `tag` are drawn in: fixed for the common tags, otherwise a stable
// colour of the tag's name.
Color TagColor(std::string_view tag);

}  // namespace tv
