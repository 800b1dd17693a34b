/*
 * Scene builders go into the shared registry by name, while load requests and the background frame
 * count are forwarded to the current runtime.
 */
#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace tv {
// The registry itself lives in Runtime.cpp next to the switch that reads it.
std::unordered_map<std::string, SceneBuilder>& SceneRegistry();

namespace SceneManager {
// Registering a name again replaces its earlier builder.
void Register(std::string name, SceneBuilder builder) { SceneRegistry()[std::move(name)] = std::move(builder); }
bool Has(std::string_view name) { return SceneRegistry().contains(std::string(name)); }
void LoadScene(std::string_view name) { Runtime::Current().LoadScene(std::string(name)); }
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name) {
  return Runtime::Current().LoadSceneAsync(std::string(name));
}
const std::string& ActiveSceneName() {
  // The result is a reference, so the empty name needs static storage to outlive the call.
  static const std::string none;
  auto* r = Runtime::TryCurrent();
  return r ? r->activeScene() : none;
}
void SetBackgroundLoadFrames(int frames) { Runtime::Current().backgroundLoadFrames = frames; }
}  // namespace SceneManager

}  // namespace tv
