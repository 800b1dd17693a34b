#pragma once
// The arena opponent, played by this device. A stand-in with the operations the stage calls,
// until the arena work replaces it: it keeps the snapshot, its own hit points and its name.
#include <string>

#include "engine/core/Component.h"
#include "game/battle/HealthObject.h"
#include "game/battle/PVPINFO.h"

class PlayerNetWork : public tv::Component {
 public:
  void Init(const PVPINFO& info) {
    name = info.name.value_or(std::string());
    skin = info.skinIndex;
    if (auto* health = GetComponent<HealthObject>()) {
      health->InitHp(info.myHp);
      health->SetBoss(3);
    }
  }
  void InitAI() {
    name.clear();
    if (auto* health = GetComponent<HealthObject>()) {
      health->InitHp(100.0);
      health->SetBoss(3);
    }
  }
  void stopPlayer() { stopped = true; }
  double GetCurrentHp() const {
    const auto* health = GetComponent<HealthObject>();
    return health ? health->GetCurrentHp() : 0.0;
  }

  // The opponent model's animation events, answered like the hero's.
  void OnAttack() {}
  void OnMeDistAttack() {}
  void OnFrontDistAttack() {}
  void PlayParticleEffect(int /*index*/) {}
  void OnHealMe() {}
  void OnSkillObject(int /*index*/) {}
  void SkillEnd() {}

  std::string name;
  int skin = 0;
  bool stopped = false;
};
