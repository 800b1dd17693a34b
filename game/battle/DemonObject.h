#pragma once
// The demon of the demon hunt: a boss that cannot be killed, whose damage doubles every 5 s
// after the first 7, and whose damage taken is the hunt's score, refreshed every 0.5 s.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class HealthObject;
class EnemyAI;

class DemonObject : public tv::Component {
 public:
  tv::Handle<HealthObject> health;
  tv::Handle<EnemyAI> enemyAI;

  void Start() override;

  void AddDamage();
  void DamageRefresh();
};

// The demon hunt's score panel: the best score and the live one.
class DemonPointPrint : public tv::Component {
 public:
  tv::Handle<tv::Text> HighScoreText;
  tv::Handle<tv::Text> CurrentScore;

  void OnEnable() override;
  void PointUp(double damage);
};
