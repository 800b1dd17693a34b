#pragma once
// A monster's behaviour: it finds the hero within 6 units, keeps it once found, runs to it and
// strikes it with the fixed damage the director gave it. Its model relays the attack event and
// the root motion (AttackObject).
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/nav/NavMeshAgent.h"

class EnemyAI : public tv::Component {
 public:
  static constexpr float kSearchEvery = 1.0f;
  static constexpr float kSearchRadius = 6.0f;
  static constexpr float kMeleeRange = 1.0f;

  tv::Handle<tv::Animator> animator;
  tv::Handle<tv::NavMeshAgent> m_Nav;
  float AutoTimer = 0.0f;
  double EnemyDamage = 1.0;
  tv::Handle<tv::GameObject> target;
  float TargetDistance = 0.0f;

  void Awake() override;
  void Update() override;

  void OnAttack();
  // The monster died: no more walking or searching.
  void StopAI();
  void SetDamage(double damage) { EnemyDamage = damage; }
  void AddDamage() { EnemyDamage *= 2.0; }

 private:
  void FindTarget();
  void Chase();
};

// On a monster's model: the attack animation's event and the root motion, carried over to the
// monster's object by `MovePower`.
class AttackObject : public tv::Component, public tv::AnimationEventReceiver {
 public:
  float MovePower = 1.0f;

  void LateUpdate() override;
  void OnAnimationEvent(std::string_view functionName, int intParameter) override;
  void OnAttack();
};

// The root-motion carry-over that monster, pet and hero models share: an offset on x or z moves
// the parent by the offset times `factor` along the parent's own axes, and the model returns to
// its parent's origin.
void CarryRootMotion(tv::Transform& model, float factor);
