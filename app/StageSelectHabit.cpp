#include "app/StageSelectHabit.h"

#include <optional>
#include <string_view>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "platform/text/NumberText.h"

namespace tolvarin {
namespace {

constexpr double kVisitEvery = 45.0;
constexpr int kSoulEvery = 3;
constexpr int kFieldEnergy = 3;  // what a field dungeon's entry costs
constexpr int kTowerEnergy = 5;  // and a soul-tower step's

using habit_look::Pressable;
using habit_look::StartsWith;

// The last pressable soul-tower step tab: the highest step open.
tv::Button* HighestOpenStep() {
  tv::Button* highest = nullptr;
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject& object = button->gameObject();
    if (!StartsWith(object.name, "StepTab") || !habit_look::InReach(*button)) continue;
    if (!highest || object.name.size() > highest->gameObject().name.size() ||
        (object.name.size() == highest->gameObject().name.size() && object.name > highest->gameObject().name))
      highest = button;
  }
  return highest;
}

// The object of the button named `name`, shown or not (a tab's label is read through it).
const tv::GameObject* ButtonObjectNamed(std::string_view name) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
    if (button->gameObject().name == name) return &button->gameObject();
  return nullptr;
}

// Whether the quest bar shows the soul-tower quest: its title reads as the soul tab's label (so
// it is read while the dungeon menu, where the tab shows, is open).
bool QuestAsksForTheSoulTower() {
  const tv::GameObject* bar = ButtonObjectNamed("QuestButton");
  const tv::GameObject* tab = ButtonObjectNamed("SoulTabBtn");
  const tv::GameObject* title = bar ? bar->Find("TitleText") : nullptr;
  const tv::GameObject* label = tab ? tab->Find("Label") : nullptr;
  const tv::Text* titleText = title ? title->GetComponent<tv::Text>() : nullptr;
  const tv::Text* labelText = label ? label->GetComponent<tv::Text>() : nullptr;
  return titleText && labelText && !labelText->text.empty() && StartsWith(titleText->text, labelText->text);
}

// The energy the lobby shows ("12/20"); nullopt when it cannot be read.
std::optional<int> ShownEnergy() {
  for (tv::Text* text : tv::FindObjectsOfType<tv::Text>()) {
    if (text->gameObject().name != "EnergyText") continue;
    const std::string_view shown = text->text;
    return tv::text::ParseInt(shown.substr(0, shown.find('/')));
  }
  return std::nullopt;
}

// The soul tower is still ahead while its tab lies under its lock or the quest bar asks for it:
// a field dungeon is entered then only when the energy of a tower entry stays in hand.
bool FieldLeavesTheTowerItsEnergy() {
  const tv::GameObject* tab = ButtonObjectNamed("SoulTabBtn");
  const tv::Button* tabButton = tab ? tab->GetComponent<tv::Button>() : nullptr;
  const bool towerAhead = (tabButton && !habit_look::InReach(*tabButton)) || QuestAsksForTheSoulTower();
  const std::optional<int> energy = ShownEnergy();
  return !towerAhead || !energy || *energy >= kFieldEnergy + kTowerEnergy;
}

}  // namespace

double StageSelectHabit::Pause(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random_);
}

bool StageSelectHabit::CloseResults(double now) {
  // The stage result: a glance at the rewards, then the close button.
  tv::Button* close = Pressable("CloseBtn", "WindowObject");
  if (close) {
    if (closeAt_ < 0.0) closeAt_ = now + Pause(1.0, 2.5);
    if (now >= closeAt_) {
      tv::Input::Click(*close);
      closeAt_ = -1.0;
    }
  } else {
    closeAt_ = -1.0;
  }
  // The demon hunt's result: its button reloads the stage once the score has been read.
  tv::Button* leave = Pressable("DemonResultBtn");
  if (leave) {
    if (leaveAt_ < 0.0) leaveAt_ = now + Pause(4.0, 6.0);
    if (now >= leaveAt_) {
      tv::Input::Click(*leave);
      leaveAt_ = -1.0;
    }
  } else {
    leaveAt_ = -1.0;
  }
  return close || leave;
}

void StageSelectHabit::CloseMenu() {
  if (tv::Button* tab = Pressable("FlowTabBtn"))
    if (tv::GameObject* menu = tab->gameObject().parent())
      if (tv::GameObject* close = menu->Find("CloseBtn"))
        if (auto* button = close->GetComponent<tv::Button>(); button && habit_look::InReach(*button)) tv::Input::Click(*button);
}

bool StageSelectHabit::OpenTab(const char* tab, Step next, double now) {
  tv::Button* button = Pressable(tab);
  if (!button) {
    step_ = Step::Idle;
    nextAct_ = now + kVisitEvery;
    return false;
  }
  tv::Input::Click(*button);
  step_ = next;
  nextAct_ = now + Pause(0.6, 1.2);
  return true;
}

bool StageSelectHabit::AfterDemon(double now) {
  if (soulFirst_ && Pressable("SoulTabBtn")) return OpenTab("SoulTabBtn", Step::Soul, now);
  return OpenTab("FlowTabBtn", Step::Field, now);
}

bool StageSelectHabit::Tick(double now) {
  if (now < nextAct_) return step_ != Step::Idle;
  switch (step_) {
    case Step::Idle: {
      // The entry button is on the HUD only while no stage limit runs.
      tv::Button* entry = Pressable("DungeonMenuBtn");
      if (!entry) {
        nextAct_ = now + Pause(5.0, 10.0);
        return false;
      }
      tv::Input::Click(*entry);
      soulFirst_ = ++visits_ % kSoulEvery == 0;
      step_ = Step::Menu;
      nextAct_ = now + Pause(0.6, 1.2);
      return true;
    }
    case Step::Menu:
      soulFirst_ = soulFirst_ || QuestAsksForTheSoulTower();
      // A tab under its quest lock cannot be pressed: the visit goes on with the next one.
      if (Pressable("DemonTabBtn")) return OpenTab("DemonTabBtn", Step::Demon, now);
      return AfterDemon(now);
    case Step::Demon:
      if (tv::Button* start = Pressable("DemonStartBtn")) {
        tv::Input::Click(*start);
        break;
      }
      return AfterDemon(now);
    case Step::Field:
      if (tv::Button* enter = Pressable("EnterBtn"); enter && FieldLeavesTheTowerItsEnergy()) {
        tv::Input::Click(*enter);
        break;
      }
      if (!soulFirst_ && Pressable("SoulTabBtn")) return OpenTab("SoulTabBtn", Step::Soul, now);
      CloseMenu();
      break;
    case Step::Soul:
      if (tv::Button* stepTab = HighestOpenStep()) tv::Input::Click(*stepTab);
      step_ = Step::SoulStep;
      nextAct_ = now + Pause(0.5, 1.0);
      return true;
    case Step::SoulStep:
      if (tv::Button* start = Pressable("SoulStartBtn")) {
        tv::Input::Click(*start);
        break;
      }
      if (soulFirst_) return OpenTab("FlowTabBtn", Step::Field, now);
      CloseMenu();
      break;
  }
  step_ = Step::Idle;
  nextAct_ = now + kVisitEvery + Pause(0.0, 15.0);
  return false;
}

}  // namespace tolvarin
