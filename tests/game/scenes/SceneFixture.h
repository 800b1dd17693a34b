#pragma once
// The built scenes as a player meets them: a fresh store in English, the scenes opened by name,
// controls found by their path under the canvas and pressed through the input, the shop's shown
// tab, and the local sign-in's account. The sign-in and the settings are put back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "game/scenes/GameScenes.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "platform/settings/Settings.h"

namespace scenetest {

class SceneFixture : public ::testing::Test {
 public:
  SceneFixture() : settings_(tv::CurrentSettings()) {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    tv::services::SignIn().SignOut();
    RegisterGameScenes();
  }
  ~SceneFixture() override {
    tv::services::SignIn().SignOut();
    tv::SetCurrentSettings(settings_);
    tv::Device::ClearSystemLanguageOverride();
  }

  void Open(const char* scene) {
    tv::SceneManager::LoadScene(scene);
    runtime.Step();
  }
  static tv::GameObject* Find(const std::string& path) {
    for (auto* c : tv::AllComponents())
      if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) return c->gameObject().Find(path);
    return nullptr;
  }
  static bool Shown(const std::string& path) {
    tv::GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // Presses the button at `path`, which must be shown and pressable, and lets a frame pass.
  void Press(const std::string& path) {
    tv::GameObject* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    tv::Button* button = o->GetComponent<tv::Button>();
    ASSERT_NE(button, nullptr) << path;
    ASSERT_TRUE(o->activeInHierarchy() && button->IsInteractable()) << path;
    tv::Input::Click(*button);
    runtime.Step();
  }
  // The shop's shown page: 0 boxes, 1 packs and passes, 2 gems; -1 while the shop is closed.
  static int ShopTab() {
    if (!Shown("Window3")) return -1;
    const char* pages[] = {"BoxPage", "PackPage", "GemPage"};
    int shown = -1;
    for (int i = 0; i < 3; ++i) {
      const bool page = Shown(std::string("Window3/ShopWindow/WindowToggle/") + pages[i]);
      EXPECT_EQ(Shown("Window3/ShopWindow/TapToggle/TabMark" + std::to_string(i)), page) << "the tab strip follows its page";
      if (page) shown = shown == -1 ? i : 99;
    }
    return shown;
  }
  void SignInAs(const std::string& email) {
    tv::Settings s = tv::CurrentSettings();
    s.signinEmail = email;
    tv::SetCurrentSettings(s);
  }

  tv::Runtime runtime;

 private:
  tv::Settings settings_;
};

}  // namespace scenetest
