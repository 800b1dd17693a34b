/*
 * Fills the boot scene with two root objects, one for the scene loader and one for the options.
 */
#include "engine/core/GameObject.h"
#include "game/scenes/GameScenesInternal.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneLoader.h"

void BuildBootScene() {
  tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  tv::GameObject::Create("OptionManager")->AddComponent<OptionManager>();
}
