#pragma once
// A small world for the progression screens: an English device, an empty store, the player-state
// and game-data managers, the toasts, and the screens laid out as the game scene lays them out,
// inside a hidden window that a test opens and closes.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/ShellTemplates.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/TopUI.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/settings/Settings.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace metatest {

class MetaWorld : public ::testing::Test {
 protected:
  MetaWorld() {
    tv::SetCurrentSettings(tv::Settings::Defaults());
    RegisterShellTemplates();
    data = tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    data->BaseSetting();
    tv::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    toasts = tv::GameObject::Create("SystemMsgMgr")->AddComponent<SystemMsgMgr>();
    window = tv::GameObject::Create("Window");
    window->SetActive(false);
  }

  // Stored values set directly, with every checksum sum brought in line afterwards, as a
  // restored record would leave them.
  static void StoreInt(const std::string& key, int value) {
    SecurityPrefs::SetInt(key, value);
    PlayDataManager::FirstAllDataSet();
  }
  static void StoreDouble(const std::string& key, double value) {
    SecurityPrefs::SetDouble(key, value);
    PlayDataManager::FirstAllDataSet();
  }
  // A change outside the game's own operations: the group's stored sum no longer matches.
  static void Tamper(const std::string& key, int value) { SecurityPrefs::SetInt(key, value); }

  // The top bar's combat power, after the hero totals were first worked out as the scene's start
  // does; an upgrade that does not work them out again leaves both unchanged.
  PowerManager* MakePowerPanel() {
    data->BaseEquipItemStateRefresh();
    tv::GameObject* object = tv::GameObject::Create("PowerManager");
    object->SetActive(false);
    auto* power = object->AddComponent<PowerManager>();
    power->TopUIPower = shelltest::MakeText("TopUIPower", object)->handle<tv::Text>();
    object->SetActive(true);
    return power;
  }
  std::string PowerShown(const PowerManager* power) const { return power->TopUIPower->text; }

  // The top bar's gold and gem counts.
  TopUI* MakeTopBar() {
    tv::GameObject* object = tv::GameObject::Create("TopUI");
    object->SetActive(false);
    auto* top = object->AddComponent<TopUI>();
    top->GoldText = shelltest::MakeText("GoldText", object)->handle<tv::Text>();
    top->GemText = shelltest::MakeText("GemText", object)->handle<tv::Text>();
    object->SetActive(true);
    return top;
  }

  void Open() { window->SetActive(true); }
  void Close() { window->SetActive(false); }
  void RunSeconds(double seconds) { world.RunSeconds(seconds); }

  tv::GameObject* Find(const std::string& path) const {
    tv::GameObject* found = window->Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  std::string TextAt(const std::string& path) const {
    tv::GameObject* o = Find(path);
    tv::Text* t = o ? o->GetComponent<tv::Text>() : nullptr;
    return t ? t->text : std::string("<no text>");
  }
  tv::Text* TextWidgetAt(const std::string& path) const {
    tv::GameObject* o = Find(path);
    return o ? o->GetComponent<tv::Text>() : nullptr;
  }
  tv::Button* ButtonAt(const std::string& path) const {
    tv::GameObject* o = Find(path);
    return o ? o->GetComponent<tv::Button>() : nullptr;
  }
  tv::Image* ImageAt(const std::string& path) const {
    tv::GameObject* o = Find(path);
    return o ? o->GetComponent<tv::Image>() : nullptr;
  }

  shelltest::World world;
  PlayDataManager* data = nullptr;
  SystemMsgMgr* toasts = nullptr;
  tv::GameObject* window = nullptr;
};

}  // namespace metatest
