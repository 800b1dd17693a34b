/*
 * Converts points between world space and the one display size that all cameras share. The screen
 * methods only scale by the pixel size, so the projection itself lives in the two viewport
 * methods; a change to one needs the matching change in the other.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace tv {

namespace {
int displayWidth = 1280, displayHeight = 720;
}  // namespace

int Display::width() { return displayWidth; }
int Display::height() { return displayHeight; }
void Display::SetSize(int width, int height) {
  // A refused size changes neither dimension. aspect() and ScreenToWorldPoint divide by them, so
  // zero must not get in.
  if (width < 1 || height < 1) return;
  displayWidth = width;
  displayHeight = height;
}

Camera* Camera::main() {
  for (GameObject* o : FindGameObjectsWithTag("MainCamera"))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  // A point in the camera's own plane has no projection; keep it just in front.
  const float depth = std::fabs(local.z) < 1e-6f ? (local.z < 0.0f ? -1e-6f : 1e-6f) : local.z;
  // Half the view's height at distance 1. With a 60 degree field of view it is about 0.577, so a
  // point 10 ahead and 5.77 up gets ndcY 1 and viewport y 1, the top edge.
  const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float ndcY = local.y / (depth * halfHeight);
  const float ndcX = local.x / (depth * halfHeight * aspect());
  // z is the depth before the clamp; it is negative behind the camera, where x and y come out
  // mirrored.
  return {(ndcX + 1.0f) * 0.5f, (ndcY + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  const float ndcX = viewport.x * 2.0f - 1.0f, ndcY = viewport.y * 2.0f - 1.0f;
  const Vector3 local{ndcX * viewport.z * halfHeight * aspect(), ndcY * viewport.z * halfHeight, viewport.z};
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z});
}

}  // namespace tv
