#include "app/ShopHabit.h"

#include <string>
#include <string_view>
#include <vector>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace tolvarin {
namespace {

constexpr double kVisitEvery = 40.0;

using habit_look::StartsWith;

// Shown, pressable buttons whose name starts with `prefix` and whose parent is named `parent`
// (any parent when empty).
std::vector<tv::Button*> Shown(std::string_view prefix, std::string_view parent = {}) {
  std::vector<tv::Button*> found;
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject& object = button->gameObject();
    if (!StartsWith(object.name, prefix) || !habit_look::InReach(*button)) continue;
    if (!parent.empty() && !(object.parent() && object.parent()->name == parent)) continue;
    found.push_back(button);
  }
  return found;
}

tv::Button* First(std::string_view prefix, std::string_view parent = {}) {
  const std::vector<tv::Button*> found = Shown(prefix, parent);
  return found.empty() ? nullptr : found.front();
}

bool ShownObject(std::string_view name) {
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
    if (button->gameObject().name == name && button->gameObject().activeInHierarchy()) return true;
  return false;
}

// The close button of the menu window that holds `inside`.
tv::Button* CloseOf(const tv::GameObject* inside) {
  for (const tv::GameObject* o = inside; o; o = o->parent())
    if (tv::GameObject* close = o->Find("CloseBtn"))
      if (tv::Button* button = close->GetComponent<tv::Button>(); button && habit_look::InReach(*button)) return button;
  return nullptr;
}

// The shown box a quest pointer lies on; nullptr when the pointers lie on no box.
tv::Button* PointedBox() {
  for (tv::Button* box : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject& object = box->gameObject();
    if (StartsWith(object.name, "ShopProduct") && object.activeInHierarchy() && object.parent() &&
        object.parent()->name == "BoxPage" && habit_look::PointerOn(object))
      return box;
  }
  return nullptr;
}

// The buff entry beside the ad button shows while its buff runs.
bool BuffRunning(const tv::Button& adButton, int index) {
  const tv::GameObject* panel = adButton.gameObject().parent();
  const tv::GameObject* entry = panel ? panel->Find("BuffImage" + std::to_string(index)) : nullptr;
  return entry && entry->activeSelf();
}

}  // namespace

double ShopHabit::Pause(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

bool ShopHabit::StartShop() {
  tv::Button* menu = First("MenuBtn3");
  if (!menu || menu->gameObject().name != "MenuBtn3") return false;
  tv::Input::Click(*menu);
  step_ = Step::ShopTab;
  return true;
}

bool ShopHabit::StartPass() {
  tv::Button* menu = First("MenuBtn6");
  if (!menu || menu->gameObject().name != "MenuBtn6") return false;
  tv::Input::Click(*menu);
  step_ = Step::Pass;
  track_ = 0;
  return true;
}

bool ShopHabit::Tick(double now) {
  if (now < nextAct_) return step_ != Step::Idle;
  nextAct_ = now + Pause(0.5, 1.1);
  switch (step_) {
    case Step::Idle:
      if (tv::Button* ad = First("BuffAdBtn0"); ad && !BuffRunning(*ad, 0)) tv::Input::Click(*ad);
      if (StartShop() || StartPass()) return true;
      nextAct_ = now + kVisitEvery + Pause(0.0, 10.0);
      return false;
    case Step::ShopTab:
      if (tv::Button* tab = First("Tab0", "TapToggle")) tv::Input::Click(*tab);
      step_ = Step::BuyBox;
      return true;
    case Step::BuyBox: {
      // A box the quest chain points at comes first: its pointer is tapped away, then the box is
      // bought once the gems cover it, and until then the gems are kept for it. Otherwise the box
      // buttons are pressable only while the gems cover their price, and the first shown is the
      // cheapest weapon box the gems reach.
      tv::Button* box = questBox_.Get();
      questBox_.Reset();
      if (!box) {
        if (tv::Button* pointed = PointedBox()) {
          tv::Button* pointer = habit_look::PointerOn(pointed->gameObject());
          if (habit_look::InReach(*pointed) && habit_look::InReach(*pointer)) {
            tv::Input::Click(*pointer);
            questBox_ = pointed->handle<tv::Button>();
            return true;
          }
        } else {
          box = First("ShopProduct", "BoxPage");
        }
      }
      if (box && habit_look::InReach(*box)) {
        tv::Input::Click(*box);
        step_ = Step::Reveal;
        nextAct_ = now + Pause(2.0, 3.0);
      } else {
        step_ = Step::CloseShop;
      }
      return true;
    }
    case Step::Reveal:
      if (tv::Button* close = First("CloseButton", "ListWindow")) {
        tv::Input::Click(*close);
        step_ = Step::CloseShop;
      }
      return true;
    case Step::CloseShop: {
      tv::Button* anyBox = nullptr;
      for (tv::Button* b : tv::FindObjectsOfType<tv::Button>())
        if (b->gameObject().name == "ShopProduct0" && b->gameObject().activeInHierarchy()) anyBox = b;
      if (tv::Button* close = anyBox ? CloseOf(&anyBox->gameObject()) : nullptr) tv::Input::Click(*close);
      if (!StartPass()) {
        step_ = Step::Idle;
        nextAct_ = now + kVisitEvery + Pause(0.0, 10.0);
        return false;
      }
      return true;
    }
    case Step::Pass:
      if (tv::Button* tab = First("Tab" + std::to_string(track_), "BattlePassWindow")) tv::Input::Click(*tab);
      step_ = Step::PassTrack;
      return true;
    case Step::PassTrack: {
      // A claimable slot's button is the only pressable one of its row; ad-paid VIP day slots
      // are left alone.
      const std::string panel = "BattlePassObj" + std::to_string(track_);
      for (std::string_view row : {"Freeslot", "VIPslot"})
        for (tv::Button* slot : Shown(row, panel)) {
          tv::GameObject* ads = slot->gameObject().Find("AdsObj");
          if (ads && ads->activeSelf()) continue;
          tv::Input::Click(*slot);
          return true;
        }
      if (++track_ < 3) {
        step_ = Step::Pass;
        return true;
      }
      tv::Button* tab = First("Tab0", "BattlePassWindow");
      if (tv::Button* close = tab ? CloseOf(&tab->gameObject()) : nullptr) tv::Input::Click(*close);
      step_ = Step::Idle;
      nextAct_ = now + kVisitEvery + Pause(0.0, 10.0);
      return false;
    }
  }
  return false;
}

}  // namespace tolvarin
