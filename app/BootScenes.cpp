#include "app/BootScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace tolvarin {

void RegisterBootScenes() {
  tv::SceneManager::Register("Boot", [] { tv::GameObject::Create("Boot"); });
}

std::string FirstSceneName() { return "Boot"; }

std::string GameStatusLine() { return "scene " + tv::SceneManager::ActiveSceneName(); }

}  // namespace tolvarin
