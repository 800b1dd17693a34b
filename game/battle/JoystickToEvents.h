#pragma once
// Turns the on-screen stick's value into a walking direction on the ground, relative to the
// view: up walks away from the camera, right to the camera's right.
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace JoystickToEvents {
// `camera` may be absent: the world axes are used then.
void Do(const tv::GameObject* camera, tv::Vector2 JoyDir, tv::Vector3& MoveDir);
}  // namespace JoystickToEvents
