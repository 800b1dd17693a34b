#pragma once
// A battle stage for tests: an empty store, an English device, the scene's managers in their
// creation order, the battle models from data/battle/, a follow camera, a result window and
// the stage as the battle scene lays it out (director, hero, pets, HUD, stage windows). The
// stage starts on the first frame, at the stored stage level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/battle/BattleContent.h"
#include "game/battle/CamFollow.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/HealthObject.h"
#include "game/battle/HitFeedbackTemplates.h"
#include "game/battle/MapLoader.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/PetManager.h"
#include "game/battle/Playermovement.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/battle/StageUIInfo.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/RewardSlotTemplate.h"
#include "game/scenes/BattleLayer.h"
#include "game/scenes/StageViewLayer.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

class BattleWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    tv::Random::SetSource(&seeded);
    stage_view::RegisterContent();  // maps and the hit-point bar
    ASSERT_TRUE(battle_content::RegisterBattleTemplates());
  }
  void TearDown() override {
    tv::Time::SetTimeScale(1.0f);
    tv::Random::SetSource(nullptr);
    tv::Device::ClearSystemLanguageOverride();
    tv::Prefs().DeleteAll();
  }

  // The managers and the stage, over a store whose stage level is `stageLevel`. No frame runs.
  void Build(int stageLevel) {
    tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
    data = tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();
    PlayDataManager::SetStageLevel(stageLevel);
    auto* gameData = tv::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    gameData->DamageMsg = kDamageTextTemplate;
    tv::GameObject* cameraObject = tv::GameObject::Create("Main Camera");
    cameraObject->transform().localPosition = {0.0f, 14.0f, -10.0f};
    cameraObject->transform().LookAt({0.0f, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<tv::Camera>();
    cameraObject->AddComponent<CamFollow>()->MainCam = camera->handle<tv::Camera>();
    tv::GameObject* resultObject = tv::GameObject::Create("ResultWindow");
    results = resultObject->AddComponent<ResultWindow>();
    tv::GameObject* resultGroup = tv::GameObject::Create("WindowObject", resultObject);
    resultGroup->SetActive(false);
    results->WindowObject = resultGroup->handle();
    results->ResultSlotItem = tv::GameObject::Create("ResultSlotItem", resultGroup)->handle();
    EnsureRewardSlotTemplate();
    results->ResultSlotItemPrefab = meta_templates::kRewardSlot;
    maps = tv::GameObject::Create("MapLoader")->AddComponent<MapLoader>();
    maps->SkyBoxList = {tv::Material::Create("Sky/Day", "Skybox")};
    canvas = tv::GameObject::Create("Canvas");
    gameData->CanvasTrans = canvas->handle();
    battle_layer::BuildStage(canvas, maps);
  }
  // Build, then the first frame (the director starts the normal stage).
  void Start(int stageLevel) {
    Build(stageLevel);
    Step();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) runtime.Step(tv::Runtime::kDefaultStep);
  }
  void RunSeconds(double seconds) { Step(static_cast<int>(seconds * 64.0 + 0.5)); }

  // Start, with the hero frozen and the map cleared: the test places every monster itself.
  void StartWithoutMonsters(int stageLevel) {
    Start(stageLevel);
    FreezeHero();
    ObjectSpawner::current->ClearMap();
    Step();
  }
  // The hero stands still and strikes nothing, so a test decides every hit itself.
  static void FreezeHero() {
    if (Playermovement::current) Playermovement::current->SetEnabled(false);
    if (Playermovement::current && Playermovement::current->animator)
      Playermovement::current->animator->SetEnabled(false);
  }
  // A monster of `type` made by the director at `level`, moved to `at`, standing still.
  tv::GameObject* Monster(int type, int level, tv::Vector3 at, bool boss = false) {
    tv::GameObject* monster = ObjectSpawner::current->AddMonster(type, level, boss);
    if (!monster) return nullptr;
    monster->transform().SetPosition(at);
    if (auto* ai = monster->GetComponent<EnemyAI>()) ai->SetEnabled(false);
    return monster;
  }
  static HealthObject& Health(tv::GameObject* object) { return *object->GetComponent<HealthObject>(); }
  static StageUIInfo& Hud() { return *StageUIInfo::current; }
  static ObjectSpawner& Director() { return *ObjectSpawner::current; }
  static Playermovement& Hero() { return *Playermovement::current; }
  static HealthObject& HeroHealth() { return *Playermovement::current->PlayerHealth; }
  static std::string Msg(int index) { return LanguageMgr::current->GetMsg(index); }
  // The reward slots the last stage result listed.
  size_t ResultSlots() const { return results->ResultSlotItem ? results->ResultSlotItem->children().size() : 0; }
  static bool Shown(const tv::Handle<tv::GameObject>& object) { return object && object->activeInHierarchy(); }
  static std::string TextOf(const tv::Handle<tv::Text>& text) { return text ? text->text : std::string(); }

  tv::Runtime runtime;
  tv::SeededRandom seeded{7};
  PlayDataManager* data = nullptr;
  ResultWindow* results = nullptr;
  MapLoader* maps = nullptr;
  tv::GameObject* canvas = nullptr;
};
