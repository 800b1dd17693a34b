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
#include "game/battle/SceneEffects.h"
#include "game/scenes/SceneBuild.h"

namespace stage_view {

namespace {

// The rig stands behind the hero's start; its camera is its child and does not move itself.
CamFollow* BuildCameraRig(tv::Camera*& camera) {
  tv::GameObject* rig = tv::GameObject::Create("CamRig");
  rig->SetActive(false);
  rig->transform().SetPosition({0.0f, 2.5f, -2.75f});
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
  if (tv::Skybox* sky = camera->gameObject().GetComponent<tv::Skybox>()) loader->m_skyBox = sky->handle<tv::Skybox>();
  loader->SkyBoxList = {tv::Material::Create("Sky/Day", "Skybox"), tv::Material::Create("Sky/Dusk", "Skybox"),
                        tv::Material::Create("Sky/Night", "Skybox")};
  return loader;
}

}  // namespace

void RegisterContent() {
  RegisterMapTemplates();
  RegisterHitFeedbackTemplates();
}

StageViewParts BuildStageView(tv::GameObject* canvas) {
  StageViewParts parts;
  parts.rig = BuildCameraRig(parts.camera);
  parts.maps = BuildMapLoader(canvas, parts.camera);

  auto* fader = tv::GameObject::Create("ObjectAlphaManager")->AddComponent<ObjectAlphaManager>();
  fader->TransparentShader = tv::Material::Create("SeeThrough", "Transparent");

  tv::GameObject* burst = scene_build::UiObject("ClickEffect", canvas, {0.0f, 0.0f}, {10.0f, 10.0f});
  auto* click = burst->AddComponent<ClickEffect>();
  auto* fx = burst->AddComponent<tv::ParticleSystem>();
  fx->loop = false;
  fx->duration = 0.5f;
  click->particle = burst->handle();
  click->fxparticle = fx->handle<tv::ParticleSystem>();

  tv::GameObject::Create("EnvironmentRefresh")->AddComponent<Test>();
  return parts;
}

}  // namespace stage_view
