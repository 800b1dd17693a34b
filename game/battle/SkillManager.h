#pragma once
// Makes the skill objects that skill animations ask for. A stand-in that records the request,
// until the skill-object work replaces it; the arguments are those the objects need.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

class SkillManager : public tv::Component {
 public:
  static inline tv::Current<SkillManager> current;

  void Awake() override { current.Claim(this, "Not Single SkillManager"); }
  void CreateSkill(int index, double damage, float radius, int targetCount, tv::GameObject* caster) {
    (void)caster;
    lastIndex = index;
    lastDamage = damage;
    lastRadius = radius;
    lastTargetCount = targetCount;
    ++created;
  }

  int created = 0;
  int lastIndex = -1;
  double lastDamage = 0.0;
  float lastRadius = 0.0f;
  int lastTargetCount = 0;
};
