/*
 * Rotates the stick's vector by the camera's heading; rotation keeps its length, so a half-pushed
 * stick gives a half-length direction.
 */
#include "game/battle/JoystickToEvents.h"

#include "engine/math/Quaternion.h"

namespace JoystickToEvents {

void Do(const tv::GameObject* camera, tv::Vector2 JoyDir, tv::Vector3& MoveDir) {
  tv::Quaternion q = tv::Quaternion::identity();
  if (camera) {
    const tv::Vector3 forward = camera->transform().forward();
    const tv::Vector3 flat{forward.x, 0.0f, forward.z};
    // A camera looking straight down has no heading, and the world axes stay in force.
    if (flat.sqrMagnitude() > 0.0f) q = tv::Quaternion::FromToRotation(tv::Vector3::forward(), flat);
  }
  MoveDir = q * tv::Vector3{JoyDir.x, 0.0f, JoyDir.y};
}

}  // namespace JoystickToEvents
