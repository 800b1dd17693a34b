#include "app/AutoSkillHabit.h"

#include <string_view>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace tolvarin {
namespace {

constexpr std::string_view kAutoButton = "AutoSkillButton";
constexpr std::string_view kAutoGlow = "AutoFx";

bool ShownOff(const tv::Button& button) {
  if (!habit_look::InReach(button)) return false;
  const tv::GameObject* glowObject = button.gameObject().Find(kAutoGlow);
  const tv::ParticleSystem* glow = glowObject ? glowObject->GetComponent<tv::ParticleSystem>() : nullptr;
  return glow && !glow->isPlaying();
}

}  // namespace

// The pad's auto button when it is shown, pressable and not glowing (auto-skill off). The
// button once found is remembered (a person knows where it is); a new scene brings a new one.
tv::Button* AutoSkillHabit::AutoButtonShownOff() {
  if (!button_) {
    for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
      if (button->gameObject().name == kAutoButton) button_ = button->handle<tv::Button>();
  }
  tv::Button* button = button_.Get();
  return button && ShownOff(*button) ? button : nullptr;
}

bool AutoSkillHabit::Tick(double now) {
  if (now < nextLook_) return false;
  nextLook_ = now + kLookEvery;
  tv::Button* button = AutoButtonShownOff();
  if (!button) {
    pressAt_ = -1.0;
    return false;
  }
  if (pressAt_ < 0.0) pressAt_ = now + std::uniform_real_distribution<double>(0.5, 2.0)(random_);
  if (now < pressAt_) return false;
  tv::Input::Click(*button);
  pressAt_ = -1.0;
  return true;
}

}  // namespace tolvarin
