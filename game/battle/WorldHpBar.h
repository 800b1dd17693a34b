#pragma once
// The hit-point bar over a fighter: the bar shows the latest value at once, and a trailing
// image behind it slides after it, so that the player sees how much a hit took.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

class WorldHpBar : public tv::Component {
 public:
  static constexpr float kFollowRate = 2.0f;

  tv::Handle<tv::Slider> hpslider;
  tv::Handle<tv::Image> FollowHp;
  double maxhp = 1.0;
  double HP = 0.0;

  void Update() override;

  void InitHpbar(double Maxhp);
  void OnHpRefresh(double hp);
};
