/*
 * Steers a monster each frame: a timer runs the search for a hero, and Chase turns, walks or
 * attacks according to the distance. Damage is not dealt by Chase; it only sets the attack
 * animation, whose "OnAttack" event reaches AttackObject on the model and is passed up to
 * EnemyAI::OnAttack. The model's root motion is moved to its parent in LateUpdate.
 */
#include "game/battle/EnemyAI.h"

#include <limits>

#include "engine/core/Time.h"
#include "game/battle/HealthObject.h"

void EnemyAI::Awake() {
  if (auto* controller = gameObject().GetComponentInChildren<tv::Animator>(true)) animator = controller->handle<tv::Animator>();
  if (auto* nav = GetComponent<tv::NavMeshAgent>()) m_Nav = nav->handle<tv::NavMeshAgent>();
}

void EnemyAI::Update() {
  AutoTimer += tv::Time::deltaTime();
  if (AutoTimer >= kSearchEvery) {
    FindTarget();
    AutoTimer = 0.0f;
  }
  Chase();
}

// A monster keeps the hero it has found, however far the hero goes.
void EnemyAI::FindTarget() {
  if (target) return;
  target.Reset();
  TargetDistance = std::numeric_limits<float>::infinity();
  const tv::Vector3 here = transform().position();
  for (tv::GameObject* hero : tv::FindGameObjectsWithTag("Player")) {
    const float d = tv::Vector3::Distance(hero->transform().position(), here);
    // Keeps the nearest: with heroes at 5 and 3 units the second replaces the first. One at
    // exactly 6 is not taken.
    if (d < kSearchRadius && d < TargetDistance) {
      TargetDistance = d;
      target = hero->handle();
    }
  }
}

void EnemyAI::Chase() {
  tv::GameObject* hero = target.Get();
  if (!hero) return;
  const tv::Vector3 at = hero->transform().position();
  const tv::Vector3 here = transform().position();
  // The hero's point is taken at the monster's own height, so a height difference does not tilt
  // the body.
  transform().LookAt({at.x, here.y, at.z});
  if (tv::Vector3::Distance(at, here) < kMeleeRange) {
    if (m_Nav) m_Nav->Stop();
    if (animator) {
      animator->SetBool("Atk", true);
      animator->SetBool("Run", false);
    }
  } else {
    if (animator) {
      animator->SetBool("Run", true);
      animator->SetBool("Atk", false);
    }
    if (m_Nav) {
      m_Nav->Resume();
      m_Nav->SetDestination(at);
    }
  }
}

void EnemyAI::OnAttack() {
  tv::GameObject* hero = target.Get();
  if (!hero) return;
  if (auto* health = hero->GetComponent<HealthObject>()) health->OnDamage(EnemyDamage);
}

void EnemyAI::StopAI() {
  // Removing the agent ends the walking, and removing this component ends the searches and
  // strikes.
  if (m_Nav) tv::Destroy(m_Nav.Get());
  tv::Destroy(this);
}

void CarryRootMotion(tv::Transform& model, float factor) {
  const tv::Vector3 offset = model.localPosition;
  // An offset on y alone is left in place.
  if (offset.x == 0.0f && offset.z == 0.0f) return;
  // With factor 0.5 a model 0.2 ahead moves its parent 0.1 ahead. The reset below keeps the same
  // offset from being applied again next frame.
  if (tv::Transform* parent = model.parent()) parent->Translate(offset * factor, tv::Space::Self);
  model.localPosition = tv::Vector3::zero();
}

void AttackObject::LateUpdate() { CarryRootMotion(transform(), MovePower); }

void AttackObject::OnAnimationEvent(std::string_view functionName, int /*intParameter*/) {
  if (functionName == "OnAttack") OnAttack();
}

void AttackObject::OnAttack() {
  if (auto* ai = gameObject().GetComponentInParent<EnemyAI>()) ai->OnAttack();
}
