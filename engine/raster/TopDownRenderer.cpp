/*
 * Paints a map of the scene from straight above, with world x to the right and world z up. The
 * camera's view is projected onto the ground at height 0, FrameFor picks a centre and scale that
 * hold this footprint and the camera, and Canvas converts between world and pixel coordinates
 * under that frame. Later paint covers earlier, so RenderTopDown goes from ground and grid to the
 * view's outline, the objects and last the camera.
 */
#include "engine/raster/TopDownRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace tv {
namespace {

// Beyond this a view that never meets the ground (a camera looking at the horizon) is cut.
constexpr float kMaxReach = 60.0f;
// The shorter side of the image covers at least this much ground, however small the footprint is.
constexpr float kMinSpanMetres = 10.0f;
constexpr float kMargin = 1.15f;

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kGround{74, 92, 60};
constexpr Rgb kGroundGrid{84, 104, 68};
constexpr Rgb kView{100, 122, 84};
constexpr Rgb kViewGrid{112, 136, 94};
constexpr Rgb kViewEdge{235, 210, 60};
constexpr Rgb kCameraMark{255, 255, 255};

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
Rgb ToRgb(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b)}; }
Rgb Darker(Rgb c) {
  return {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2), static_cast<std::uint8_t>(c.b / 2)};
}

struct Ground {
  float x, z;
};

// Where the ray from `origin` along `dir` meets the ground, cut at `reach`.
Ground GroundPoint(Vector3 origin, Vector3 dir, float reach) {
  float t = reach;
  // From height 10 with dir.y -0.5 the ground is 20 along the ray. Level and rising rays never get
  // there and keep the full reach; the small threshold also avoids dividing by nearly zero.
  if (dir.y < -1e-4f) t = std::min(reach, -origin.y / dir.y);
  if (t < 0.0f) t = 0.0f;  // a camera below the ground sees it from where it stands
  const Vector3 p = origin + dir * t;
  return {p.x, p.z};
}

// The ground under the four corners of the camera's view: bottom-left, bottom-right, top-right,
// top-left.
std::array<Ground, 4> Footprint(const Camera& camera, float aspect) {
  const Transform& t = camera.transform();
  const Vector3 origin = t.position();
  const Quaternion rotation = t.rotation();
  // The field of view is the vertical angle in degrees, so its half gives the half height of a
  // view plane one unit ahead: 60 degrees gives about 0.577.
  const float halfH = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float halfW = halfH * aspect;
  // A far plane of zero or less falls back to kMaxReach, and a farther one is cut to it.
  const float reach = std::min(camera.farClipPlane > 0.0f ? camera.farClipPlane : kMaxReach, kMaxReach);
  const std::array<Vector3, 4> local = {Vector3{-halfW, -halfH, 1.0f}, Vector3{halfW, -halfH, 1.0f},
                                        Vector3{halfW, halfH, 1.0f}, Vector3{-halfW, halfH, 1.0f}};
  std::array<Ground, 4> out{};
  for (size_t i = 0; i < local.size(); ++i) out[i] = GroundPoint(origin, (rotation * local[i]).normalized(), reach);
  return out;
}

bool InsidePolygon(const std::array<Ground, 4>& poly, float x, float z) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Ground a = poly[i], b = poly[j];
    // Even-odd rule: each edge crossed on one side of the point flips the answer. The z test comes
    // first because it skips edges of constant z, which would divide by zero.
    if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) inside = !inside;
  }
  return inside;
}

bool OnGrid(float v, float cell, float halfPixel) {
  // Distance to the nearest grid line: with cell 5, 9.98 rounds to the line at 10 and is 0.02
  // away.
  const float d = std::fabs(v - std::round(v / cell) * cell);
  return d < halfPixel;
}

// Holds references to the image and the frame, so both must outlive it.
class Canvas {
 public:
  Canvas(RgbImage& image, const TopDownFrame& frame) : image_(image), frame_(frame) {}

  float PixelX(float worldX) const { return (worldX - frame_.center.x) / frame_.metresPerPixel + image_.width * 0.5f; }
  // Rows count downwards while world z grows upwards, hence the subtraction.
  float PixelY(float worldZ) const { return image_.height * 0.5f - (worldZ - frame_.center.z) / frame_.metresPerPixel; }
  // Inverse of PixelX, taken at the pixel's centre: in an image 100 wide at 0.1 metres per pixel,
  // column 50 lies 0.05 right of the frame's centre.
  float WorldX(int px) const { return (static_cast<float>(px) + 0.5f - image_.width * 0.5f) * frame_.metresPerPixel + frame_.center.x; }
  float WorldZ(int py) const { return (image_.height * 0.5f - static_cast<float>(py) - 0.5f) * frame_.metresPerPixel + frame_.center.z; }

