#include "app/ArenaHabit.h"

#include <string_view>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"

namespace tolvarin {
namespace {

constexpr double kVisitEvery = 50.0;
constexpr double kReplyPatience = 5.0;
constexpr double kGlanceEvery = 0.5;

using habit_look::Pressable;

// The shop's duel tickets: the fourth row of the ticket shop on its gem page.
constexpr const char* kShopMenu = "MenuBtn3";
constexpr const char* kGemPageTab = "Tab2";
constexpr const char* kTicketRow = "GameMShopProd3";

// The close button of the menu window that holds `inside`.
tv::Button* CloseOf(const tv::GameObject* inside) {
  for (const tv::GameObject* o = inside; o; o = o->parent())
    if (tv::GameObject* close = o->Find("CloseBtn"))
      if (tv::Button* button = close->GetComponent<tv::Button>(); button && habit_look::InReach(*button)) return button;
  return nullptr;
}

void CloseDungeonMenu() {
  tv::Button* tab = Pressable("PVPTabBtn");
  tv::GameObject* menu = tab ? tab->gameObject().parent() : nullptr;
  tv::GameObject* close = menu ? menu->Find("CloseBtn") : nullptr;
  if (auto* button = close ? close->GetComponent<tv::Button>() : nullptr; button && habit_look::InReach(*button))
    tv::Input::Click(*button);
}

}  // namespace

double ArenaHabit::Pause(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

void ArenaHabit::LeaveResult(double now) {
  if (tv::Button* leave = Pressable("PVPResultBtn")) {
    if (leaveAt_ < 0.0) leaveAt_ = now + Pause(2.0, 4.0);
    if (now >= leaveAt_) {
      tv::Input::Click(*leave);
      leaveAt_ = -1.0;
    }
  } else {
    leaveAt_ = -1.0;
  }
}

void ArenaHabit::Rest(double now) {
  step_ = Step::Idle;
  nextAct_ = now + kVisitEvery + Pause(0.0, 15.0);
}

bool ArenaHabit::Tick(double now) {
  // A glance for the result window now and then, not a search of the screen every frame.
  if (now >= nextGlance_) {
    nextGlance_ = now + kGlanceEvery;
    LeaveResult(now);
  }
  if (now < nextAct_) return step_ != Step::Idle;
  switch (step_) {
    case Step::Idle: {
      tv::Button* entry = Pressable("DungeonMenuBtn");
      if (!entry) {
        nextAct_ = now + Pause(5.0, 10.0);
        return false;
      }
      tv::Input::Click(*entry);
      step_ = Step::Menu;
      nextAct_ = now + Pause(0.6, 1.2);
      return true;
    }
    case Step::Menu: {
      tv::Button* tab = Pressable("PVPTabBtn");
      if (!tab) break;
      tv::Input::Click(*tab);
      step_ = Step::Tab;
      nextAct_ = now + Pause(0.6, 1.2);
      return true;
    }
    case Step::Tab: {
      tv::Button* start = Pressable("PVPStartBtn");
      if (!start) {
        // No ticket: off to the shop for some.
        CloseDungeonMenu();
        step_ = Step::Shop;
        nextAct_ = now + Pause(0.6, 1.2);
        return true;
      }
      tv::Input::Click(*start);
      step_ = Step::Waiting;
      giveUpAt_ = now + kReplyPatience;
      nextAct_ = now + 0.5;
      return true;
    }
    case Step::Waiting:
      // The duel hides the menu when it starts; a menu still open after a while got no reply.
      if (Pressable("PVPStartBtn") && now < giveUpAt_) {
        nextAct_ = now + 0.5;
        return true;
      }
      if (Pressable("PVPStartBtn") || Pressable("PVPTabBtn")) CloseDungeonMenu();
      break;
    case Step::Shop: {
      tv::Button* shop = Pressable(kShopMenu);
      if (!shop) break;
      tv::Input::Click(*shop);
      step_ = Step::ShopTab;
      nextAct_ = now + Pause(0.6, 1.2);
      return true;
    }
    case Step::ShopTab: {
      tv::Button* tab = Pressable(kGemPageTab, "TapToggle");
      if (!tab) break;  // the shop did not open
      tv::Input::Click(*tab);
      step_ = Step::BuyTickets;
      nextAct_ = now + Pause(0.8, 1.5);
      return true;
    }
    case Step::BuyTickets:
      // The buy button is pressable only while the gems cover today's price.
      if (tv::Button* buy = Pressable("BuyBtn", kTicketRow)) {
        tv::Input::Click(*buy);
        step_ = Step::CloseShop;
        nextAct_ = now + Pause(0.8, 1.5);
        return true;
      }
      [[fallthrough]];
    case Step::CloseShop:
      if (tv::Button* tab = Pressable(kGemPageTab, "TapToggle"))
        if (tv::Button* close = CloseOf(&tab->gameObject())) tv::Input::Click(*close);
      break;
  }
  Rest(now);
  return false;
}

}  // namespace tolvarin
