#pragma once
// The battle scene's view of the stage: the camera rig, the map loader with its sky, light and
// cover, obstacle fading, the skill objects' manager, and the touch burst; and the content they
// use (map files, damage-number and hit-point bar templates, skill-object templates).
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

class CamFollow;
class MapLoader;
class SkillManager;
class SkillPadGroup;

struct StageViewParts {
  CamFollow* rig = nullptr;
  tv::Camera* camera = nullptr;
  MapLoader* maps = nullptr;
  SkillManager* skills = nullptr;
  SkillPadGroup* pad = nullptr;
};

namespace stage_view {

// Once per process, with the other content of the scenes.
void RegisterContent();
// The rig and the world-side parts; `canvas` gets the map cover and the touch burst.
StageViewParts BuildStageView(tv::GameObject* canvas);
// The skill pad on the stage screen (four slots and the auto button), with its place over the
// skill screen for change mode.
SkillPadGroup* BuildSkillPad(tv::GameObject* canvas);
// Once the hero exists: the rig follows a point on the hero.
void FollowHero(CamFollow* rig);

}  // namespace stage_view