  void Put(int x, int y, Rgb c) { image_.Set(x, y, c.r, c.g, c.b); }

  void Line(float x0, float y0, float x1, float y1, Rgb c) {
    // One step per pixel along the longer axis leaves no gaps; the minimum of 1 keeps a line of no
    // length from dividing by zero.
    const float steps = std::max({std::fabs(x1 - x0), std::fabs(y1 - y0), 1.0f});
    for (int i = 0; i <= static_cast<int>(steps); ++i) {
      const float t = static_cast<float>(i) / steps;
      Put(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
    }
  }

  enum class Shape { Circle, Diamond, Square };
  static bool InShape(Shape s, float dx, float dy, float r) {
    switch (s) {
      case Shape::Circle: return dx * dx + dy * dy <= r * r;
      case Shape::Diamond: return std::fabs(dx) + std::fabs(dy) <= r;
      case Shape::Square: return std::max(std::fabs(dx), std::fabs(dy)) <= r;
    }
    return false;
  }
  // Filled, with a one-pixel darker rim.
  void Fill(Shape s, float cx, float cy, float r, Rgb fill) {
    const Rgb rim = Darker(fill);
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    // Clipped to the image before looping, so the parts of a large shape outside it cost nothing.
    for (int y = std::max(y0, 0); y <= std::min(y1, image_.height - 1); ++y) {
      for (int x = std::max(x0, 0); x <= std::min(x1, image_.width - 1); ++x) {
        const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
        if (!InShape(s, dx, dy, r)) continue;
        // Inside r but outside r - 1 is rim. The circle test squares its radius, so r must be at
        // least 1; the calls here pass 3 or more.
        Put(x, y, InShape(s, dx, dy, r - 1.0f) ? fill : rim);
      }
    }
  }

 private:
  RgbImage& image_;
  const TopDownFrame& frame_;
};

// A model's parts are usually untagged children of the tagged fighter: they are drawn as the
// fighter, so that a hero's or a monster's body reads as what it belongs to.
const std::string& DrawnTag(const GameObject& o) {
  // Starts at the object itself, so its own tag wins over a parent's, and the nearest tagged
  // ancestor over farther ones.
  for (const GameObject* p = &o; p; p = p->parent())
    if (!p->CompareTag("Untagged")) return p->tag();
  return o.tag();
}

Canvas::Shape ShapeOf(std::string_view tag) {
  if (tag == "Player") return Canvas::Shape::Circle;
  if (tag == "Enemy") return Canvas::Shape::Diamond;
  return Canvas::Shape::Square;
}

Color FromHue(float hue) {
  // HSV with saturation 0.65 and value 0.95.
  const float s = 0.65f, v = 0.95f;
  const float h = hue * 6.0f;
  // The hue circle is split into six sectors, with f the position within one. Hue 0.5 gives sector
  // 3 and f 0, hence the cyan (0.33, 0.95, 0.95).
  const int sector = static_cast<int>(h) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
  }
}

std::vector<GameObject*> DrawnObjects() {
  std::vector<GameObject*> objects;
  std::unordered_set<const GameObject*> seen;
  for (Renderer* r : FindObjectsOfType<Renderer>()) {
    GameObject* o = &r->gameObject();
    // An object with several renderers is drawn once. Testing enabled first keeps a disabled
    // renderer from marking the object as seen and hiding an enabled one.
    if (r->enabled() && seen.insert(o).second) objects.push_back(o);
  }
  // Lowest first, so higher objects cover those beneath them; equal heights keep the order in
  // which they were found.
  std::stable_sort(objects.begin(), objects.end(), [](const GameObject* a, const GameObject* b) {
    return a->transform().position().y < b->transform().position().y;
  });
  return objects;
}

}  // namespace

Color TagColor(std::string_view tag) {
  if (tag == "Player") return {0.25f, 0.55f, 1.0f};
  if (tag == "Enemy") return {0.9f, 0.2f, 0.2f};
  if (tag == "Die") return {0.45f, 0.45f, 0.45f};
  if (tag == "Untagged") return {0.92f, 0.92f, 0.88f};
  std::uint32_t hash = 2166136261u;  // FNV-1a: the same colour for a tag on every run
  for (char c : tag) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  // The remainder stays below 3600, so the hue stays below 1; a remainder of 1800 gives hue 0.5.
  return FromHue(static_cast<float>(hash % 3600u) / 3600.0f);
}

