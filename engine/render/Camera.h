#pragma once
// A perspective camera looking along its object's forward axis. Screen points are in pixels of
// the display (origin bottom-left) with z the distance in front of the camera; viewport
// points are the same in 0..1. The main camera is the first enabled camera on a shown object
// tagged "MainCamera".
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace tv {

// The size of the screen the cameras draw to.
namespace Display {
int width();
int height();
void SetSize(int width, int height);  // sizes below 1 are ignored
}  // namespace Display

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};

  static Camera* main();

  int pixelWidth() const { return Display::width(); }
  int pixelHeight() const { return Display::height(); }
  float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
};

}  // namespace tv
