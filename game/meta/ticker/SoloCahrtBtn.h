#pragma once
// One coin row of the ticker screen (also a toggle of its parent's group, so that one row at a
// time is selected): the price shown, the day's change with its arrow, and the holdings line.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class SoloCahrtBtn : public tv::Component {
 public:
  // Set in the scene.
  tv::Handle<tv::Text> Price;
  tv::Handle<tv::Text> TransPercent;
  tv::Handle<tv::Text> AverPrice;
  tv::Handle<tv::Image> ArrowImage;

  tv::Color Lastcolor = tv::Color::white();  // what the arrow and the change text move toward
  int EventIndex = -1;                       // the coin; -1 until the screen sets it
  std::int64_t price = 0;                    // from the latest reply
  float PrintPrice = 0.0f;                   // the price value on display

  // Joins the toggle group of its parent.
  void Awake() override;
  void Update() override;

  // A new reply: the buy price (whole) and the day's opening price.
  void InfoUpdate(std::int64_t newPrice, double openingPrice);
  // The holdings line.
  void CountPrint();
  void SetEventIdx(int index) { EventIndex = index; }
  void SetCurrentPrice(std::int64_t newPrice) { price = newPrice; }

  // "500 ... (50)%": the change text for a change against the opening price.
  static std::string ChangeText(std::int64_t change, double openingPrice);
};
