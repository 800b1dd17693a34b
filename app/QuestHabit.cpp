#include "app/QuestHabit.h"

#include <string>
#include <string_view>

#include "app/HabitLook.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace tolvarin {
namespace {

using habit_look::kPointer;
using habit_look::StartsWith;

constexpr std::string_view kQuestBar = "QuestButton";
constexpr std::string_view kMenuEntry = "MenuBtn";

bool ParentIs(const tv::GameObject& control, std::string_view prefix) {
  return control.parent() && StartsWith(control.parent()->name, prefix);
}

// The controls whose use the habit knows: opening a menu entry or a tab, a press on an upgrade
// or claim button, the boss challenge, the arena's start, the quest bar; on the item screens a
// list slot, the panel's upgrade and equip buttons, a pet slot and a skill-pad slot; a box in the
// shop, the relic box and a tier of the mission pass.
bool Knows(const tv::GameObject& control) {
  const std::string_view name = control.name;
  if (name == kQuestBar || name == "BossButton" || StartsWith(name, kMenuEntry) || StartsWith(name, "Tab")) return true;
  if (name == "FlowTabBtn" || name == "SoulTabBtn" || name == "DemonTabBtn") return true;
  if (name == "PVPTabBtn" || name == "PVPStartBtn") return true;
  if (ParentIs(control, "ContantsList") || StartsWith(name, "EquipPetSlot")) return true;
  if ((name == "RevampBtn" || name == "EquipBtn") && ParentIs(control, "OptionBtn")) return true;
  if (StartsWith(name, "SkillSlot") && ParentIs(control, "SkillPad")) return true;
  if (StartsWith(name, "ShopProduct") && ParentIs(control, "BoxPage")) return true;
  if (StartsWith(name, "Freeslot") && ParentIs(control, "BattlePassObj")) return true;
  if (name == "GemBuyBtn" && ParentIs(control, "RelicsWindow")) return true;
  if (name != "BuyBtn" || !control.parent()) return false;
  const std::string_view row = control.parent()->name;
  return StartsWith(row, "GoldStateButton") || StartsWith(row, "RedGemStateButton") || StartsWith(row, "AchievementsBtn");
}

tv::Button* Usable(tv::GameObject* object) {
  if (!object || !object->activeInHierarchy()) return nullptr;
  tv::Button* button = object->GetComponent<tv::Button>();
  return button && habit_look::InReach(*button) ? button : nullptr;
}

// A pointer that will be followable once what lies over it for the moment (a stage result, a
// window opened over it) has gone.
bool FollowableWhenUncovered(const tv::Button& pointer) {
  tv::GameObject* control = pointer.gameObject().parent();
  tv::Button* button = control ? control->GetComponent<tv::Button>() : nullptr;
  return pointer.gameObject().name == kPointer && pointer.IsInteractable() && control && Knows(*control) && button &&
         button->IsInteractable();
}

// A shown pointer on a known control that can be pressed now. A pointer on a control that
// cannot (a box the gems do not reach, a tier not yet due) is left for later.
bool Followable(const tv::Button& pointer) {
  return FollowableWhenUncovered(pointer) && tv::Input::PressLands(pointer) &&
         tv::Input::PressLands(*pointer.gameObject().parent());
}

tv::Button* ShownButtonNamed(std::string_view name) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
    if (button->gameObject().name == name && habit_look::InReach(*button)) return button;
  return nullptr;
}

bool Under(const tv::GameObject& object, const tv::GameObject* window) {
  for (const tv::GameObject* o = object.parent(); o; o = o->parent())
    if (o == window) return true;
  return false;
}

// A pointer to follow: the quest bar's first, as a waiting reward comes before the next quest's
// controls, then one inside the window the habit has open, then any other.
tv::Button* PointerToFollow(const tv::GameObject* openWindow) {
  tv::Button* inside = nullptr;
  tv::Button* other = nullptr;
  for (tv::Button* pointer : tv::FindObjectsOfType<tv::Button>()) {
    if (!Followable(*pointer)) continue;
    if (pointer->gameObject().parent()->name == kQuestBar) return pointer;
    tv::Button*& slot = openWindow && Under(pointer->gameObject(), openWindow) ? inside : other;
    if (!slot) slot = pointer;
  }
  return inside ? inside : other;
}

// The window a menu entry opens: "Window" + the entry's number, beside the bottom menu.
tv::GameObject* WindowOf(const tv::GameObject& entry) {
  const tv::GameObject* menu = entry.parent();
  const tv::GameObject* canvas = menu ? menu->parent() : nullptr;
  if (!canvas) return nullptr;
  return canvas->Find("Window" + std::string(std::string_view(entry.name).substr(kMenuEntry.size())));
}

// Whether a pointer the habit would follow, now or once uncovered, is shown inside the window;
// pointers it would not follow do not keep the window open.
bool PointsInside(const tv::GameObject& window) {
  for (tv::Button* pointer : tv::FindObjectsOfType<tv::Button>())
    if (FollowableWhenUncovered(*pointer) && Under(pointer->gameObject(), &window)) return true;
  return false;
}

// The reveal of a bought box (in the shop, or of the relic box), shown over its window until its
// close button is pressed.
const tv::GameObject* ShownReveal(const tv::GameObject& window) {
  for (const char* path : {"ShopWindow/ListWindow", "RelicsWindow/OpenWindow"})
    if (const tv::GameObject* reveal = window.Find(path); reveal && reveal->activeInHierarchy()) return reveal;
  return nullptr;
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
  tv::GameObject* open = OpenWindow();
  tv::Button* pointer = PointerToFollow(open);
  if (!pointer) return false;
  tv::GameObject* control = pointer->gameObject().parent();
  // A menu entry leads to another window: the one open is put away first.
  if (open && StartsWith(control->name, kMenuEntry) && WindowOf(*control) != open) return PutAway(*open);
  pendingControl_ = control->handle();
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

tv::GameObject* QuestHabit::OpenWindow() {
  tv::GameObject* window = openedWindow_.Get();
  if (window && window->activeInHierarchy()) return window;
  openedWindow_.Reset();
  return nullptr;
}

bool QuestHabit::PutAway(tv::GameObject& window) {
  // A box's reveal is closed first; until its close button can be pressed the habit waits.
  if (const tv::GameObject* reveal = ShownReveal(window)) {
    tv::Button* done = Usable(reveal->Find("CloseButton"));
    if (done) tv::Input::Click(*done);
    return done != nullptr;
  }
  openedWindow_.Reset();
  tv::Button* close = Usable(window.Find("CloseBtn"));
  if (!close) return false;
  tv::Input::Click(*close);
  return true;
}

bool QuestHabit::CloseOpenedWindow() {
  tv::GameObject* window = OpenWindow();
  return window && !PointsInside(*window) && PutAway(*window);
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
