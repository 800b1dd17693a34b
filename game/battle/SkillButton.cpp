/*
 * Turns a tap on a pad slot into either an equip choice or a skill cast, and runs the cooldown
 * that follows a cast. InitSkill sets the slot's skill and mode; OnClick then branches on
 * IsChanging, passing the slot number to SkillPadGroup or asking Playermovement to cast. An
 * accepted cast loads timer and timerMax, which Update counts down until the button is ready
 * again. The button's interactable flag doubles as the ready state that OnClick tests.
 */
#include "game/battle/SkillButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "base/Log.h"
#include "engine/core/Time.h"
#include "game/battle/Playermovement.h"
#include "game/meta/SkillList.h"
#include "game/battle/SkillPadGroup.h"
#include "game/state/ImageManager.h"
#include "platform/text/NumberText.h"

bool SkillButton::Interactable() const {
  const tv::Button* b = btn.Get();
  return b && b->interactable;
}

void SkillButton::SetInteractable(bool on) {
  if (tv::Button* b = btn.Get()) b->interactable = on;
}

void SkillButton::ShowCoolOverlay(bool on) {
  if (!DelaySlider.empty())
    if (tv::Image* overlay = DelaySlider.front().Get()) overlay->gameObject().SetActive(on);
}

void SkillButton::InitSkill(int _SkillIndex, bool _IsChanging) {
  SkillIndex = _SkillIndex;
  IsChanging = _IsChanging;
  tv::Image* icon = SkillIcon.Get();
  if (SkillIndex == -1) {
    if (icon) icon->gameObject().SetActive(false);
    SetInteractable(false);
  } else {
    if (icon) {
      icon->gameObject().SetActive(true);
      if (const ImageManager* images = ImageManager::current.Get()) icon->sprite = images->GetSkillImage(SkillIndex);
    }
    SetInteractable(true);
  }
  // Change mode overrides the choices above, so an empty or cooling slot can still be tapped as a
  // target. Outside it, a running cooldown keeps the button off even when a different skill has
  // just been put on the slot.
  if (IsChanging) SetInteractable(true);
  else if (IsCoolTimePlaying) SetInteractable(false);
}

void SkillButton::OnClick() {
  if (IsChanging) {
    if (SkillPadGroup* pad = SkillPadGroup::current.Get()) pad->OnChangeClick(slotNum);
    // Change mode is opened from the skill screen's detail panel; it has gone when the screen has.
    const SkillItemInfo* panel = SkillItemInfo::current.Get();
    if (SkillList* list = panel ? panel->itemlist.Get() : nullptr) list->OnRefresh();
    else tv::Log::Warning("SkillButton: no skill list to refresh after equipping");
    return;
  }
  if (!Interactable()) return;
  Playermovement* hero = Playermovement::current.Get();
  // The cooldown starts only once SkillClick accepts the cast; a refusal leaves the button ready
  // for another tap.
  if (SkillIndex < 0 || !hero || !hero->SkillClick(SkillIndex)) return;
  timerMax = timer = hero->GetSkillCoolTime();
  IsCoolTimePlaying = true;
  SetInteractable(false);
  ShowCoolOverlay(true);
}

void SkillButton::AutoSkillClick() {
  // In change mode an automatic tap would equip the chosen skill on this slot, so it is dropped.
  if (!IsChanging) OnClick();
}

void SkillButton::Update() {
  if (timer >= 0.0f) {
    timer -= tv::Time::deltaTime();
    // Truncating and adding one makes a started second count as whole: 2.4 seconds left shows 3,
    // and 0.4 shows 1.
    if (tv::Text* text = TimeText.Get()) text->text = tv::text::FormatInt(static_cast<int>(std::trunc(timer)) + 1);
    // A cooldown of no length (the state before the first one) shows the overlay full.
    const float fill = timerMax > 0.0f ? timer / timerMax : 1.0f;
    for (const auto& overlay : DelaySlider)
      if (tv::Image* image = overlay.Get()) image->SetFillAmount(fill);
  } else if (IsCoolTimePlaying) {
    // Reached on the frame after timer fell below zero, and once per cooldown because the flag is
    // cleared here.
    timer = 0.0f;
    ShowCoolOverlay(false);
    SetInteractable(true);
    IsCoolTimePlaying = false;
  }
}
