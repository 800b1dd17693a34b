/*
 * Condenses the hero totals into one figure for the top bar and animates its changes. PowerUpdate
 * compares a fresh CalcPower with prepower, and a difference either starts SubLoop or feeds the
 * running one through subdata and subtimer. Awake has to seed prepower first, or the first update
 * would announce the whole figure as a gain.
 */
#include "game/state/PowerManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

void PowerManager::Awake() {
  current.Claim(this, "Not Single PowerManager");
  // The first figure is shown without a pop-up: it is not a change.
  prepower = CalcPower();
  ShowPower(prepower);
}

double PowerManager::CalcPower() const {
  PlayDataManager* pdm = PlayDataManager::current.Get();
  if (!pdm) return 0.0;
  using P = POWERTYPE;
  auto t = [pdm](P kind) { return pdm->GetTotalState(kind); };
  double a = (t(P::CRIDAM_HERO) + t(P::PENDAM_HERO) + t(P::SCRIDAM_HERO) + t(P::BASEHPPER_HERO) +
              t(P::BASEDAMPER_HERO)) *
             100.0;
  // The weakness factors lower monsters' hit points; only a sum below 0 could make this count.
  const double w = (t(P::HPDEC_BOSS) + t(P::HPDEC_MONS)) * -1000.0;
  if (w > 0.0) a = a + w;
  // After the final * 10, a chance of 0.01 is worth 100 points, a damage bonus of 0.1 also 100,
  // one point of base damage 10 and one base hit point 0.1.
  const double p = ((t(P::CRIPER_HERO) + t(P::PENPER_HERO) + t(P::SCRIPER_HERO) + t(P::ATKSPEED_HERO)) * 1000.0 + a +
                    t(P::BASEDAM_HERO) + t(P::BASEHP_HERO) * 0.01) *
                   10.0;
  return static_cast<double>(tv::text::SaturatingToLong(p));
}

void PowerManager::PowerUpdate() {
  const double p = CalcPower();
  // Exact comparison works because CalcPower returns whole numbers.
  if (p == prepower) return;
  subtimer = 3.0f;
  const float change = static_cast<float>(p) - static_cast<float>(prepower);
  tv::GameObject* popup = NewPowerPrint.Get();
  if (popup && popup->activeSelf()) {
    // A visible pop-up takes the new change into its target: +50 followed by -20 counts towards
    // +30.
    subdata = subdata + change;
  } else {
    subdata = change;
    StartCoroutine("SubLoop", SubLoop());
  }
  prepower = p;
  ShowPower(p);
}

void PowerManager::ShowPower(double power) {
  if (tv::Text* text = TopUIPower.Get()) text->text = tv::text::FormatDouble(power);
}

tv::Routine PowerManager::SubLoop() {
  if (tv::GameObject* popup = NewPowerPrint.Get()) popup->SetActive(true);
  float v = 0.0f;
  while (subtimer >= 0.0f) {
    const float dt = tv::Time::deltaTime();
    subtimer -= dt;
    // Each frame closes 3 * dt of the remaining gap: with a target of 100 and dt = 0.1, v goes 0,
    // 30, 51. The cap at 1 stops a long frame from overshooting.
    v = v + (subdata - v) * std::min(1.0f, dt * 3.0f);
    const bool gain = subdata >= 0.0f;
    const tv::Color color = gain ? tv::Color(0, 1, 0, 1) : tv::Color(1, 0, 0, 1);
    if (tv::Text* amount = SubPower.Get()) {
      // A loss shows as a positive number under a turned arrow.
      amount->text = tv::text::FormatFloat(static_cast<float>(tv::text::RoundHalfEven(gain ? v : -v)));
      amount->color = color;
    }
    if (tv::Image* arrow = ArrowImage.Get()) {
      arrow->color = color;
      arrow->transform().SetRotation(gain ? tv::Quaternion::identity() : tv::Quaternion::Euler(180.0f, 0.0f, 0.0f));
    }
    co_await tv::EndOfFrame{};
  }
  co_await tv::WaitForSeconds{0.5f};
  if (tv::GameObject* popup = NewPowerPrint.Get())
    if (auto* animator = popup->GetComponent<tv::Animator>()) animator->SetTrigger("Fade");
  co_await tv::WaitForSeconds{0.5f};
  // The handle is fetched again after the wait, since the object may be gone by then. Hiding it
  // lets the next change start a new loop.
  if (tv::GameObject* popup = NewPowerPrint.Get()) popup->SetActive(false);
}
