#pragma once
// One habit of the runner's player: now and then it watches the attack-speed buff ad when that
// buff has run out, opens the shop and buys the cheapest box it can afford with its gems
// (waiting for the reveal and closing it), and opens the mission pass and claims every tier
// that is due on the three tracks. A box the quest chain points at it buys before any other,
// keeping its gems for it. Like the other habits it sees only shown, pressable buttons
// and acts through tv::Input with a person's pauses.
#include <random>

#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace tolvarin {

class ShopHabit {
 public:
  explicit ShopHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time; true while busy in a window.
  bool Tick(double now);

 private:
  enum class Step { Idle, ShopTab, BuyBox, Reveal, CloseShop, Pass, PassTrack };

  double Pause(double low, double high);
  bool StartShop();
  bool StartPass();

  std::mt19937_64& random_;
  Step step_ = Step::Idle;
  int track_ = 0;
  tv::Handle<tv::Button> questBox_;  // the box whose quest pointer was just tapped away
  double nextAct_ = 25.0;
};

}  // namespace tolvarin
