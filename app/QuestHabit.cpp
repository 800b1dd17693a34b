#include "app/QuestHabit.h"

#include <string_view>

#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace tolvarin {
namespace {

constexpr std::string_view kPointer = "QuestClicker";
constexpr std::string_view kQuestBar = "QuestButton";
constexpr std::string_view kMenuEntry = "MenuBtn";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The controls whose use the habit knows: opening a menu entry or a tab, a press on an upgrade
// or claim button, the boss challenge, the arena's start, the quest bar.
bool Knows(const tv::GameObject& control) {
  const std::string_view name = control.name;
  if (name == kQuestBar || name == "BossButton" || StartsWith(name, kMenuEntry) || StartsWith(name, "Tab")) return true;
  if (name == "FlowTabBtn" || name == "SoulTabBtn" || name == "DemonTabBtn") return true;
  if (name == "PVPTabBtn" || name == "PVPStartBtn") return true;
  if (name != "BuyBtn" || !control.parent()) return false;
  const std::string_view row = control.parent()->name;
  return StartsWith(row, "GoldStateButton") || StartsWith(row, "RedGemStateButton") || StartsWith(row, "AchievementsBtn");
}

tv::Button* Usable(tv::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return nullptr;
  tv::Button* button = object->GetComponent<tv::Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

tv::Button* ShownButtonNamed(std::string_view name) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
    if (button->gameObject().name == name && button->IsInteractable()) return button;
  return nullptr;
}

// A shown pointer on a control the habit knows; the quest bar's first, as a waiting reward
// comes before the next quest's controls.
tv::Button* PointerToFollow() {
  tv::Button* found = nullptr;
  for (tv::Button* pointer : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject& object = pointer->gameObject();
    if (object.name != kPointer || !pointer->IsInteractable() || !object.parent() || !Knows(*object.parent())) continue;
    if (object.parent()->name == kQuestBar) return pointer;
    if (!found) found = pointer;
  }
  return found;
}

// The window a menu entry opens: "Window" + the entry's number, beside the bottom menu.
tv::GameObject* WindowOf(const tv::GameObject& entry) {
  const tv::GameObject* menu = entry.parent();
  const tv::GameObject* canvas = menu ? menu->parent() : nullptr;
  if (!canvas) return nullptr;
  return canvas->Find("Window" + std::string(std::string_view(entry.name).substr(kMenuEntry.size())));
}

// Whether a pointer the habit would follow is shown inside the window; pointers on controls it
// does not know do not keep the window open.
bool PointsInside(const tv::GameObject& window) {
  for (tv::Button* pointer : tv::FindObjectsOfType<tv::Button>())
    if (const tv::GameObject* control = pointer->gameObject().parent();
        pointer->gameObject().name == kPointer && pointer->IsInteractable() && control && Knows(*control))
      for (const tv::GameObject* o = pointer->gameObject().parent(); o; o = o->parent())
        if (o == &window) return true;
  return false;
}

}  // namespace

double QuestHabit::Pause() { return std::uniform_real_distribution<double>(0.4, 1.0)(random_); }

bool QuestHabit::PressControl() {
  tv::GameObject* control = pendingControl_.Get();
  pendingControl_.Reset();
  tv::Button* button = Usable(control);
  if (!button) return false;
  tv::Input::Click(*button);
  if (StartsWith(control->name, kMenuEntry))
    if (tv::GameObject* window = WindowOf(*control); window && window->activeSelf()) openedWindow_ = window->handle();
  return true;
}

bool QuestHabit::FollowPointer() {
  tv::Button* pointer = PointerToFollow();
  if (!pointer) return false;
  pendingControl_ = pointer->gameObject().parent()->handle();
  tv::Input::Click(*pointer);
  return true;
}

bool QuestHabit::ClaimDoneQuest() {
  tv::Button* bar = ShownButtonNamed(kQuestBar);
  tv::GameObject* title = bar ? bar->gameObject().Find("TitleText") : nullptr;
  const tv::Text* text = title ? title->GetComponent<tv::Text>() : nullptr;
  if (!text || text->color != tv::Color::green()) return false;
  tv::Input::Click(*bar);
  return true;
}

bool QuestHabit::CloseOpenedWindow() {
  tv::GameObject* window = openedWindow_.Get();
  if (!window || !window->activeInHierarchy()) {
    openedWindow_.Reset();
    return false;
  }
  if (PointsInside(*window)) return false;
  openedWindow_.Reset();
  tv::Button* close = Usable(window->Find("CloseBtn"));
  if (!close) return false;
  tv::Input::Click(*close);
  return true;
}

bool QuestHabit::Tick(double now) {
  if (now < nextAct_) return pendingControl_ || openedWindow_;
  if (PressControl() || FollowPointer() || ClaimDoneQuest() || CloseOpenedWindow()) {
    nextAct_ = now + Pause();
    return true;
  }
  nextAct_ = now + kLookEvery;
  return openedWindow_ || pendingControl_;
}

}  // namespace tolvarin
