#include "app/Player.h"

#include "app/HabitLook.h"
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
    if (button->gameObject().name == name && habit_look::InReach(*button)) return button;
  return nullptr;
}

}  // namespace

Player::Player(std::uint64_t seed)
    : random_(seed),
      windowHabits_{[this](double now) { return name_.Tick(now); },
                    [this](double now) { return quest_.Tick(now); },
                    [this](double now) { return growth_.Tick(now); },
                    [this](double now) { return stageSelect_.Tick(now); },
                    [this](double now) { return equip_.Tick(now); },
                    [this](double now) { return shop_.Tick(now); },
                    [this](double now) { return arena_.Tick(now); }} {}

// A person needs a moment between seeing the button and pressing it.
double Player::ReactionDelay() { return std::uniform_real_distribution<double>(0.4, 1.2)(random_); }

void Player::SpinAnOpenRoulette(double now) {
  tv::Button* spin = nullptr;
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject* window = button->gameObject().parent();
    if (button->gameObject().name == kSpinButton && window && window->name == kRouletteWindow &&
        habit_look::InReach(*button))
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

// One habit at a time has its hands in the windows. While it keeps them there the others wait;
// once it lets go, the habits after it in the list get their turn in the same frame, and the
// first that reaches in holds the windows from then on.
void Player::TickWindowHabits(double now) {
  for (std::size_t habit = 0; habit < windowHabits_.size(); ++habit) {
    if (inWindows_ && *inWindows_ != habit) continue;
    inWindows_ = windowHabits_[habit](now) ? std::optional<std::size_t>(habit) : std::nullopt;
  }
}

void Player::Tick(double now) {
  // A stage result opens over every window: it is read and put away before the hands go back
  // into them. The lobby windows lie under the stage's HUD: the boss button stays in reach while
  // one is open.
  if (!stageSelect_.CloseResults(now)) TickWindowHabits(now);
  if (!inWindows_) autoSkill_.Tick(now);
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
