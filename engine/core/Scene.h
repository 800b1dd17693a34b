#pragma once
// Scenes are builder functions registered by name. A switch asked for during a frame takes
// effect at the end of that frame: the old scene's objects are destroyed (objects kept with
// DontDestroyOnLoad stay), then the builder makes the new scene's objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

using SceneBuilder = std::function<void()>;

// A background scene load. Progress climbs to 0.9 while loading, and to 1 once the switch is
// done; with allowSceneActivation false the load holds at 0.9.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Runtime;
  std::string scene_;
  float progress_ = 0.0f;
  int framesLoaded_ = 0;
  bool done_ = false;
  bool switchQueued_ = false;
};

namespace SceneManager {
// Builders live for the whole process, shared by every runtime.
void Register(std::string name, SceneBuilder builder);
bool Has(std::string_view name);
void LoadScene(std::string_view name);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
// The active scene's name ("" before the first load).
const std::string& ActiveSceneName();
// Frames a background load takes to reach 0.9 (default 8).
void SetBackgroundLoadFrames(int frames);
}  // namespace SceneManager

}  // namespace tv
