#pragma once
// A skill object: cast in front of its caster, it strikes the fighters of the other side near
// it in pulses and removes itself 10 seconds after it is armed. It carries its caster's side
// and damage roll, so an object cast by the arena opponent strikes the hero with the
// opponent's figures. Once its caster has died or gone it strikes nothing more.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/state/ItemData.h"

class HealthObject;

// Whom a skill object strikes and how its hits are rolled.
struct SkillStrike {
  std::string targetTag = "Enemy";
  // One damage roll: the amount, with the kind of hit written to the argument.
  std::function<double(DMAGE_TEXT_TYPE&)> roll;
  // Who cast it, and its hit points when it has them (a dying monster loses them at once).
  tv::Handle<tv::GameObject> caster;
  tv::Handle<HealthObject> casterHealth;
  bool casterMortal = false;

  void SetCaster(tv::GameObject& who);
  // The caster is still there and has not died.
  bool CasterFighting() const;

  // The hero's side: monsters and the opponent, rolled with the player's own figures.
  static SkillStrike Hero();
};

class SkillObject : public tv::Component {
 public:
  static constexpr float kLifetime = 10.0f;

  float dist = 0.0f;
  int count = 0;
  double SkillDamage = 0.0;
  float AtkDelay = 0.7f;
  float StartDelay = 0.0f;
  tv::Handle<tv::GameObject> collTarget;
  SkillStrike strike = SkillStrike::Hero();

  void Awake() override;

  void Init(double damage, float _dist, int _count);
  // One pulse: up to `count` fighters of the struck side within `dist` of `collTarget`, in the
  // order of the scene search.
  void Pulse();

 private:
  tv::Routine PulseLoop();
};
