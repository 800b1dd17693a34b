/*
 * InitHpbar fills both bars and stores the divisor that OnHpRefresh needs; Update then closes the
 * gap between them.
 */
#include "game/battle/WorldHpBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void WorldHpBar::InitHpbar(double Maxhp) {
  if (tv::Slider* bar = hpslider.Get()) {
    bar->SetMaxValue(1.0f);
    bar->SetValue(1.0f);
  }
  if (tv::Image* trail = FollowHp.Get()) trail->SetFillAmount(1.0f);
  maxhp = Maxhp;
  HP = Maxhp;
}

void WorldHpBar::OnHpRefresh(double hp) {
  HP = hp;
  gameObject().SetActive(true);
  // Divided in double precision, then narrowed: huge hit points keep their ratio.
  if (tv::Slider* bar = hpslider.Get()) bar->SetValue(static_cast<float>(hp / maxhp));
}

void WorldHpBar::Update() {
  tv::Slider* bar = hpslider.Get();
  tv::Image* trail = FollowHp.Get();
  if (!bar || !trail) return;
  // With the bar at 0.4, the trail at 1.0 and a 0.05 second step, the trail covers a tenth of the
  // gap, to 0.94.
  if (bar->value() != trail->fillAmount())
    trail->SetFillAmount(tv::Mathf::Lerp(trail->fillAmount(), bar->value(), kFollowRate * tv::Time::deltaTime()));
}
