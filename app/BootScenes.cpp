/*
 * Hands the runner's boot calls on to the game's scene code and supplies a status line when none
 * is given.
 */
#include "app/BootScenes.h"

#include "engine/core/Scene.h"
#include "game/scenes/GameScenes.h"

namespace tolvarin {

void RegisterBootScenes() { RegisterGameScenes(); }

std::string FirstSceneName() { return kBootSceneName; }

std::string GameStatusLine() {
  const std::string line = StatusLine();
  return line.empty() ? "scene " + tv::SceneManager::ActiveSceneName() : line;
}

}  // namespace tolvarin
