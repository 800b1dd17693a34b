/*
 * Walks the dungeon menu as a state machine: Tick first lets CloseResults deal with result
 * windows, then waits for nextAct_ and takes one step, such as pressing a tab. OpenTab moves to
 * the next step or, when its tab cannot be pressed, ends the visit. soulFirst_ fixes the order of
 * the field and soul tabs for a visit, and the later one closes the menu if nothing was entered.
 */
#include "app/StageSelectHabit.h"

#include <string_view>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace tolvarin {
namespace {

constexpr double kVisitEvery = 45.0;
constexpr int kSoulEvery = 3;

using habit_look::Pressable;
using habit_look::StartsWith;

// The last pressable soul-tower step tab: the highest step open.
tv::Button* HighestOpenStep() {
  tv::Button* highest = nullptr;
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject& object = button->gameObject();
    if (!StartsWith(object.name, "StepTab") || !button->IsInteractable()) continue;
    // A longer name wins before the characters are compared, so StepTab10 beats StepTab9, which
    // plain string order would rank higher.
    if (!highest || object.name.size() > highest->gameObject().name.size() ||
        (object.name.size() == highest->gameObject().name.size() && object.name > highest->gameObject().name))
      highest = button;
  }
  return highest;
}

}  // namespace

double StageSelectHabit::Pause(double low, double high) {
  return std::uniform_real_distribution<double>(low, high)(random_);
}

// Both timers hold -1 while not running. A delay is drawn once, when its button is first seen:
// seen at 200.0 with a draw of 1.5, it is pressed on the first tick at or after 201.5. A button
// that disappears resets its timer, so the next window gets a new delay.
void StageSelectHabit::CloseResults(double now) {
  // The stage result: a glance at the rewards, then the close button.
  if (tv::Button* close = Pressable("CloseBtn", "WindowObject")) {
    if (closeAt_ < 0.0) closeAt_ = now + Pause(1.0, 2.5);
    if (now >= closeAt_) {
      tv::Input::Click(*close);
      closeAt_ = -1.0;
    }
  } else {
    closeAt_ = -1.0;
  }
  // The demon hunt's result: its button reloads the stage once the score has been read.
  if (tv::Button* leave = Pressable("DemonResultBtn")) {
    if (leaveAt_ < 0.0) leaveAt_ = now + Pause(4.0, 6.0);
    if (now >= leaveAt_) {
      tv::Input::Click(*leave);
      leaveAt_ = -1.0;
    }
  } else {
    leaveAt_ = -1.0;
  }
}

void StageSelectHabit::CloseMenu() {
  if (tv::Button* tab = Pressable("FlowTabBtn"))
    if (tv::GameObject* menu = tab->gameObject().parent())
      if (tv::GameObject* close = menu->Find("CloseBtn"))
        if (auto* button = close->GetComponent<tv::Button>(); button && button->IsInteractable()) tv::Input::Click(*button);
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

bool StageSelectHabit::Tick(double now) {
  // Comes before the wait below, so results are closed between visits too.
  CloseResults(now);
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
      // Visits without an entry button are not counted; visits 3, 6 and 9 try the soul tower
      // before the field.
      soulFirst_ = ++visits_ % kSoulEvery == 0;
      step_ = Step::Menu;
      nextAct_ = now + Pause(0.6, 1.2);
      return true;
    }
    case Step::Menu:
      return OpenTab("DemonTabBtn", Step::Demon, now);
    case Step::Demon:
      if (tv::Button* start = Pressable("DemonStartBtn")) {
        tv::Input::Click(*start);
        break;
      }
      return soulFirst_ ? OpenTab("SoulTabBtn", Step::Soul, now) : OpenTab("FlowTabBtn", Step::Field, now);
    case Step::Field:
      if (tv::Button* enter = Pressable("EnterBtn")) {
        tv::Input::Click(*enter);
        break;
      }
      if (!soulFirst_) return OpenTab("SoulTabBtn", Step::Soul, now);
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
  // A pressed start or enter button also ends the visit here; the next one is due 45 to 60
  // simulated seconds later.
  step_ = Step::Idle;
  nextAct_ = now + kVisitEvery + Pause(0.0, 15.0);
  return false;
}

}  // namespace tolvarin
