#pragma once
// The scene switcher of a scene: "0.Logo" at once, "1.Game" (or another scene) behind the
// loading overlay with a 2-second wait and a background load whose progress is shown each frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

class LoadingImage;

class SceneLoader : public tv::Component {
 public:
  static inline tv::Current<SceneLoader> current;

  // Set once a load of the target scene has begun; a fresh scene brings a fresh loader.
  bool loadScene = false;
  std::string scene;
  tv::Handle<LoadingImage> loaing;  // the scene's overlay; may be absent
  bool Endreconnect = false;

  void Awake() override;

  void OnLoadLobbyScene();
  void OnLoadScene(const std::string& scenename);
  void OnPlayInGame();
  void OnPlay(const std::string& _scene);
  void OnReconnect();
  void OnReconnectBtn();
  void Quit();

  tv::Routine LoadNewScene();

 private:
  // Steps shared by OnPlayInGame and OnPlay: true when this call begins the load.
  bool BeginLoad(const std::string& target);
};
