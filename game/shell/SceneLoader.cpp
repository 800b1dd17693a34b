#include "game/shell/SceneLoader.h"

#include "base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/shell/LoadingImage.h"
#include "platform/device/Device.h"

namespace {
constexpr const char* kLobbyScene = "0.Logo";
constexpr const char* kGameScene = "1.Game";
constexpr float kLoadWait = 2.0f;
}  // namespace

void SceneLoader::Awake() { current.Claim(this, "SceneLoader NotSingle"); }

void SceneLoader::OnLoadLobbyScene() { tv::SceneManager::LoadScene(kLobbyScene); }

void SceneLoader::OnLoadScene(const std::string& scenename) { tv::SceneManager::LoadScene(scenename); }

bool SceneLoader::BeginLoad(const std::string& target) {
  // The time scale is reset even when the call is then ignored, so a load asked for during a
  // slow-motion sequence never waits in slow motion.
  tv::Time::SetTimeScale(1.0f);
  // Stored before the test: a later call during the wait changes what the load opens.
  scene = target;
  if (loadScene) return false;
  loadScene = true;
  return true;
}

void SceneLoader::OnPlayInGame() {
  if (!BeginLoad(kGameScene)) return;
  LoadingImage* overlay = loaing.Get();
  if (!overlay) {
    tv::SceneManager::LoadScene(kGameScene);
    return;
  }
  overlay->LoadingActive(0);
  StartCoroutine("LoadNewScene", LoadNewScene());
}

void SceneLoader::OnPlay(const std::string& _scene) {
  if (!BeginLoad(_scene)) return;
  LoadingImage* overlay = loaing.Get();
  if (!overlay) {
    // This entry has no immediate-load fallback; without an overlay nothing can show the load.
    tv::Log::Error("SceneLoader: no loading overlay, scene not loaded: " + _scene);
    return;
  }
  overlay->LoadingActive(0);
  StartCoroutine("LoadNewScene", LoadNewScene());
}

void SceneLoader::OnReconnect() {
  if (Endreconnect) return;
  OnPlay(kGameScene);
  Endreconnect = true;
}

void SceneLoader::OnReconnectBtn() {
  if (Endreconnect) return;
  OnPlay(kGameScene);
  if (LoadingImage* overlay = loaing.Get()) overlay->SetMainText("");
  Endreconnect = true;
}

void SceneLoader::Quit() { tv::Device::Quit(); }

tv::Routine SceneLoader::LoadNewScene() {
  if (LoadingImage* overlay = loaing.Get()) overlay->SetLoadingSlider(0.0f);
  co_await tv::WaitForSeconds{kLoadWait};
  const auto load = tv::SceneManager::LoadSceneAsync(scene);
  while (!load->isDone()) {
    if (LoadingImage* overlay = loaing.Get()) overlay->SetLoadingSlider(load->progress());
    co_await tv::NextFrame{};
  }
}
