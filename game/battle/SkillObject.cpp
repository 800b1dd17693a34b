/*
 * Deals a cast skill's damage in timed pulses around a point. Init stores the figures and starts
 * PulseLoop, which calls Pulse after StartDelay and then every AtkDelay seconds. Each pulse uses
 * the SkillStrike for the target tag, the damage roll and the check that the caster still fights,
 * so the strike must be set before the first pulse.
 */
#include "game/battle/SkillObject.h"

#include <vector>

#include "game/battle/HealthObject.h"
#include "game/state/PlayDataManager.h"

SkillStrike SkillStrike::Hero() {
  SkillStrike s;
  s.targetTag = "Enemy";
  s.roll = [](DMAGE_TEXT_TYPE& kind) { return PlayDataManager::current ? PlayDataManager::current->GetTotalDamage(kind) : 0.0; };
  return s;
}

void SkillStrike::SetCaster(tv::GameObject& who) {
  caster = who.handle();
  HealthObject* health = who.GetComponent<HealthObject>();
  casterHealth = health ? health->handle<HealthObject>() : nullptr;
  // Remembers that the caster had hit points, so a HealthObject that vanishes later counts as
  // death, while a caster that never had one can keep fighting.
  casterMortal = health != nullptr;
}

bool SkillStrike::CasterFighting() const {
  const tv::GameObject* who = caster.Get();
  if (!who || who->IsDestroyed()) return false;
  if (!casterMortal) return true;
  const HealthObject* health = casterHealth.Get();
  return health && !health->m_Die;
}

void SkillObject::Awake() {
  if (!collTarget) collTarget = gameObject().handle();
}

void SkillObject::Init(double damage, float _dist, int _count) {
  // PulseLoop has no exit of its own, so the removal booked here is what bounds the pulses.
  tv::Destroy(&gameObject(), kLifetime);
  dist = _dist;
  count = _count;
  SkillDamage = damage;
  StartCoroutine("PulseLoop", PulseLoop());
}

tv::Routine SkillObject::PulseLoop() {
  co_await tv::WaitForSeconds{StartDelay};
  while (true) {
    Pulse();
    co_await tv::WaitForSeconds{AtkDelay};
  }
}

void SkillObject::Pulse() {
  if (!strike.roll || !strike.CasterFighting()) return;
  const tv::GameObject* from = collTarget.Get();
  // If the aim point has gone, the pulse is measured from the skill object itself.
  const tv::Vector3 centre = (from ? from : &gameObject())->transform().position();
  int budget = count;
  // A snapshot: a kill may remove fighters from the scene while the pulse walks it.
  const std::vector<tv::GameObject*> fighters = tv::FindGameObjectsWithTag(strike.targetTag);
  for (tv::GameObject* fighter : fighters) {
    if (budget <= 0) break;
    if (fighter->IsDestroyed() || !fighter->activeInHierarchy()) continue;
    if (tv::Vector3::Distance(fighter->transform().position(), centre) > dist) continue;
    HealthObject* health = fighter->GetComponent<HealthObject>();
    if (!health) continue;
    DMAGE_TEXT_TYPE kind = DMAGE_TEXT_TYPE::NORMAL;
    // Each fighter gets its own roll, and the roll also sets the kind that the damage text needs.
    // A roll of 50 with SkillDamage 1.5 deals 75.
    const double damage = strike.roll(kind) * SkillDamage;
    health->OnDamage(damage);
    health->DamageTextCreate(damage, kind, false);
    // Only real hits use up the budget; fighters skipped above cost nothing.
    --budget;
  }
}
