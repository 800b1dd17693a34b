#pragma once
// A battle scene's managers in their creation order over an empty store, with a scripted random
// source, for the tests of the rules that read stored progress.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "game/localisation/LanguageMgr.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"

class RulesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::Prefs().DeleteAll();
    tv::Random::SetSource(&random);
  }
  void TearDown() override {
    tv::Random::SetSource(nullptr);
    tv::Prefs().DeleteAll();
  }

  // LanguageMgr and PlayDataManager; stored values that the managers read when they come alive
  // (costume levels) must be set before.
  PlayDataManager& MakePlayData() {
    tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
    pdm = tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    return *pdm;
  }
  GameDataManager& MakeGameData() {
    gdm = tv::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    return *gdm;
  }
  PowerManager& MakePower() {
    power = tv::GameObject::Create("PowerManager")->AddComponent<PowerManager>();
    return *power;
  }
  void MakeScene() {
    MakePlayData();
    MakeGameData();
    MakePower();
  }

  static void Store(const std::string& key, int value) { SecurityPrefs::SetInt(key, value); }
  static std::string Msg(int index) { return LanguageMgr::current ? LanguageMgr::current->GetMsg(index) : ""; }

  tv::Runtime runtime;
  tv::ScriptedRandom random;
  PlayDataManager* pdm = nullptr;
  GameDataManager* gdm = nullptr;
  PowerManager* power = nullptr;
};
