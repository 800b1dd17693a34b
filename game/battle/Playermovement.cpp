/*
 * Runs the hero frame by frame: Update refreshes the attack-speed buff, honours a freeze, sets the
 * animator speed, looks for a target and then moves. The target handle decides the path: without
 * one the joystick steers through Move, with one MoveFollow chases or attacks and AttackMove adds
 * joystick steering on top. MoveBegin and MoveEnd switch between the two by clearing the target
 * and toggling AutoHunt. Model, animator, agent and hit points are held as handles and tested
 * before use, since any may be absent.
 */
#include "game/battle/Playermovement.h"

#include <limits>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "engine/resources/Resources.h"
#include "game/battle/CamFollow.h"
#include "game/battle/HealthObject.h"
#include "game/battle/JoystickToEvents.h"
#include "game/battle/PlayerAnimEvent.h"
#include "game/battle/SkillPadGroup.h"
#include "game/battle/StageEventUI.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {
constexpr float kTurnRate = 11.0f;
constexpr float kDeathAnimationSpeed = 0.5f;
constexpr float kStrafeStep = 1.5f;
}  // namespace

void Playermovement::Awake() {
  current.Claim(this, "Not Single Playermovement");
  if (auto* nav = GetComponent<tv::NavMeshAgent>()) m_Nav = nav->handle<tv::NavMeshAgent>();
  if (auto* health = GetComponent<HealthObject>()) PlayerHealth = health->handle<HealthObject>();
  // PlayerHealth must be stored before this call: SkinChange reaches HpFullRefresh(false) through
  // ItemEquip, which does nothing without it. The full refresh comes last so the hit points start
  // from the total with gear on.
  SkinChange();
  HpFullRefresh(true);
}

void Playermovement::Update() {
  const float dt = tv::Time::deltaTime();
  SpeedBuffTimer += dt;
  // Checked ahead of the freeze, so the buff state keeps updating while the hero is frozen. A buff
  // that starts or ends can take about 2 seconds to show in AtkSpeed.
  if (SpeedBuffTimer >= kBuffCheckEvery) {
    AtkSpeecBuff();
    SpeedBuffTimer = 0.0f;
  }
  // A freeze skips search and movement and lifts itself after 5 seconds; the frame that lifts it
  // still returns here.
  if (StopAI) {
    stopaiTimer += dt;
    if (animator) animator->speed = 1.0f;
    if (stopaiTimer >= kFreezeRelease) {
      StopAI = false;
      stopaiTimer = 0.0f;
    }
    return;
  }
  // Cleared on unfrozen frames so a freeze ended early by other code doesn't shorten the next one.
  stopaiTimer = 0.0f;
  if (animator) {
    if (animator->GetBool("Atk")) {
      const double stat = PlayDataManager::current ? PlayDataManager::current->GetTotalState(POWERTYPE::ATKSPEED_HERO) : 0.0;
      // Each point of the stat adds 0.1 to the playback speed: a stat of 5 gives 1.2 + 0.5 = 1.7,
      // or 2.5 with the buff.
      animator->speed = AtkSpeed + static_cast<float>(0.1 * stat);
    } else {
      animator->speed = 1.0f;
    }
  }
  if (AutoHunt) {
    AutoAtkTimer += dt;
    if (AutoAtkTimer >= kSearchEvery) {
      AutoAtkTimer = 0.0f;
      // Searches only while no target is held, so the hero doesn't switch when a nearer enemy
      // turns up.
      if (!target) FindEnemy();
    }
  }
  if (!target) {
    Move();
  } else {
    MoveFollow();
    // Must follow MoveFollow: with the stick pushed, its destination replaces the chase
    // destination set just before.
    AttackMove();
  }
}

