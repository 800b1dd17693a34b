#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/battle/CamFollow.h"
#include "game/battle/HitFeedbackTemplates.h"
#include "game/meta/Roulette.h"
#include "game/localisation/LanguageMgr.h"
#include "game/scenes/BattleLayer.h"
#include "game/scenes/CouponLayer.h"
#include "game/scenes/GameScenesInternal.h"
#include "game/scenes/ItemScreensLayer.h"
#include "game/scenes/QuestLayer.h"
#include "game/scenes/MetaWindows.h"
#include "game/scenes/NetLayer.h"
#include "game/scenes/SceneBuild.h"
#include "game/scenes/ShellLayer.h"
#include "game/scenes/ShopEntries.h"
#include "game/scenes/ShopLayer.h"
#include "game/scenes/StageSelectLayer.h"
#include "game/scenes/StageViewLayer.h"
#include "game/scenes/UpgradeLayer.h"
#include "game/shell/BottomBtn.h"
#include "game/shell/ClockAndOptions.h"
#include "game/shell/HeroWindow.h"
#include "game/shell/SceneLoader.h"
#include "game/state/GameDataManager.h"
#include "game/state/PlayDataManager.h"
#include "game/state/PowerManager.h"

namespace {
constexpr int kSoundSources = 8;
}  // namespace

void BuildGameScene() {
  // The managers in the order their work needs: texts, then progress, then the equipment sum
  // (computed when the data manager comes alive), then combat power (computed from that sum).
  tv::GameObject::Create("LanguageMgr")->AddComponent<LanguageMgr>();
  tv::GameObject::Create("PlayDataManager")->AddComponent<PlayDataManager>();

  tv::GameObject* canvas =
      scene_build::UiObject("Canvas", nullptr, {0.0f, 0.0f}, {scene_build::kCanvasWidth, scene_build::kCanvasHeight});

  tv::GameObject* dataObject = tv::GameObject::Create("GameDataManager");
  dataObject->SetActive(false);
  auto* data = dataObject->AddComponent<GameDataManager>();
  data->CanvasTrans = canvas->handle();
  data->DamageMsg = kDamageTextTemplate;
  dataObject->SetActive(true);

  // The top bar carries the combat-power figure, so it is laid out before the power manager
  // and shown after it.
  shell_layer::TopBarParts topBar = shell_layer::BuildTopBar(canvas);
  tv::GameObject* powerObject = tv::GameObject::Create("PowerManager");
  powerObject->SetActive(false);
  auto* power = powerObject->AddComponent<PowerManager>();
  power->TopUIPower = topBar.power->handle<tv::Text>();
  power->NewPowerPrint = topBar.powerPopup->handle();
  power->SubPower = topBar.subPower->handle<tv::Text>();
  power->ArrowImage = topBar.arrow->handle<tv::Image>();
  powerObject->SetActive(true);

  // The shell's services and windows.
  shell_layer::BuildImageManager();
  shell_layer::BuildSoundService(kSoundSources);
  shell_layer::BuildMusicService();
  topBar.root->SetActive(true);
  shell_layer::BuildToasts(canvas);
  shell_layer::BuildInfoFeed(canvas);
  shell_layer::BuildSpeechBubble(canvas);
  const shell_layer::LobbyWindows windows = shell_layer::BuildLobbyWindows(canvas);
  // The upgrade pages in the growth window, the achievements in the reward window, the relics
  // in the artifact window.
  tv::GameObject* growth = windows.menuWindows[0];
  upgrade_layer::BuildGrowthPanels(growth, growth->GetComponent<HeroWindow>());
  upgrade_layer::BuildAchievementsPanel(windows.menuWindows[4]);
  upgrade_layer::BuildRelicsPanel(windows.menuWindows[7]);
  // The shop in the shop window, the mission pass in its window, the buff panel on the lobby.
  const shop_layer::ShopParts shop = shop_layer::BuildShop(windows.menuWindows[3]);
  shop_layer::BuildBattlePass(windows.menuWindows[6]);
  shop_layer::BuildAdsBuffs(canvas, shop.packs);
  // The equipment and costumes in the weapon window, the skills in the skill window, the pets in
  // the friends window.
  item_screens::BuildEquipmentScreen(windows.menuWindows[1]);
  item_screens::BuildSkillScreen(windows.menuWindows[2]);
  item_screens::BuildPetScreen(windows.menuWindows[8], canvas);
  BottomBtn* menu = shell_layer::BuildBottomMenu(canvas, windows);
  // The shop opens through the shop, on the tab its button stands for, so that its box buttons
  // follow the gems held now (quests, achievements and the mission pass bring gems while the
  // shop is closed).
  shop_entries::BindShopEntries(shop.shop, {.menuEntry = menu->gameObject().Find("MenuBtn3"),
                                            .gemFigure = topBar.root->Find("GemText"),
                                            .passWindow = windows.menuWindows[6],
                                            .menuWindows = windows.menuWindows});
  shell_layer::BuildBackKey(windows);

  // The stage as the player sees it: the follow camera (screenshots are taken with it and the
  // power-save cover switches it off), the map, obstacle fading and the skill objects.
  const StageViewParts view = stage_view::BuildStageView(canvas);
  tv::Camera* camera = view.camera;

  // The stage: director, hero, pets, HUD and the stage windows, under the lobby screens.
  battle_layer::BuildStage(canvas, view.maps);
  stage_view::FollowHero(view.rig);
  // The chapter window and the dungeon windows (in the dungeon menu), entered from the HUD.
  stage_select::BuildStageSelection(canvas, windows.menuWindows[5]);

  // The lobby clock and energy, play time, the power-save cover and the developer tools,
  // hooked into the options window.
  ClockAndOptions tools;
  tools.optionWindow = windows.options;
  tools.switches = windows.switches;
  BuildClockAndTools(canvas, camera, tools);
  shell_layer::BuildLobbyMsg(canvas);
  coupon_layer::BuildCouponWindow(canvas, windows.options);
  Roulette* roulette = meta_layer::BuildRoulette(canvas);
  // The result window hands soul-tower clears to the roulette.
  stage_select::BuildResultWindows(canvas, roulette);
  meta_layer::BuildPriceTicker(canvas);
  // The quest chain last: its pointers lead to controls of the windows above.
  quest_layer::BuildQuestLayer(canvas);
  tv::GameObject::Create("SceneLoader")->AddComponent<SceneLoader>();
  // The chat window, the ranking lists in the ranking window and the daily reward window.
  net_layer::BuildOnlineWindows(canvas, windows.menuWindows.size() > 9 ? windows.menuWindows[9] : nullptr);
  // The connectivity loop last: its first pass finds the toasts and the message box alive.
  net_layer::BuildConnectivity(canvas);
}
