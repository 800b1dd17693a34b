#pragma once
// A pet: it turns to the nearest monster within 6 units every second, runs to it, strikes it in
// melee and, at most once every 10 s, plays its skill, whose events strike up to three monsters
// around it. Its model relays the events (PetEvent). Pets take no damage.
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/ParticleSystem.h"

class PetAI : public tv::Component {
 public:
  static constexpr float kSearchEvery = 1.0f;
  static constexpr float kSearchRadius = 6.0f;
  static constexpr float kMeleeRange = 0.7f;
  static constexpr float kSkillEvery = 10.0f;
  static constexpr float kSkillReach = 2.0f;
  static constexpr int kSkillTargets = 3;

  tv::Handle<tv::Animator> animator;
  tv::Handle<tv::NavMeshAgent> m_Nav;
  float AtkTimer = 0.0f;
  float AutoTimer = 0.0f;
  int petIndex = 0;
  tv::Handle<tv::GameObject> target;
  float TargetDistance = 0.0f;

  void Awake() override;
  void Update() override;

  void OnAttack();
  void OnMeDistAttack();
  void OnFrontDistAttack();
  void SkillAttack(float dist, int count, tv::Vector3 pos);
  // The damage of one pet hit, computed afresh.
  double PetDamage() const;
  void FindTarget();
  // As a monster's: no more walking or searching.
  void StopAI();
  // A pet's hit is worked out afresh from the hero's stats on every strike, so there is no
  // stored damage for this to set.
  void SetDamage(double /*damage*/) {}
  void SetPetIndex(int index) { petIndex = index; }

 private:
  void Chase();
};

// On a pet's model: forwards the animation events to its pet and carries the root motion over.
class PetEvent : public tv::Component, public tv::AnimationEventReceiver {
 public:
  tv::Handle<PetAI> pet;
  tv::Handle<tv::ParticleSystem> Fx;

  void Awake() override;
  void LateUpdate() override;
  void OnAnimationEvent(std::string_view functionName, int intParameter) override;

  void OnAttack();
  void OnMeDistAttack();
  void OnFrontDistAttack();
  void PlayParticleEffect(int index);
  void PlayEffect(int index);
};
