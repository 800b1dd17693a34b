/*
 * Walks a visit as a state machine: each Tick that is due makes one Act call, step_ picks what
 * that call looks for, and its result chooses between a short pause and the long rest that ends
 * the visit. No button pointer is kept between calls, only step_, tab_ and padSlot_, so each step
 * searches the screen afresh. The equipment half leads into the skill half, which cycles through
 * pick, equip and place until the pad is full, no unmarked owned skill is left or an expected
 * button is out of reach.
 */
#include "app/EquipHabit.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace tolvarin {
namespace {

constexpr double kVisitEvery = 45.0;
constexpr int kEquipTabs = 3;
constexpr int kPadSlots = 4;

// Accepts `under` at any height above the button, unlike habit_look::Pressable, which looks at the
// direct parent.
tv::Button* ShownButton(std::string_view name, std::string_view under = {}) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    if (button->gameObject().name != name || !habit_look::InReach(*button)) continue;
    if (under.empty()) return button;
    for (const tv::GameObject* o = button->gameObject().parent(); o; o = o->parent())
      if (o->name == under) return button;
  }
  return nullptr;
}

// A missing child counts as not shown. activeSelf reads the child's own flag, not whether its
// ancestors are active.
bool Shown(const tv::GameObject& slot, const char* child) {
  const tv::GameObject* part = slot.Find(child);
  return part && part->activeSelf();
}

// The pressable slots of a list, in list order.
std::vector<tv::Button*> ListSlots(std::string_view screen) {
  std::vector<tv::Button*> slots;
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    // The button must sit directly in the list, while the screen may be any ancestor above it.
    const tv::GameObject* list = button->gameObject().parent();
    const tv::GameObject* owner = list ? list->parent() : nullptr;
    if (!list || list->name != "ContantsList" || !habit_look::InReach(*button)) continue;
    while (owner && owner->name != screen) owner = owner->parent();
    if (owner) slots.push_back(button);
  }
  return slots;
}

// The furthest slot that shows a count gauge (owned) and, with `unmarkedOnly`, no equipped mark.
tv::Button* BestOwned(const std::vector<tv::Button*>& slots, bool unmarkedOnly) {
  tv::Button* best = nullptr;
  for (tv::Button* slot : slots) {
    const tv::GameObject& object = slot->gameObject();
    if (!Shown(object, "ItemCountSlider")) continue;
    if (unmarkedOnly && Shown(object, "EQICON")) continue;
    // Later matches overwrite earlier ones: with slots 0, 1 and 4 owned the result is 4, or 1 if 4
    // is marked and `unmarkedOnly` is set.
    best = slot;
  }
  return best;
}

// The first pad slot that shows no skill icon.
int EmptyPadSlot() {
  // Tests activeInHierarchy instead of InReach, so a pad slot covered by a window still counts.
  for (int i = 0; i < kPadSlots; ++i)
    for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
      if (button->gameObject().name == "SkillSlot" + std::to_string(i) && button->gameObject().activeInHierarchy() &&
          !Shown(button->gameObject(), "Icon"))
        return i;
  return -1;
}

}  // namespace

double EquipHabit::Pause(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

void EquipHabit::CloseWindowOf(const char* screen) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    if (button->gameObject().name != "CloseBtn" || !habit_look::InReach(*button)) continue;
    const tv::GameObject* window = button->gameObject().parent();
    if (window && window->Find(screen)) {
      tv::Input::Click(*button);
      return;
    }
  }
}

bool EquipHabit::NextTabOrSkills() {
  // Tabs 0 and 1 lead to the next tab; after tab 2 the counter reaches 3 and the window closes.
  if (++tab_ < kEquipTabs) {
    step_ = Step::EquipTab;
    return true;
  }
  CloseWindowOf("EquipScreen");
  step_ = Step::SkillsOpen;
  return true;
}

bool EquipHabit::Act() {
  switch (step_) {
    case Step::Idle:
      if (tv::Button* menu = ShownButton("MenuBtn1")) {
        tv::Input::Click(*menu);
        tab_ = 0;
        step_ = Step::EquipTab;
        return true;
      }
      // Without the menu entry the equipment half is skipped in this same call. The recursion goes
      // one level deep, since SkillsOpen does not call Act.
      step_ = Step::SkillsOpen;
      return Act();
    case Step::EquipTab:
      if (tv::Button* tab = ShownButton("Tab" + std::to_string(tab_), "EquipScreen")) {
        tv::Input::Click(*tab);
        step_ = Step::EquipPick;
        return true;
      }
      CloseWindowOf("EquipScreen");
      step_ = Step::SkillsOpen;
      return true;
    case Step::EquipPick: {
      tv::Button* best = BestOwned(ListSlots("EquipScreen"), false);
      // Marked slots must stay in the search: leaving them out would pick a lower item whenever
      // the furthest one is already equipped.
      if (!best || Shown(best->gameObject(), "EQICON")) return NextTabOrSkills();
      tv::Input::Click(*best);
      step_ = Step::EquipConfirm;
      return true;
    }
    case Step::EquipConfirm:
      if (tv::Button* equip = ShownButton("EquipBtn", "EquipItemInfo")) tv::Input::Click(*equip);
      return NextTabOrSkills();
    case Step::SkillsOpen:
      if (tv::Button* menu = ShownButton("MenuBtn2")) {
        tv::Input::Click(*menu);
        step_ = Step::SkillPick;
        return true;
      }
      return false;
    case Step::SkillPick: {
      // Kept in padSlot_ because SkillPlace needs the same slot two steps later; -1 ends the
      // visit.
      padSlot_ = EmptyPadSlot();
      tv::Button* skill = padSlot_ < 0 ? nullptr : BestOwned(ListSlots("SkillScreen"), true);
      if (!skill) {
        CloseWindowOf("SkillScreen");
        return false;
      }
      tv::Input::Click(*skill);
      step_ = Step::SkillEquip;
      return true;
    }
    case Step::SkillEquip:
      if (tv::Button* equip = ShownButton("EquipBtn", "SkillItemInfo")) {
        tv::Input::Click(*equip);
        step_ = Step::SkillPlace;
        return true;
      }
      CloseWindowOf("SkillScreen");
      return false;
    case Step::SkillPlace:
      if (tv::Button* pad = ShownButton("SkillSlot" + std::to_string(padSlot_))) tv::Input::Click(*pad);
      // SkillPick looks at the pad again, so a slot that now shows an icon is passed over.
      step_ = Step::SkillPick;
      return true;
  }
  return false;
}

bool EquipHabit::Tick(double now) {
  if (now < nextAct_) return step_ != Step::Idle;
  if (Act()) {
    nextAct_ = now + Pause(0.4, 1.0);
    return true;
  }
  // Also resets a visit that ended midway, so the next one starts from the menu.
  step_ = Step::Idle;
  nextAct_ = now + kVisitEvery + Pause(0.0, 15.0);
  return false;
}

}  // namespace tolvarin
