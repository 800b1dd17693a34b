/*
 * Works through the growth window and then the achievements, with step_ naming the window in hand
 * and nextAct_ holding back the next action. A step repeats while it finds something to buy or
 * claim, one item per due Tick, and moves on once it finds nothing. Prices and gold are known only
 * as shown text, which ReadAmount turns into numbers that can be compared.
 */
#include "app/GrowthHabit.h"

#include <string>

#include "app/HabitLook.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"

namespace tolvarin {
namespace {

// A finished visit adds 0 to 10 seconds to this.
constexpr double kVisitEvery = 30.0;
constexpr std::string_view kGoldRow = "GoldStateButton";
constexpr std::string_view kAchievementRow = "AchievementsBtn";

using habit_look::StartsWith;

// A shown, pressable button by name whose parent's name starts with `parentPrefix` (any parent
// when empty).
std::vector<tv::Button*> ShownButtons(std::string_view name, std::string_view parentPrefix = {}) {
  std::vector<tv::Button*> found;
  for (tv::Button* button : tv::FindObjectsOfType<tv::Button>()) {
    const tv::GameObject& object = button->gameObject();
    if (object.name != name || !habit_look::InReach(*button)) continue;
    // With a prefix given, a button without a parent is rejected.
    if (!parentPrefix.empty() && !(object.parent() && StartsWith(object.parent()->name, parentPrefix))) continue;
    found.push_back(button);
  }
  return found;
}

tv::Button* ShownButton(std::string_view name) {
  const std::vector<tv::Button*> found = ShownButtons(name);
  return found.empty() ? nullptr : found.front();
}

// Needs the text to be active and enabled, not in reach, so it can be read even with a window over
// it.
const tv::Text* ShownText(std::string_view name) {
  for (tv::Text* text : tv::FindObjectsOfType<tv::Text>())
    if (text->gameObject().name == name && text->isActiveAndEnabled()) return text;
  return nullptr;
}

const tv::Text* ChildText(const tv::GameObject& object, std::string_view name) {
  tv::GameObject* child = object.Find(name);
  return child ? child->GetComponent<tv::Text>() : nullptr;
}

// The close button of the window that holds `inside`.
tv::Button* CloseButtonOf(const tv::GameObject* inside) {
  // Climbs from the object outwards; an ancestor whose close button is out of reach is passed over
  // and the climb goes on.
  for (const tv::GameObject* o = inside; o; o = o->parent())
    if (tv::GameObject* close = o->Find("CloseBtn"))
      if (tv::Button* button = close->GetComponent<tv::Button>(); button && habit_look::InReach(*button)) return button;
  return nullptr;
}

// Gives the digit count of the whole number: "a" is 5, "z" 30, "aa" 31, "ba" 57. Expects letters
// from a to z, which ReadAmount checks first; three or more letters give -1.
int LetterDigits(std::string_view letters) {
  if (letters.size() == 1) return 5 + (letters[0] - 'a');
  if (letters.size() == 2) return 31 + 26 * (letters[0] - 'a') + (letters[1] - 'a');
  return -1;
}

}  // namespace

std::optional<double> GrowthHabit::ReadAmount(std::string_view text) {
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // Text that does not start with a digit, such as "MAX", is no amount. Below, a comma, point or
  // capital after the digits also gives nothing.
  if (digits == 0) return std::nullopt;
  double value = 0.0;
  for (size_t i = 0; i < digits; ++i) value = value * 10.0 + (text[i] - '0');
  const std::string_view letters = text.substr(digits);
  if (letters.empty()) return value;
  for (const char c : letters)
    if (c < 'a' || c > 'z') return std::nullopt;
  const int count = LetterDigits(letters);
  if (count < 0) return std::nullopt;
  // The leading figures stand for four digits, so each digit beyond four is one factor of ten.
  // "1234c" has a count of 7, which makes three factors and 1,234,000.
  for (int i = 4; i < count; ++i) value *= 10.0;
  return value;
}

double GrowthHabit::Pause(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

// The cheapest row whose price the shown gold covers; MAX rows and locked rows are passed over.
bool GrowthHabit::BuyCheapestUpgrade() {
  const tv::Text* goldText = ShownText("GoldText");
  const std::optional<double> gold = goldText ? ReadAmount(goldText->text) : std::nullopt;
  // Without a readable gold amount nothing can be judged affordable, so nothing is bought.
  if (!gold) return false;
  tv::Button* cheapest = nullptr;
  double best = 0.0;
  for (tv::Button* button : ShownButtons("BuyBtn", kGoldRow)) {
    const tv::Text* price = ChildText(button->gameObject(), "PriceText");
    const std::optional<double> amount = price ? ReadAmount(price->text) : std::nullopt;
    // A price equal to the gold still passes. Rows without a readable price drop out here.
    if (!amount || *amount > *gold) continue;
    // `best` starts at 0, so the first candidate has to be taken through the null test. On a tie
    // the earlier row stays: with 1000 gold and prices 1200, 300 and 300, the first 300 wins.
    if (!cheapest || *amount < best) {
      cheapest = button;
      best = *amount;
    }
  }
  if (!cheapest) return false;
  tv::Input::Click(*cheapest);
  return true;
}

// The first row whose claim shows green (a step is due).
bool GrowthHabit::ClaimDueAchievement() {
  for (tv::Button* button : ShownButtons("BuyBtn", kAchievementRow)) {
    const tv::Text* progress = ChildText(button->gameObject(), "PriceText");
    // A button in reach is not enough here; the text must have exactly this green.
    if (progress && progress->color == tv::Color::green()) {
      tv::Input::Click(*button);
      return true;
    }
  }
  return false;
}

bool GrowthHabit::Tick(double now) {
  // Reports busy during the pauses within a visit too, so the caller does not let another habit
  // into the window.
  if (now < nextAct_) return step_ != Step::Idle;
  switch (step_) {
    case Step::Idle:
      if (tv::Button* growth = ShownButton("MenuBtn0")) {
        tv::Input::Click(*growth);
        step_ = Step::Growth;
        nextAct_ = now + Pause(0.6, 1.2);
        return true;
      }
      // No window was opened, so the step stays Idle and the entry is looked for again later.
      nextAct_ = now + kVisitEvery;
      return false;
    case Step::Growth: {
      // Gold and prices are read anew on each call, so a purchase that changed them is taken into
      // account before the next one.
      if (BuyCheapestUpgrade()) {
        nextAct_ = now + Pause(0.3, 0.7);
        return true;
      }
      // Any gold row serves as the starting point for finding the window's close button; the empty
      // test guards front().
      const std::vector<tv::Button*> rows = ShownButtons("BuyBtn", kGoldRow);
      if (tv::Button* close = rows.empty() ? nullptr : CloseButtonOf(&rows.front()->gameObject())) tv::Input::Click(*close);
      if (tv::Button* reward = ShownButton("MenuBtn4")) {
        tv::Input::Click(*reward);
        step_ = Step::Achievements;
        nextAct_ = now + Pause(0.6, 1.2);
        return true;
      }
      // Without the reward entry the visit ends here and the achievements wait for a later one.
      step_ = Step::Idle;
      nextAct_ = now + kVisitEvery + Pause(0.0, 10.0);
      return false;
    }
    case Step::Achievements: {
      if (ClaimDueAchievement()) {
        nextAct_ = now + Pause(0.3, 0.7);
        return true;
      }
      // Reached once no claim is green; the window is closed from one of its own rows, as in the
      // growth step.
      const std::vector<tv::Button*> rows = ShownButtons("BuyBtn", kAchievementRow);
      if (tv::Button* close = rows.empty() ? nullptr : CloseButtonOf(&rows.front()->gameObject())) tv::Input::Click(*close);
      step_ = Step::Idle;
      nextAct_ = now + kVisitEvery + Pause(0.0, 10.0);
      return false;
    }
  }
  return false;
}

}  // namespace tolvarin