TopDownFrame FrameFor(const Camera& camera, int width, int height) {
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  const auto footprint = Footprint(camera, aspect);
  const Vector3 eye = camera.transform().position();
  // Starting from the eye keeps the camera's own mark in the picture even when its footprint lies
  // far ahead.
  float minX = eye.x, maxX = eye.x, minZ = eye.z, maxZ = eye.z;
  for (const Ground& g : footprint) {
    minX = std::min(minX, g.x);
    maxX = std::max(maxX, g.x);
    minZ = std::min(minZ, g.z);
    maxZ = std::max(maxZ, g.z);
  }
  TopDownFrame frame;
  frame.center = {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f};
  const float w = static_cast<float>(std::max(width, 1)), h = static_cast<float>(std::max(height, 1));
  // The tighter direction sets the scale: 40 by 20 metres on 200 by 100 pixels needs 0.2 metres
  // per pixel, 0.23 with the margin.
  const float fit = std::max((maxX - minX) / w, (maxZ - minZ) / h) * kMargin;
  frame.metresPerPixel = std::max(fit, kMinSpanMetres / std::min(w, h));
  return frame;
}

RgbImage RenderTopDown(const Camera& camera, int width, int height) {
  if (width < 1 || height < 1) return {};
  RgbImage image(width, height);
  const TopDownFrame frame = FrameFor(camera, width, height);
  Canvas canvas(image, frame);
  // Uses the same aspect as FrameFor, so the outline drawn is the one the frame was fitted to.
  const auto footprint = Footprint(camera, static_cast<float>(width) / static_cast<float>(height));

  const float mpp = frame.metresPerPixel;
  // Grid lines spread out as the scale grows, so they stay apart: at 0.23 metres per pixel they
  // are 5 metres, about 22 pixels, apart.
  const float cell = mpp < 0.1f ? 1.0f : (mpp < 0.5f ? 5.0f : 10.0f);
  for (int y = 0; y < height; ++y) {
    const float z = canvas.WorldZ(y);
    // World z is the same along a row, so this is tested once per row.
    const bool rowOnGrid = OnGrid(z, cell, mpp * 0.5f);
    for (int x = 0; x < width; ++x) {
      const float wx = canvas.WorldX(x);
      const bool grid = rowOnGrid || OnGrid(wx, cell, mpp * 0.5f);
      const bool inView = InsidePolygon(footprint, wx, z);
      canvas.Put(x, y, inView ? (grid ? kViewGrid : kView) : (grid ? kGroundGrid : kGround));
    }
  }
  // Starting j at the last corner closes the outline.
  for (size_t i = 0, j = footprint.size() - 1; i < footprint.size(); j = i++) {
    canvas.Line(canvas.PixelX(footprint[j].x), canvas.PixelY(footprint[j].z), canvas.PixelX(footprint[i].x),
                canvas.PixelY(footprint[i].z), kViewEdge);
  }

  for (GameObject* o : DrawnObjects()) {
    const Transform& t = o->transform();
    const Vector3 p = t.position();
    const Vector3 scale = t.lossyScale();
    // Half the larger ground-plane scale, in pixels: scale 2 at 0.1 metres per pixel gives 10. The
    // minimum of 3 keeps tiny objects visible.
    const float radius = std::max(3.0f, 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z)) / mpp);
    const float cx = canvas.PixelX(p.x), cy = canvas.PixelY(p.z);
    const std::string& tag = DrawnTag(*o);
    const Rgb fill = ToRgb(TagColor(tag));
    canvas.Fill(ShapeOf(tag), cx, cy, radius, fill);
    const Vector3 f = t.forward();
    const float flat = std::sqrt(f.x * f.x + f.z * f.z);
    // Heading line from centre to rim. An object facing straight up or down has no heading on the
    // ground, and dividing by flat would fail.
    if (flat > 1e-4f) canvas.Line(cx, cy, cx + f.x / flat * radius, cy - f.z / flat * radius, Darker(fill));
  }

  const Vector3 eye = camera.transform().position();
  const float ex = canvas.PixelX(eye.x), ey = canvas.PixelY(eye.z);
  // Where the middle of the view meets the ground; a level camera gets a line of kMaxReach.
  const Ground look = GroundPoint(eye, camera.transform().forward(), kMaxReach);
  canvas.Line(ex, ey, canvas.PixelX(look.x), canvas.PixelY(look.z), kCameraMark);
  canvas.Fill(Canvas::Shape::Circle, ex, ey, 4.0f, kCameraMark);
  return image;
}

}  // namespace tv
