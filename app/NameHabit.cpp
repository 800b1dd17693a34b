#include "app/NameHabit.h"

#include <iterator>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"

namespace tolvarin {
namespace {

constexpr double kGlanceEvery = 0.5;
constexpr std::string_view kNameWindow = "UserNameWindow";
constexpr std::string_view kNameInput = "nameinput";
constexpr std::string_view kConfirmPanel = "CompObj";
constexpr std::string_view kChatWindow = "ChattingManager";
constexpr std::string_view kChatInput = "SendText";

// A shown, usable input field by name under a parent of the given name (whether or not a panel
// lies over it for the moment).
tv::InputField* ShownInput(std::string_view name, std::string_view parent) {
  for (tv::InputField* field : tv::FindObjectsOfType<tv::InputField>()) {
    const tv::GameObject& object = field->gameObject();
    if (object.name == name && field->IsInteractable() && object.parent() && object.parent()->name == parent)
      return field;
  }
  return nullptr;
}

}  // namespace

double NameHabit::Pause(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

bool NameHabit::GreetInChat(double now) {
  tv::InputField* chat = ShownInput(kChatInput, kChatWindow);
  if (!chat) return false;
  if (actAt_ < 0.0) actAt_ = now + Pause(2.0, 6.0);
  if (now < actAt_) return false;
  tv::Input::Type(*chat, kGreeting);
  tv::Input::Submit(*chat);
  step_ = Step::Done;
  return false;
}

bool NameHabit::Tick(double now) {
  if (now < nextLook_) return handsIn_;
  nextLook_ = now + kGlanceEvery;
  handsIn_ = Glance(now);
  return handsIn_;
}

bool NameHabit::Glance(double now) {
  if (step_ == Step::Done) return false;
  if (step_ == Step::Greet) return GreetInChat(now);

  tv::InputField* input = ShownInput(kNameInput, kNameWindow);
  if (!input) {
    // The window went: after a confirmed name the player greets in the chat; otherwise it
    // waits for the window to come back.
    step_ = step_ == Step::Confirm ? Step::Greet : Step::Idle;
    actAt_ = -1.0;
    return false;
  }
  if (actAt_ < 0.0) actAt_ = now + Pause(0.8, 2.0);
  if (now < actAt_) return true;
  actAt_ = -1.0;
  switch (step_) {
    case Step::Idle:
      if (name_.empty()) name_ = std::string(kNames[std::uniform_int_distribution<size_t>(0, std::size(kNames) - 1)(random_)]);
      step_ = Step::Type;
      break;
    case Step::Type:
      // A window shown again still holds what was typed before.
      if (input->text().empty() && habit_look::InReach(*input)) tv::Input::Type(*input, name_);
      step_ = Step::Register;
      break;
    case Step::Register:
      if (tv::Button* reg = habit_look::Pressable("RegisterBtn", kNameWindow)) tv::Input::Click(*reg);
      step_ = Step::Confirm;
      break;
    case Step::Confirm:
      if (tv::Button* yes = habit_look::Pressable("YesBtn", kConfirmPanel))
        tv::Input::Click(*yes);
      else
        step_ = Step::Register;  // the question went away unanswered: register again
      break;
    case Step::Greet:
    case Step::Done:
      break;
  }
  return true;
}

}  // namespace tolvarin
