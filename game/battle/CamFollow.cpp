/*
 * Places the battle camera and runs its timed sequences. The parts meet in a few fields: drags,
 * obstacle contacts and routines change lookAtAngle, height, distance or target, and LateUpdate
 * reads them to compute the camera's place. Three of the routines also set the global time scale
 * and put it back to 1 themselves, so stopping one halfway would leave the game slowed. BillBoard
 * and MainCamDisEnabler reach the camera through the current rig.
 */
#include "game/battle/CamFollow.h"

#include "base/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "game/battle/MapFiles.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/ResultWindow.h"
#include "game/battle/StageUIInfo.h"
#include "game/state/PlayDataManager.h"

namespace {

constexpr float kBossIntroTimeScale = 0.3f;
constexpr float kBossIntroDistance = 5.0f;
constexpr float kBossIntroEndDistance = 9.0f;
constexpr float kBossIntroHeight = 2.0f;
constexpr float kBossIntroSwing = 200.0f;  // degrees per second of game time
constexpr float kClimbStep = 0.1f;
constexpr float kClimbMin = 0.6f;
constexpr float kClimbMax = 2.0f;
constexpr float kDeathDistance = 1.2f;
constexpr float kDeathOrbitSpeed = 10.0f;  // degrees per second of game time

}  // namespace

void CamFollow::Awake() {
  current.Claim(this, "Not Single camFollow");
  if (tv::Animator* own = GetComponent<tv::Animator>()) anim = own->handle<tv::Animator>();
  if (tv::Camera* main = tv::Camera::main()) MainCam = main->handle<tv::Camera>();
}

void CamFollow::LateUpdate() {
  tv::GameObject* follow = target.Get();
  if (!follow) return;
  const float dt = tv::Time::deltaTime();
  tv::Transform& point = follow->transform();

  // The follow point glides toward the pelvis height; only its height changes.
  tv::Vector3 p = point.position();
  if (const tv::GameObject* pelvis = Pelvistarget.Get()) {
    // dt is the blend factor, so about a 60th of the gap closes per frame at 60 frames a second.
    // The result is written back and the next frame starts from it.
    p.y = tv::Mathf::Lerp(p.y, pelvis->transform().position().y, dt);
    point.SetPosition(p);
  }

  const float wantedAngle = point.eulerAngles().y;
  const float wantedHeight = p.y + height;
  // With rotationDamping at its default of 0 the blend stays at lookAtAngle, so the target's own
  // turning does not swing the view.
  const float viewAngle = tv::Mathf::LerpAngle(lookAtAngle, wantedAngle, rotationDamping * dt);
  const float newHeight = tv::Mathf::Lerp(transform().position().y, wantedHeight, heightDamping * dt);

  const tv::Vector3 back = tv::Quaternion::Euler(0.0f, viewAngle, 0.0f) * tv::Vector3::forward() * distance;
  tv::Vector3 place = p - back;
  // Only the height is damped; the horizontal place follows at once. Both are set before LookAt,
  // which aims from the new position.
  place.y = newHeight;
  transform().SetPosition(place);
  transform().LookAt(p);
}

void CamFollow::OnTriggerStay(tv::Collider& other) {
  // Only obstacles push the camera up; the fighters' own volumes do not.
  if (other.gameObject().layer != kColLayer) return;
  // Each call adds 0.1, say from 1.2 to 1.3, up to 2. Only the wanted height changes here;
  // LateUpdate glides the camera to it.
  height = tv::Mathf::Clamp(height + kClimbStep, kClimbMin, kClimbMax);
}

void CamFollow::ShakingCam() {
  if (tv::Animator* a = anim.Get()) a->SetTrigger("Hit");
}

void CamFollow::SetTarget(tv::GameObject* _target) { Pelvistarget = _target ? _target->handle() : nullptr; }

void CamFollow::BossEventStart(tv::GameObject* bosstarget) {
  BossTarget = bosstarget ? bosstarget->handle() : nullptr;
  StartCoroutine(std::string(kBossIntro), BossEventLoopStart());
}

void CamFollow::PVPEventStart() { StartCoroutine(std::string(kArenaSlow), PVPSlowLoop()); }

