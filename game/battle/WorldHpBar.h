#pragma once
// The hit-point bar over a fighter. A stand-in that only keeps the values it is given, until
// the hit-feedback work draws the bar; the calls and their arguments stay as they are.
#include "engine/core/Component.h"

class WorldHpBar : public tv::Component {
 public:
  void InitHpbar(double maxHp) {
    MaxHp = maxHp;
    Hp = maxHp;
  }
  void OnHpRefresh(double hp) { Hp = hp; }

  double Hp = 0.0;
  double MaxHp = 0.0;
};
