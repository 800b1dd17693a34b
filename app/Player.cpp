#include "app/Player.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace tolvarin {
namespace {

constexpr const char* kBossButton = "BossButton";
constexpr const char* kRouletteWindow = "Roulette";
constexpr const char* kSpinButton = "SpinBtn";

tv::Button* ShownButton(const char* name) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
    if (button->gameObject().name == name && button->IsInteractable()) return button;
  return nullptr;
}

}  // namespace

// A person needs a moment between seeing the button and pressing it.
double Player::ReactionDelay() { return std::uniform_real_distribution<double>(0.4, 1.2)(random_); }

void Player::SpinAnOpenRoulette(double now) {
  tv::Button* spin = nullptr;
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject* window = button->gameObject().parent();
    if (button->gameObject().name == kSpinButton && window && window->name == kRouletteWindow &&
        button->IsInteractable())
      spin = button;
  }
  if (!spin) {
    spinAt_ = -1.0;
    return;
  }
  if (spinAt_ < 0.0) spinAt_ = now + ReactionDelay();
  if (now >= spinAt_) {
    tv::Input::Click(*spin);
    spinAt_ = -1.0;
  }
}

void Player::Tick(double now) {
  // The windows lie over the stage: the boss button stays in reach while a window is open. One
  // habit at a time has its hands in the windows.
  if (!(growthBusy_ || stageSelectBusy_ || equipBusy_ || shopBusy_ || arenaBusy_)) questBusy_ = quest_.Tick(now);
  if (!(questBusy_ || stageSelectBusy_ || equipBusy_ || shopBusy_ || arenaBusy_)) growthBusy_ = growth_.Tick(now);
  if (!(questBusy_ || growthBusy_ || equipBusy_ || shopBusy_ || arenaBusy_)) stageSelectBusy_ = stageSelect_.Tick(now);
  if (!(questBusy_ || growthBusy_ || stageSelectBusy_ || shopBusy_ || arenaBusy_)) equipBusy_ = equip_.Tick(now);
  if (!(questBusy_ || growthBusy_ || stageSelectBusy_ || equipBusy_ || arenaBusy_)) shopBusy_ = shop_.Tick(now);
  if (!(questBusy_ || growthBusy_ || stageSelectBusy_ || equipBusy_ || shopBusy_)) arenaBusy_ = arena_.Tick(now);
  if (!(questBusy_ || growthBusy_ || stageSelectBusy_ || equipBusy_ || shopBusy_ || arenaBusy_)) autoSkill_.Tick(now);
  if (now < nextLook_) return;
  nextLook_ = now + kLookEvery;
  SpinAnOpenRoulette(now);
  tv::Button* boss = ShownButton(kBossButton);
  if (!boss) {
    pressAt_ = -1.0;
    return;
  }
  if (pressAt_ < 0.0) pressAt_ = now + ReactionDelay();
  if (now >= pressAt_) {
    tv::Input::Click(*boss);
    pressAt_ = -1.0;
  }
}

}  // namespace tolvarin