tv::Routine CamFollow::BossEventLoopStart() {
  // Height and target are saved before they are overwritten and restored at the end; lookAtAngle
  // is not, so the view keeps the angle it has swung to.
  const float keptHeight = height;
  const tv::Handle<tv::GameObject> keptTarget = target;
  float timer = 1.0f;
  lookAtAngle = 0.0f;
  height = kBossIntroHeight;
  target = BossTarget;
  distance = kBossIntroDistance;
  tv::Time::SetTimeScale(kBossIntroTimeScale);
  // The timer counts game time: one second at scale 0.3 is roughly 3.3 real seconds, in which the
  // view swings about 200 degrees and the distance eases from 5 to about 7.5 before it is set to
  // 9.
  while (timer >= 0.0f) {
    const float dt = tv::Time::deltaTime();
    timer -= dt;
    distance = tv::Mathf::Lerp(distance, kBossIntroEndDistance, dt);
    lookAtAngle += kBossIntroSwing * dt;
    co_await tv::EndOfFrame{};
  }
  tv::Time::SetTimeScale(1.0f);
  BossTarget = nullptr;
  distance = kBossIntroEndDistance;  // not put back: the view stays wider for the rest of the scene
  target = keptTarget;
  height = keptHeight;
}

tv::Routine CamFollow::ClearSloWMotion() {
  if (StageUIInfo::current) StageUIInfo::current->TimerEnd();
  tv::Time::SetTimeScale(0.02f);
  co_await tv::WaitForSeconds{0.04f};
  tv::Time::SetTimeScale(1.0f);
  co_await tv::WaitForSeconds{0.8f};
  tv::Time::SetTimeScale(0.1f);
  co_await tv::WaitForSeconds{0.05f};
  tv::Time::SetTimeScale(1.0f);
  // Only a normal stage goes on to the next one: a stage started meanwhile (a window's choice,
  // the hero's death) keeps its own course.
  if (!ObjectSpawner::current || ObjectSpawner::current->GetStageMode() != STAGETYPE::NORMAL) co_return;
  if (ResultWindow::current) ResultWindow::current->ResultOpen(STAGETYPE::NORMAL);
  // The level is raised before it is read for StageStart, so the stage that starts is the new one.
  PlayDataManager::AddStageLevel();
  ObjectSpawner::current->StageStart(STAGETYPE::NORMAL, PlayDataManager::GetStageLevel());
}

tv::Routine CamFollow::DieCamLoopStart() {
  // Has no end of its own: it closes in towards 1.2 and keeps orbiting until the routine is
  // stopped.
  while (true) {
    const float dt = tv::Time::deltaTime();
    distance = tv::Mathf::Lerp(distance, kDeathDistance, 0.5f * dt);
    lookAtAngle += kDeathOrbitSpeed * dt;
    co_await tv::EndOfFrame{};
  }
}

tv::Routine CamFollow::PVPSlowLoop() {
  tv::Time::SetTimeScale(kBossIntroTimeScale);
  co_await tv::WaitForSeconds{1.0f};
  tv::Time::SetTimeScale(1.0f);
}

void CamRotUI::OnBeginDrag(const tv::PointerEventData& data) { m_vPrePos = {data.position.x, data.position.y, 0.0f}; }

void CamRotUI::OnEndDrag(const tv::PointerEventData& data) { m_vPrePos = {data.position.x, data.position.y, 0.0f}; }

void CamRotUI::OnDrag(const tv::PointerEventData& data) {
  CamFollow* rig = CamFollow::current.Get();
  if (!rig) return;
  rig->lookAtAngle += (data.position.x - m_vPrePos.x) * kDegreesPerPixel;
  rig->height += (data.position.y - m_vPrePos.y) * kHeightPerPixel;
  // Dragging 10 pixels up lowers the height by 3, so 2.5 would become -0.5 and is held at 1.
  rig->height = tv::Mathf::Clamp(rig->height, kMinHeight, kMaxHeight);
  // Moving the reference point on makes each event count only its own movement.
  m_vPrePos = {data.position.x, data.position.y, 0.0f};
}

void BillBoard::LateUpdate() {
  const CamFollow* rig = CamFollow::current.Get();
  // Copies the camera's rotation instead of aiming at its position, so billboards across the
  // screen stay parallel to each other.
  if (const tv::Camera* cam = rig ? rig->MainCam.Get() : nullptr) transform().SetRotation(cam->transform().rotation());
}

void MainCamDisEnabler::OnEnable() {
  const CamFollow* rig = CamFollow::current.Get();
  tv::Camera* cam = rig ? rig->MainCam.Get() : nullptr;
  if (!cam) {
    tv::Log::Warning("MainCamDisEnabler: no battle camera to switch off");
    return;
  }
  cam->SetEnabled(false);
}

void MainCamDisEnabler::OnDisable() {
  const CamFollow* rig = CamFollow::current.Get();
  if (tv::Camera* cam = rig ? rig->MainCam.Get() : nullptr) cam->SetEnabled(true);
}
