#pragma once
// The battle scene's view of the stage: the camera rig, the map loader with its sky, light and
// cover, obstacle fading, the skill objects' manager, and the touch burst; and the content they
// use (map files, damage-number and hit-point bar templates, skill-object templates).
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

class CamFollow;
class MapLoader;
class SkillManager;

struct StageViewParts {
  CamFollow* rig = nullptr;
  tv::Camera* camera = nullptr;
  MapLoader* maps = nullptr;
  SkillManager* skills = nullptr;
};

namespace stage_view {

// Once per process, with the other content of the scenes.
void RegisterContent();
// The rig and the world-side parts; `canvas` gets the map cover and the touch burst.
StageViewParts BuildStageView(tv::GameObject* canvas);

}  // namespace stage_view
