/*
 * Builds the stage side of the battle scene and returns raw pointers to its main parts, while the
 * parts refer to each other through handles. BuildStageView makes the camera rig first, because
 * the map loader takes its sky from that camera, and then adds the fader, the skill manager, the
 * skill pad and the touch burst. Objects with much to wire are kept inactive until their fields
 * are filled. RegisterContent supplies the templates these parts use, and FollowHero completes the
 * rig once a hero exists.
 */
#include "game/scenes/StageViewLayer.h"

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "game/battle/CamFollow.h"
#include "game/battle/HitFeedbackTemplates.h"
#include "game/battle/MapFiles.h"
#include "game/battle/MapLoader.h"
#include "game/battle/ObjectAlphaManager.h"
#include "game/battle/Playermovement.h"
#include "game/battle/SceneEffects.h"
#include "game/battle/SkillButton.h"
#include "game/battle/SkillManager.h"
#include "game/battle/SkillPadGroup.h"
#include "game/battle/SkillStateBehaviours.h"
#include "game/scenes/SceneBuild.h"
#include "platform/text/NumberText.h"

namespace stage_view {

namespace {

constexpr int kMsgAuto = 1155;  // "Auto"

// The rig stands behind the hero's start; its camera is its child and does not move itself.
CamFollow* BuildCameraRig(tv::Camera*& camera) {
  tv::GameObject* rig = tv::GameObject::Create("CamRig");
  // Kept inactive while it is put together, so CamFollow comes alive only when the camera child,
  // the animator and the trigger are all in place.
  rig->SetActive(false);
  rig->transform().SetPosition({0.0f, 2.5f, -2.75f});
  // From 2.5 up and 2.75 back, looking at the origin tilts the view down by about 42 degrees.
  rig->transform().LookAt(tv::Vector3::zero());
  tv::GameObject* cameraObject = tv::GameObject::Create("Main Camera", rig);
  cameraObject->SetTag("MainCamera");
  camera = cameraObject->AddComponent<tv::Camera>();
  cameraObject->AddComponent<tv::Skybox>();
  rig->AddComponent<tv::Animator>()->LoadController("anim/camera_rig");
  // A small trigger volume: the camera climbs while it stands inside an obstacle.
  rig->AddComponent<tv::SphereCollider>(0.3f)->isTrigger = true;
  auto* follow = rig->AddComponent<CamFollow>();
  rig->SetActive(true);
  return follow;
}

// Needs a camera that is not null. The cover is opaque black over the whole canvas, so the stage
// cannot be seen through it while it is shown.
MapLoader* BuildMapLoader(tv::GameObject* canvas, tv::Camera* camera) {
  tv::GameObject* cover = scene_build::UiObject("MapCover", canvas, {0.0f, 0.0f},
                                                {scene_build::kCanvasWidth, scene_build::kCanvasHeight}, false);
  cover->AddComponent<tv::Image>()->color = tv::Color{0.0f, 0.0f, 0.0f, 1.0f};

  tv::GameObject* lightObject = tv::GameObject::Create("MapLight");
  lightObject->transform().SetEulerAngles({50.0f, -30.0f, 0.0f});
  auto* light = lightObject->AddComponent<tv::Light>();

  auto* loader = tv::GameObject::Create("MapLoader")->AddComponent<MapLoader>();
  loader->OpenAnim = cover->handle();
  loader->MapLight = light->handle<tv::Light>();
  // Without a Skybox on the camera object, m_skyBox stays an empty handle.
  if (tv::Skybox* sky = camera->gameObject().GetComponent<tv::Skybox>()) loader->m_skyBox = sky->handle<tv::Skybox>();
  // The order is day 0, dusk 1, night 2; code that picks a sky by index depends on it.
  loader->SkyBoxList = {tv::Material::Create("Sky/Day", "Skybox"), tv::Material::Create("Sky/Dusk", "Skybox"),
                        tv::Material::Create("Sky/Night", "Skybox")};
  return loader;
}

}  // namespace

// The skill pad: four slot buttons over the bottom menu, right of the joystick, the auto button
// above their right end, and the place over the skill screen where change mode shows the pad.
SkillPadGroup* BuildSkillPad(tv::GameObject* canvas) {
  using scene_build::UiObject;
  tv::GameObject* manager = tv::GameObject::Create("SkillPadGroup", canvas);
  // Inactive until the places, the slots and the auto effect are set, so SkillPadGroup does not
  // start with a partly filled SkillSlot list.
  manager->SetActive(false);
  auto* pad = manager->AddComponent<SkillPadGroup>();

  // In the lower right corner, its last slot and the auto button against the screen's edge.
  tv::GameObject* stagePlace = UiObject("SkillPadPlace", canvas, {130.0f, -470.0f}, {460.0f, 110.0f});
  tv::GameObject* changePlace = UiObject("SkillPadChangePlace", canvas, {0.0f, 120.0f}, {460.0f, 110.0f}, false);
  tv::GameObject* set = UiObject("SkillPad", stagePlace, {0.0f, 0.0f}, {460.0f, 110.0f});
  // Index 0 is the place on the stage, index 1 the one for change mode. The slots hang under a set
  // of their own, so moving that one object moves them all; the auto button belongs to the stage
  // place and stays behind.
  pad->PlayPar = {stagePlace->handle(), changePlace->handle()};
  pad->MoveSkillSet = set->handle();

  for (int i = 0; i < SkillPadGroup::kSlotCount; ++i) {
    // Slot centres lie at x = -165, -55, 55 and 165. With slots 100 wide that leaves gaps of 10
    // and fills -215 to 215 of the set's 460 width.
    tv::GameObject* slotObject =
        UiObject("SkillSlot" + tv::text::FormatInt(i), set, {-165.0f + 110.0f * static_cast<float>(i), 0.0f}, {100.0f, 100.0f});
    // Each slot also sleeps until its handles are filled, so SkillButton never wakes without its
    // button, icon or delay widgets.
    slotObject->SetActive(false);
    slotObject->AddComponent<tv::Image>();
    auto* button = slotObject->AddComponent<tv::Button>();
    auto* slot = slotObject->AddComponent<SkillButton>();
    slot->btn = button->handle<tv::Button>();
    slot->SkillIcon = scene_build::ImageWidget("Icon", slotObject, {0.0f, 0.0f}, {90.0f, 90.0f})->handle<tv::Image>();
    tv::Image* delay = scene_build::ImageWidget("Delay", slotObject, {0.0f, 0.0f}, {100.0f, 100.0f});
    delay->color = tv::Color{0.0f, 0.0f, 0.0f, 0.6f};
    delay->gameObject().SetActive(false);
    slot->DelaySlider = {delay->handle<tv::Image>()};
    // The time is a child of the delay shade, so hiding the shade hides the number with it.
    slot->TimeText =
        scene_build::TextWidget("Time", &delay->gameObject(), {0.0f, 0.0f}, {100.0f, 40.0f}, {}, 28)->handle<tv::Text>();
    // The listener holds a handle, not a pointer: a click that comes after the slot is gone finds
    // null and does nothing.
    tv::Handle<SkillButton> slotRef = slot->handle<SkillButton>();
    button->onClick.AddListener([slotRef] {
      if (SkillButton* s = slotRef.Get()) s->OnClick();
    });
    slotObject->SetActive(true);
    pad->SkillSlot.push_back(slotRef);
  }

  tv::Handle<SkillPadGroup> padRef = pad->handle<SkillPadGroup>();
  tv::Button* autoButton =
      scene_build::ButtonWidget("AutoSkillButton", stagePlace, {165.0f, 100.0f}, {100.0f, 80.0f}, kMsgAuto, [padRef] {
        if (SkillPadGroup* p = padRef.Get()) p->AutoBtnClick();
      });
  auto* fx = tv::GameObject::Create("AutoFx", &autoButton->gameObject())->AddComponent<tv::ParticleSystem>();
  pad->autoparticle = fx->handle<tv::ParticleSystem>();
  manager->SetActive(true);
  return pad;
}

// Does nothing without a rig or a current hero, so a call made too early has no effect and must be
// repeated. Each successful call adds another CamTarget to the hero; call it once per hero.
void FollowHero(CamFollow* rig) {
  Playermovement* hero = Playermovement::current.Get();
  if (!rig || !hero) return;
  // The follow point rides on the hero; the rig glides its height toward the model's pelvis.
  tv::GameObject* point = tv::GameObject::Create("CamTarget", &hero->gameObject());
  rig->target = point->handle();
}

// Call this before the scene is built: BuildStageView gives SkillManager only template paths, and
// those need registered templates behind them.
void RegisterContent() {
  RegisterMapTemplates();
  RegisterHitFeedbackTemplates();
  RegisterSkillObjectTemplates();
  RegisterSkillStateBehaviours();
}

StageViewParts BuildStageView(tv::GameObject* canvas) {
  StageViewParts parts;
  // Also fills parts.camera through the reference parameter, which the next line dereferences; the
  // two calls cannot be swapped.
  parts.rig = BuildCameraRig(parts.camera);
  parts.maps = BuildMapLoader(canvas, parts.camera);
  // Dragging anywhere on the stage orbits the camera.
  scene_build::UiObject("CamRotArea", canvas, {0.0f, 0.0f}, {scene_build::kCanvasWidth, scene_build::kCanvasHeight})
      ->AddComponent<CamRotUI>();

  auto* fader = tv::GameObject::Create("ObjectAlphaManager")->AddComponent<ObjectAlphaManager>();
  fader->TransparentShader = tv::Material::Create("SeeThrough", "Transparent");

  auto* skills = tv::GameObject::Create("SkillManager")->AddComponent<SkillManager>();
  skills->SkillPrefabs = SkillObjectTemplatePaths();
  parts.skills = skills;
  parts.pad = BuildSkillPad(canvas);

  tv::GameObject* burst = scene_build::UiObject("ClickEffect", canvas, {0.0f, 0.0f}, {10.0f, 10.0f});
  auto* click = burst->AddComponent<ClickEffect>();
  auto* fx = burst->AddComponent<tv::ParticleSystem>();
  // One burst of half a second per play; a looping system would go on emitting after the touch.
  fx->loop = false;
  fx->duration = 0.5f;
  click->particle = burst->handle();
  click->fxparticle = fx->handle<tv::ParticleSystem>();

  tv::GameObject::Create("EnvironmentRefresh")->AddComponent<Test>();
  return parts;
}

}  // namespace stage_view