void Playermovement::FindEnemy() {
  target.Reset();
  // Infinity lets the first enemy inside the radius win. Both comparisons are strict: with enemies
  // at 7, 4 and 5 units, 7 is out of range, 4 is taken and 5 is not nearer.
  TargetDistance = std::numeric_limits<float>::infinity();
  const tv::Vector3 here = transform().position();
  for (tv::GameObject* enemy : tv::FindGameObjectsWithTag("Enemy")) {
    if (enemy->IsDestroyed()) continue;
    const float d = tv::Vector3::Distance(enemy->transform().position(), here);
    if (d < kSearchRadius && d < TargetDistance) {
      TargetDistance = d;
      target = enemy->handle();
    }
  }
}

void Playermovement::MoveFollow() {
  tv::GameObject* followed = target.Get();
  if (!followed) return;
  const tv::Vector3 at = followed->transform().position();
  const tv::Vector3 here = transform().position();
  // Looks at the target at the hero's own height, so he turns without tilting up or down.
  transform().LookAt({at.x, here.y, at.z});
  if (tv::Vector3::Distance(at, here) < kMeleeRange) {
    if (m_Nav) m_Nav->Stop();
    if (animator) {
      animator->SetBool("Atk", true);
      animator->SetBool("Run", false);
    }
  } else {
    if (animator) {
      animator->SetBool("Atk", false);
      animator->SetBool("Run", true);
    }
    if (m_Nav) {
      m_Nav->Resume();
      // Set again on each chasing frame because the target may have moved; Resume undoes the stop
      // from an earlier melee or MoveEnd.
      m_Nav->SetDestination(at);
    }
  }
}

// Null when there is no follow camera or its MainCam is gone; both steering methods hand the
// result on unchecked.
tv::GameObject* Playermovement::ViewCamera() const {
  if (!CamFollow::current || !CamFollow::current->MainCam) return nullptr;
  return &CamFollow::current->MainCam->gameObject();
}

void Playermovement::AttackMove() {
  JoystickToEvents::Do(ViewCamera(), m_vJoyDir, MoveDir);
  // With the stick at rest, the destination and facing from MoveFollow stay in force.
  if (MoveDir.sqrMagnitude() == 0.0f) return;
  tv::GameObject* followed = target.Get();
  if (!followed) return;
  if (m_Nav) m_Nav->SetDestination(transform().position() + MoveDir.normalized() * kStrafeStep);
  const tv::Vector3 at = followed->transform().position();
  transform().LookAt({at.x, 0.0f, at.z});
  if (animator) {
    // Splits the movement into sideways and forward parts relative to the new facing, hence after
    // LookAt. Movement straight to the hero's right gives a positive x and a z of zero.
    animator->SetFloat("x", tv::Vector3::Dot(transform().right(), MoveDir));
    animator->SetFloat("z", tv::Vector3::Dot(transform().forward(), MoveDir));
  }
}

void Playermovement::Move() {
  JoystickToEvents::Do(ViewCamera(), m_vJoyDir, MoveDir);
  if (MoveDir.sqrMagnitude() == 0.0f) return;
  const tv::Vector3 direction = MoveDir.normalized();
  // The destination stays one unit ahead and is renewed while the stick is held, so the agent
  // never has a long path to finish.
  if (m_Nav) m_Nav->SetDestination(transform().position() + direction);
  const tv::Quaternion facing = tv::Quaternion::LookRotation(direction);
  // Turns by a share of the remaining angle: at 60 frames per second 11 / 60, about 0.18 per
  // frame, so the turn starts fast and eases out.
  transform().SetRotation(tv::Quaternion::Slerp(transform().rotation(), facing, tv::Time::deltaTime() * kTurnRate));
}

void Playermovement::MoveBegin() {
  if (m_Nav) m_Nav->Resume();
  if (animator) {
    animator->SetBool("Run", true);
    animator->SetBool("Atk", false);
  }
  AutoHunt = false;
  // Without this, Update would keep choosing MoveFollow and the hero would chase instead of
  // obeying the stick.
  target.Reset();
}

void Playermovement::MoveEnd() {
  if (animator) {
    animator->SetBool("Run", false);
    animator->SetBool("Atk", false);
  }
  if (m_Nav) {
    m_Nav->Stop();
    // Replaces the last steering point, which the agent could otherwise still walk to once
    // resumed.
    m_Nav->SetDestination(transform().position());
  }
  AutoHunt = true;
}

