/*
 * Builds the battle stage as a tree of objects in code and wires the components to their widgets.
 * BuildStage is the way in: it lays out the HUD and the event windows on the canvas, then makes
 * the director, the pet manager and, last, the hero with its joystick. Components receive handles
 * to the texts, images and panels they will drive. The button and joystick callbacks look their
 * target up when they fire and do nothing if it is gone. No state is kept here once BuildStage
 * returns.
 */
#include "game/scenes/BattleLayer.h"

#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Joystick.h"
#include "game/battle/ArenaTemplate.h"
#include "game/battle/BattleVSUIWindow.h"
#include "game/battle/DemonObject.h"
#include "game/battle/DieCheckWindow.h"
#include "game/battle/HealthObject.h"
#include "game/battle/MapLoader.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/PVPResultWindow.h"
#include "game/battle/PetManager.h"
#include "game/battle/Playermovement.h"
#include "game/battle/StageEventUI.h"
#include "game/battle/StageUIInfo.h"
#include "game/scenes/SceneBuild.h"
#include "platform/text/NumberText.h"

namespace battle_layer {
namespace {

using scene_build::ImageWidget;
using scene_build::TextWidget;
using scene_build::UiObject;

// Serves both the boss button and the boss banner, so a change here alters the two together.
constexpr int kMsgStageBoss = 1118;
constexpr int kMsgOk = 30;
constexpr int kSkillEffects = 13;  // the skill animations play particle effects 0 to 12 (6 and 12 the attack buff)
constexpr float kHeroSpeed = 3.5f;
// The director stands a little ahead of the hero: monsters appear within 2 units of it, well
// inside the hero's 6-unit search.
constexpr tv::Vector3 kDirectorPosition{0.0f, 0.0f, 2.5f};

// Fills a StageUIInfo on the HUD's root. A new widget with a handle in it belongs above the
// closing SetActive, or the component comes alive without it.
void BuildHud(tv::GameObject* canvas) {
  // Laid out inactive: the HUD draws its kill bar as it comes alive, which needs its widgets.
  tv::GameObject* hud = UiObject("StageHUD", canvas, {0.0f, 0.0f}, {720.0f, 1280.0f}, false);
  auto* info = hud->AddComponent<StageUIInfo>();
  info->StageUIText = TextWidget("StageUIText", hud, {0.0f, 500.0f}, {400.0f, 40.0f}, {}, 28)->handle<tv::Text>();

  // The kill bar and the boss bar share one place and size. The boss panel starts hidden, so the
  // two do not cover each other at first; whatever shows one has to hide the other.
  tv::GameObject* killPanel = UiObject("KillPanel", hud, {0.0f, 460.0f}, {400.0f, 24.0f});
  info->ClearSlider = ImageWidget("KillBar", killPanel, {0.0f, 0.0f}, {400.0f, 24.0f})->handle<tv::Image>();
  tv::GameObject* bossPanel = UiObject("BossPanel", hud, {0.0f, 460.0f}, {400.0f, 24.0f}, false);
  info->BossSlider = ImageWidget("BossBar", bossPanel, {0.0f, 0.0f}, {400.0f, 24.0f})->handle<tv::Image>();
  info->BossProgressText = TextWidget("BossProgressText", bossPanel, {0.0f, 0.0f}, {400.0f, 24.0f}, {}, 20)->handle<tv::Text>();

  // Hiding the timer object hides only the bar: BossTimeText hangs on the HUD root and has to be
  // emptied or hidden by itself. The two rows touch without overlapping, the timer spanning y 405
  // to 435 and the text 375 to 405.
  tv::GameObject* timer = UiObject("BossTimer", hud, {0.0f, 420.0f}, {300.0f, 30.0f}, false);
  info->BossTimerObj = timer->handle();
  info->BossTimeBar = ImageWidget("BossTimeBar", timer, {0.0f, 0.0f}, {300.0f, 20.0f})->handle<tv::Image>();
  info->BossTimeText = TextWidget("BossTimeText", hud, {0.0f, 390.0f}, {120.0f, 30.0f}, {}, 22)->handle<tv::Text>();

  // Captures nothing and asks for the current HUD at the press, so a press with no HUD alive is
  // ignored.
  tv::Button* boss = scene_build::ButtonWidget("BossButton", hud, {250.0f, -280.0f}, {160.0f, 80.0f}, kMsgStageBoss,
                                               [] {
                                                 if (StageUIInfo::current) StageUIInfo::current->BossSpawn();
                                               });
  boss->gameObject().SetActive(false);
  info->BossButton = boss->gameObject().handle();
  // The stage-selection buttons go here; they hide while a limit runs.
  info->BtnHide = UiObject("BtnHide", hud, {-250.0f, 380.0f}, {200.0f, 200.0f})->handle();

  // Hidden as a whole until its panel is switched on; the HUD keeps the component's handle rather
  // than the object's.
  tv::GameObject* demonPanel = UiObject("DemonPoint", hud, {0.0f, 340.0f}, {400.0f, 60.0f}, false);
  auto* demon = demonPanel->AddComponent<DemonPointPrint>();
  demon->HighScoreText = TextWidget("HighScoreText", demonPanel, {0.0f, 15.0f}, {400.0f, 28.0f}, {}, 20)->handle<tv::Text>();
  demon->CurrentScore = TextWidget("CurrentScore", demonPanel, {0.0f, -15.0f}, {400.0f, 28.0f}, {}, 24)->handle<tv::Text>();
  info->demonpoint = demon->handle<DemonPointPrint>();
  hud->SetActive(true);
}

// The root stays active while the six windows under it start hidden, so StageEventUI is alive to
// show them through the handles stored here.
void BuildEventWindows(tv::GameObject* canvas) {
  tv::GameObject* root = UiObject("StageEventUI", canvas, {0.0f, 0.0f}, {720.0f, 1280.0f});
  auto* events = root->AddComponent<StageEventUI>();
  tv::GameObject* normal = UiObject("NormalStageWindow", root, {0.0f, 200.0f}, {600.0f, 100.0f}, false);
  events->NormalStageWindow = normal->handle();
  events->NormalText = TextWidget("NormalText", normal, {0.0f, 0.0f}, {600.0f, 100.0f}, {}, 40)->handle<tv::Text>();
  // The boss banner's text is a fixed message, so no handle to it is kept, unlike the normal
  // banner, whose text is left empty to be written later.
  tv::GameObject* bossBanner = UiObject("BossStageWindow", root, {0.0f, 200.0f}, {600.0f, 100.0f}, false);
  scene_build::Label("BossText", bossBanner, {0.0f, 0.0f}, {600.0f, 100.0f}, kMsgStageBoss, 40);
  events->BossStageWindow = bossBanner->handle();

  tv::GameObject* die = UiObject("DieWindow", root, {0.0f, 0.0f}, {600.0f, 400.0f}, false);
  auto* countdown = die->AddComponent<DieCheckWindow>();
  countdown->CountText = TextWidget("CountText", die, {0.0f, 0.0f}, {200.0f, 120.0f}, {}, 72)->handle<tv::Text>();
  events->DieWindow = die->handle();

  events->DemonResultWindow = UiObject("DemonResultWindow", root, {0.0f, 0.0f}, {600.0f, 600.0f}, false)->handle();
  tv::GameObject* pvpResult = UiObject("PVPResultWindow", root, {0.0f, 0.0f}, {600.0f, 600.0f}, false);
  auto* result = pvpResult->AddComponent<PVPResultWindow>();
  result->TitleText = TextWidget("TitleText", pvpResult, {0.0f, 200.0f}, {500.0f, 60.0f}, {}, 40)->handle<tv::Text>();
  result->CurrentScore = TextWidget("CurrentScore", pvpResult, {0.0f, 60.0f}, {400.0f, 60.0f}, {}, 44)->handle<tv::Text>();
  // Holds a handle and not the raw pointer, because the button's callback could otherwise outlive
  // the result component.
  scene_build::ButtonWidget("PVPResultBtn", pvpResult, {0.0f, -200.0f}, {240.0f, 80.0f}, kMsgOk,
                            [handle = result->handle<PVPResultWindow>()] {
                              if (PVPResultWindow* w = handle.Get()) w->OnClick();
                            });
  events->PVPResultWindow = pvpResult->handle();
  tv::GameObject* versus = UiObject("PVPStartWindow", root, {0.0f, 0.0f}, {720.0f, 400.0f}, false);
  auto* intro = versus->AddComponent<BattleVSUIWindow>();
  intro->PvpMeinfo = TextWidget("PvpMeinfo", versus, {-180.0f, -120.0f}, {320.0f, 40.0f}, {}, 26)->handle<tv::Text>();
  intro->PvpOtherinfo = TextWidget("PvpOtherinfo", versus, {180.0f, -120.0f}, {320.0f, 40.0f}, {}, 26)->handle<tv::Text>();
  intro->PvpMeimage = UiObject("PvpMeimage", versus, {-180.0f, 40.0f}, {240.0f, 240.0f})->AddComponent<tv::Image>()->handle<tv::Image>();
  intro->PvpOtherimage = UiObject("PvpOtherimage", versus, {180.0f, 40.0f}, {240.0f, 240.0f})->AddComponent<tv::Image>()->handle<tv::Image>();
  // Stores the handle of the intro component, where the other windows store that of their object.
  events->PVPStartWindow = intro->handle<BattleVSUIWindow>();
}

// The hero stays inactive until its agent, renderer, health, movement and effects are all in
// place, so that none of them comes alive with a sibling missing.
void BuildHero(tv::GameObject* canvas) {
  tv::GameObject* hero = tv::GameObject::Create("Player");
  hero->SetTag("Player");
  hero->SetActive(false);
  hero->AddComponent<tv::NavMeshAgent>()->speed = kHeroSpeed;
  hero->AddComponent<tv::SkinnedMeshRenderer>(tv::Material::Create("Hero", "Character"));
  hero->AddComponent<HealthObject>();
  auto* movement = hero->AddComponent<Playermovement>();
  // Effect i must land at index i of Testparticle, since the skill animations pick effects by
  // number: SkillFx12 is Testparticle[12]. Adding or dropping one in the middle would shift the
  // ones after it.
  for (int i = 0; i < kSkillEffects; ++i) {
    tv::GameObject* effect = tv::GameObject::Create("SkillFx" + tv::text::FormatInt(i), hero);
    movement->Testparticle.push_back(effect->AddComponent<tv::ParticleSystem>()->handle<tv::ParticleSystem>());
  }
  hero->SetActive(true);

  tv::GameObject* stick = UiObject("Joystick", canvas, {-220.0f, -420.0f}, {240.0f, 240.0f});
  stick->AddComponent<tv::Image>();
  auto* joystick = stick->AddComponent<tv::Joystick>();
  joystick->deadZone = 0.1f;
  // The three listeners go through Playermovement::current, so the stick steers whichever hero is
  // current and is harmless without one.
  joystick->onValueChanged.AddListener([](tv::Vector2 value) {
    if (Playermovement::current) Playermovement::current->JoyStickMove(value);
  });
  joystick->onDragBegin.AddListener([] {
    if (Playermovement::current) Playermovement::current->MoveBegin();
  });
  joystick->onDragEnd.AddListener([] {
    if (Playermovement::current) Playermovement::current->MoveEnd();
  });
}

}  // namespace

// The hero is built last, so the HUD, the windows, the director and the pet manager already exist
// when it is switched on.
void BuildStage(tv::GameObject* canvas, MapLoader* maps) {
  BuildHud(canvas);
  BuildEventWindows(canvas);
  tv::GameObject* director = tv::GameObject::Create("ObjectSpawner");
  director->transform().localPosition = kDirectorPosition;
  auto* spawner = director->AddComponent<ObjectSpawner>();
  // Registered before the spawner is given the template's name, so that the name can be resolved
  // from the moment the spawner holds it.
  arena::RegisterOpponentTemplate();
  spawner->PlayerPVP = arena::kOpponentTemplate;
  // Without a map loader the spawner's handle stays unset, which is the case the tests use.
  if (maps) spawner->loadmap = maps->handle<MapLoader>();
  tv::GameObject::Create("PetManager")->AddComponent<PetManager>();
  BuildHero(canvas);
}

}  // namespace battle_layer
