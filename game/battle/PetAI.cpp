/*
 * Drives a pet by polling and by animation events. Update runs two timers, searches for the
 * nearest enemy once a second and chases the one it holds; Chase only steers the agent and sets
 * animator flags. Damage lands when the model's events reach PetEvent, which passes them up to the
 * pet, so OnAttack has to look its target up again at that moment.
 */
#include "game/battle/PetAI.h"

#include <limits>

#include "engine/core/Time.h"
#include "game/battle/EnemyAI.h"
#include "game/battle/HealthObject.h"
#include "game/state/PlayDataManager.h"

void PetAI::Awake() {
  if (auto* controller = gameObject().GetComponentInChildren<tv::Animator>(true)) animator = controller->handle<tv::Animator>();
  if (auto* nav = GetComponent<tv::NavMeshAgent>()) m_Nav = nav->handle<tv::NavMeshAgent>();
}

void PetAI::Update() {
  const float dt = tv::Time::deltaTime();
  AtkTimer += dt;
  AutoTimer += dt;
  if (AutoTimer >= kSearchEvery) {
    FindTarget();
    AutoTimer = 0.0f;
  }
  if (target) Chase();
}

// The old target is dropped before the search, so finding nobody within reach leaves none, and a
// nearer enemy takes over even while the old one lives. Of two equally near, the first listed
// wins.
void PetAI::FindTarget() {
  target.Reset();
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

void PetAI::Chase() {
  tv::GameObject* enemy = target.Get();
  if (!enemy) return;
  const tv::Vector3 at = enemy->transform().position();
  const tv::Vector3 here = transform().position();
  // Looking at a point at the pet's own height turns it without tilting it.
  transform().LookAt({at.x, here.y, at.z});
  if (tv::Vector3::Distance(at, here) < kMeleeRange) {
    if (m_Nav) m_Nav->Stop();
    if (animator) {
      animator->SetBool("Atk", true);
      animator->SetBool("Run", false);
    }
    // AtkTimer also runs while the pet walks or idles, so after 10 s without a skill the first
    // frame in melee range triggers one.
    if (AtkTimer >= kSkillEvery) {
      if (animator) animator->SetTrigger("Skill");
      AtkTimer = 0.0f;
    }
  } else {
    if (animator) {
      animator->SetBool("Atk", false);
      animator->SetBool("Run", true);
    }
    if (m_Nav) {
      m_Nav->Resume();
      m_Nav->SetDestination(at);
    }
  }
}

// With a hero stat of 100 and a pet factor of 0.2 the hit is 100 * 5 * 0.2 = 100.
double PetAI::PetDamage() const {
  PlayDataManager* data = PlayDataManager::current.Get();
  if (!data) return 0.0;
  return data->GetTotalState(POWERTYPE::BASEDAM_HERO) * 5.0 * data->GetPetDamagePer(petIndex);
}

void PetAI::OnAttack() {
  tv::GameObject* enemy = target.Get();
  if (!enemy) return;
  HealthObject* health = enemy->GetComponent<HealthObject>();
  if (!health) return;
  const double damage = PetDamage();
  // When OnDamage returns true the next target is sought at once, without waiting for the
  // one-second search.
  if (health->OnDamage(damage)) FindTarget();
  health->DamageTextCreate(damage, DMAGE_TEXT_TYPE::NORMAL, true);
}

void PetAI::OnMeDistAttack() { SkillAttack(kSkillReach, kSkillTargets, transform().position()); }

void PetAI::OnFrontDistAttack() {
  SkillAttack(kSkillReach, kSkillTargets, transform().position() + transform().forward() * 2.0f);
}

// Strikes in the order of the tag search, not nearest first. Enemies out of reach or without
// health do not use up count: with a count of 3 and five in reach, the first three listed are hit.
void PetAI::SkillAttack(float dist, int count, tv::Vector3 pos) {
  if (count <= 0) return;
  // A kill in this walk can end the stage and clear the map: entries destroyed meanwhile are
  // skipped.
  for (tv::GameObject* enemy : tv::FindGameObjectsWithTag("Enemy")) {
    if (enemy->IsDestroyed() || !enemy->CompareTag("Enemy")) continue;
    HealthObject* health = enemy->GetComponent<HealthObject>();
    if (!health || tv::Vector3::Distance(enemy->transform().position(), pos) > dist) continue;
    const double damage = PetDamage();
    health->OnDamage(damage);
    health->DamageTextCreate(damage, DMAGE_TEXT_TYPE::NORMAL, false);
    if (--count == 0) return;
  }
}

void PetEvent::Awake() {
  if (auto* owner = gameObject().GetComponentInParent<PetAI>()) pet = owner->handle<PetAI>();
}

void PetEvent::LateUpdate() { CarryRootMotion(transform(), 1.0f); }

void PetEvent::OnAnimationEvent(std::string_view functionName, int intParameter) {
  if (functionName == "OnAttack") OnAttack();
  else if (functionName == "OnMeDistAttack") OnMeDistAttack();
  else if (functionName == "OnFrontDistAttack") OnFrontDistAttack();
  else if (functionName == "PlayParticleEffect") PlayParticleEffect(intParameter);
  else if (functionName == "PlayEffect") PlayEffect(intParameter);
}

void PetEvent::OnAttack() {
  if (pet) pet->OnAttack();
}
void PetEvent::OnMeDistAttack() {
  if (pet) pet->OnMeDistAttack();
}
void PetEvent::OnFrontDistAttack() {
  if (pet) pet->OnFrontDistAttack();
}
void PetEvent::PlayParticleEffect(int /*index*/) {
  if (Fx) Fx->Play();
}
void PetEvent::PlayEffect(int /*index*/) {}

// Both calls remove components only; the pet's object stays in the scene.
void PetAI::StopAI() {
  if (m_Nav) tv::Destroy(m_Nav.Get());
  tv::Destroy(this);
}