void Playermovement::SkinChange() {
  const int costume = PlayDataManager::GetCurrentSkinIndex();
  // The old model and its three handles go before the load, so a failed load leaves the hero
  // without a model but with no handle to the destroyed one.
  if (tv::GameObject* old = CurrentSkin.Get()) tv::Destroy(old);
  CurrentSkin.Reset();
  CurrentPlayer.Reset();
  animator.Reset();
  const std::string path = "HeroChar/" + tv::text::FormatInt(costume);
  const auto prefab = tv::Resources::Load<tv::TemplateRef>(path);
  tv::GameObject* model = prefab ? prefab->Instantiate(transform().position(), transform().rotation(), &gameObject()) : nullptr;
  if (!model) {
    tv::Log::Error("Playermovement: no hero model at " + path);
    return;
  }
  CurrentSkin = model->handle();
  if (auto* relay = model->GetComponent<PlayerAnimEvent>()) {
    CurrentPlayer = relay->handle<PlayerAnimEvent>();
    relay->SetCam();
  }
  // Needs CurrentPlayer from the step above, and dresses the model before it is activated.
  ItemEquip();
  if (auto* controller = model->GetComponent<tv::Animator>()) animator = controller->handle<tv::Animator>();
  model->SetActive(true);
}

void Playermovement::ItemEquip() {
  PlayerAnimEvent* relay = CurrentPlayer.Get();
  // Without a relay the hit points aren't refreshed either.
  if (!relay) return;
  relay->ChangeWeapon(PlayDataManager::GetEquipSlot(0));
  relay->ChangeShiled(PlayDataManager::GetEquipSlot(1));
  HpFullRefresh(false);
}

void Playermovement::HpFullRefresh(bool FullChange) {
  HealthObject* health = PlayerHealth.Get();
  if (!health) return;
  if (FullChange) {
    // Without play data the component's existing maximum is used as the starting value.
    health->InitHp(PlayDataManager::current ? PlayDataManager::current->GetPlayerTotalHp() : health->MaxHp);
  } else {
    health->PlayerMaxHpChange();
  }
  health->PlayerHpRefresh();
}

double Playermovement::GetCurrentHp() const {
  const HealthObject* health = PlayerHealth.Get();
  return health ? health->GetCurrentHp() : 0.0;
}

void Playermovement::AtkSpeecBuff() {
  AtkSpeed = PlayDataManager::GetBuffInfinit() || PlayDataManager::GetBuff(0) > 0 ? kBuffedAtkSpeed : kBaseAtkSpeed;
}


void Playermovement::ActiveDieWindow() {
  // Keeps a repeated death from triggering the animation and DieStageLevel again while the window
  // is open.
  if (StageEventUI::current && StageEventUI::current->GetDieWindowActive()) return;
  if (animator) {
    animator->speed = kDeathAnimationSpeed;
    animator->SetTrigger("Die");
  }
  if (StageEventUI::current) StageEventUI::current->OpenDieWindow();
  PlayDataManager::DieStageLevel();
  if (CamFollow::current) CamFollow::current->StartCoroutine("DieCamLoopStart", CamFollow::current->DieCamLoopStart());
  stopped_ = true;
  SetEnabled(false);
  if (SkillPadGroup::current) SkillPadGroup::current->AutoStop();
  StopAI = true;
}

// Same ending as ActiveDieWindow, but opens no window, leaves DieStageLevel alone and has no guard
// against a second call.
void Playermovement::stopPlayer() {
  if (animator) {
    animator->speed = kDeathAnimationSpeed;
    animator->SetTrigger("Die");
  }
  if (CamFollow::current) CamFollow::current->StartCoroutine("DieCamLoopStart", CamFollow::current->DieCamLoopStart());
  stopped_ = true;
  SetEnabled(false);
  if (SkillPadGroup::current) SkillPadGroup::current->AutoStop();
  StopAI = true;
}
