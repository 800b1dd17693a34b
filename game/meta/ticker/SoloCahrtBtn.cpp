/*
 * Displays one coin and animates it. InfoUpdate takes a reply, sets the change text and arrow
 * direction and picks a target colour; Update then eases the displayed price and both colours a
 * little each frame. The holdings line and the eased price are looked up in SoloAccount by
 * EventIndex, so the index must be set first.
 */
#include "game/meta/ticker/SoloCahrtBtn.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "game/meta/ticker/SoloAccount.h"
#include "game/meta/ticker/SoloWords.h"
#include "platform/text/NumberText.h"

void SoloCahrtBtn::Awake() {
  tv::Toggle* toggle = gameObject().GetComponent<tv::Toggle>();
  tv::GameObject* parent = gameObject().parent();
  if (!toggle || !parent) return;
  if (auto* group = parent->GetComponent<tv::ToggleGroup>()) toggle->SetGroup(group);
}

void SoloCahrtBtn::Update() {
  const float dt = tv::Time::deltaTime();
  // At 60 frames a second the factor is about 0.33, so a third of the remaining gap closes each
  // frame.
  PrintPrice = tv::Mathf::Lerp(PrintPrice, static_cast<float>(SoloAccount::GetPrice(EventIndex)), 20.0f * dt);
  if (tv::Text* shown = Price.Get())
    shown->text = tv::text::FormatLong(tv::text::SaturatingToLong(PrintPrice)) + solo_words::Currency();
  if (tv::Image* arrow = ArrowImage.Get()) arrow->color = tv::Color::Lerp(arrow->color, Lastcolor, dt);
  if (tv::Text* change = TransPercent.Get()) change->color = tv::Color::Lerp(change->color, Lastcolor, dt);
}

// Callers must rule out a zero openingPrice. A change of -1 on an opening price of 3 gives about
// -3333.33 before the cut, -3333 after it, and so -33.33.
std::string SoloCahrtBtn::ChangeText(std::int64_t change, double openingPrice) {
  // The percentage is cut toward zero after two decimals.
  const double percent = std::trunc(static_cast<double>(change) / openingPrice * 100.0 * 100.0) / 100.0;
  return tv::text::FormatLong(change) + solo_words::Currency() + "(" + tv::text::FormatDouble(percent) + ")%";
}

void SoloCahrtBtn::InfoUpdate(std::int64_t newPrice, double openingPrice) {
  const std::int64_t change = newPrice - tv::text::SaturatingToLong(openingPrice);
  // A day without an opening price has no change to show (and nothing to divide by).
  if (change != 0 && openingPrice != 0.0) {
    const bool rise = change > 0;
    // A negative y scale turns the arrow upside down for a fall.
    if (tv::Image* arrow = ArrowImage.Get()) arrow->transform().localScale = {1.0f, rise ? 1.0f : -1.0f, 1.0f};
    Lastcolor = rise ? tv::Color::red() : tv::Color::green();
    if (tv::Text* text = TransPercent.Get()) text->text = ChangeText(change, openingPrice);
  }
  price = newPrice;
  CountPrint();
}

void SoloCahrtBtn::CountPrint() {
  tv::Text* line = AverPrice.Get();
  if (!line) return;
  const double count = SoloAccount::GetCoinCount(EventIndex);
  const auto worth = tv::text::SaturatingToLong(count * static_cast<double>(SoloAccount::GetPrice(EventIndex)));
  line->text = tv::text::FormatDouble(count) + solo_words::Count() + "(" + tv::text::FormatLong(worth) +
               solo_words::Currency() + "), " + solo_words::Label() + ":0" + solo_words::Currency();
}
