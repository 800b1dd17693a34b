#pragma once
// A small world for shell tests: a runtime at the fixed step, an empty preference store, an
// English device, and the language manager alive first, as every scene has it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageMgr.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace shelltest {

class World {
 public:
  explicit World(tv::SystemLanguage language = tv::SystemLanguage::English) {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(language);
    tv::Device::ClearQuitRequest();
    tv::Device::ClearOpenedUrls();
    tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
  }
  ~World() { tv::Device::ClearSystemLanguageOverride(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(tv::Runtime::kDefaultStep);
  }
  // Runs whole frames covering `seconds` of unscaled time.
  void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 64.0 + 0.5)); }

  tv::Runtime runtime;
};

inline tv::Text* MakeText(const std::string& name, tv::GameObject* parent = nullptr) {
  return tv::GameObject::Create(name, parent)->AddComponent<tv::Text>();
}
inline tv::Image* MakeImage(const std::string& name, tv::GameObject* parent = nullptr) {
  return tv::GameObject::Create(name, parent)->AddComponent<tv::Image>();
}

}  // namespace shelltest
