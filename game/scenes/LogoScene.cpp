#include "engine/core/GameObject.h"
#include "game/localisation/LanguageMgr.h"
#include "game/net/GoogleLogin.h"
#include "game/scenes/GameScenesInternal.h"
#include "game/scenes/SceneBuild.h"
#include "game/scenes/ShellLayer.h"
#include "game/shell/LoadingImage.h"
#include "game/shell/SceneLoader.h"
#include "game/state/PlayDataManager.h"

namespace {
constexpr int kStartGameMsg = 0;
constexpr int kReconnectMsg = 755;
constexpr int kPlayRemainsMsg = 12;  // "Previous play information remains. Continue?"
constexpr int kYesMsg = 13;

// After a failed sign-in on a device that holds the account's progress, the way back into the
// game with it: the scene loader's reconnect, beside the sign-in's own retry. It lies on the
// lock layer, which stays over the screen after a failure.
tv::GameObject* BuildReconnectToGame(tv::GameObject* lock, SceneLoader* loader) {
  tv::GameObject* group = scene_build::UiObject("ReconnectGame", lock, {0.0f, -220.0f}, {600.0f, 200.0f}, false);
  scene_build::Label("Question", group, {0.0f, 50.0f}, {560.0f, 90.0f}, kPlayRemainsMsg, 24);
  scene_build::ButtonWidget("ReconnectBtn", group, {0.0f, -50.0f}, {240.0f, 70.0f}, kYesMsg,
                            [handle = loader->handle<SceneLoader>()] {
                              if (SceneLoader* l = handle.Get()) l->OnReconnectBtn();
                            });
  return group;
}
}  // namespace

void BuildLogoScene() {
  // Every text of the scene is looked up through the language manager: it comes alive first.
  tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
  tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();

  tv::GameObject* canvas =
      scene_build::UiObject("Canvas", nullptr, {0.0f, 0.0f}, {scene_build::kCanvasWidth, scene_build::kCanvasHeight});
  scene_build::Label("Title", canvas, {0.0f, 300.0f}, {600.0f, 80.0f}, kStartGameMsg, 48);
  // The lock layer covers the screen while signing in; the status line lies above it.
  tv::GameObject* lock =
      scene_build::UiObject("GoogleLoginLock", canvas, {0.0f, 0.0f}, {scene_build::kCanvasWidth, scene_build::kCanvasHeight});
  tv::Text* status = scene_build::TextWidget("ServerMsgText", canvas, {0.0f, -400.0f}, {600.0f, 50.0f}, {}, 24);
  shell_layer::BuildLobbyMsg(canvas);

  LoadingImage* overlay = shell_layer::BuildLoadingOverlay(canvas);
  auto* loader = tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  loader->loaing = overlay->handle<LoadingImage>();

  auto* login = tv::GameObject::Create("GoogleLogin")->AddComponent<GoogleLogin>();
  login->GoogleLoginLock = lock->handle();
  login->ServerMsgText = status->handle<tv::Text>();
  login->MakeLoginClients();
  const tv::Handle<GoogleLogin> loginHandle = login->handle<GoogleLogin>();
  tv::Button* retry = scene_build::ButtonWidget("Reconnect", lock, {0.0f, -500.0f}, {300.0f, 80.0f}, kReconnectMsg,
                                                [loginHandle] {
                                                  if (GoogleLogin* l = loginHandle.Get()) l->AutoLogin();
                                                });
  retry->gameObject().SetActive(false);
  login->RetryButton = retry->gameObject().handle();
  login->ReconnectButton = BuildReconnectToGame(lock, loader)->handle();
}
