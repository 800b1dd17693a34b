#pragma once
// The stage of the battle scene: the director with its map, the hero with its joystick, the
// pets, the head-up display and the stage's banners and event windows.
#include "engine/core/GameObject.h"

class MapLoader;

namespace battle_layer {

// Lays the stage out; the canvas takes the HUD and the windows. Needs the camera (CamFollow)
// to exist already, so that the hero's model can give it its follow point; `maps` is the
// map loader the director refreshes at every stage start (none in tests that need no map).
void BuildStage(tv::GameObject* canvas, MapLoader* maps);

}  // namespace battle_layer
