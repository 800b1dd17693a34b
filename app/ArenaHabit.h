#pragma once
// One habit of the runner's player: now and then it opens the dungeon menu's arena tab and,
// when the start button is pressable (a duel ticket is held), presses it once and waits for the
// duel; without a reply in a while (no ranking server) it closes the menu again. Holding no
// ticket, it goes to the shop's gem page and buys duel tickets when its gems cover them. It leaves
// the arena result by its button once it has read it. It sees only what is shown and acts through
// tv::Input, with a person's pauses in between.
#include <random>

namespace tolvarin {

class ArenaHabit {
 public:
  explicit ArenaHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time. True while the habit is busy in a window.
  bool Tick(double now);

 private:
  enum class Step { Idle, Menu, Tab, Waiting, Shop, ShopTab, BuyTickets, CloseShop };

  double Pause(double low, double high);
  void LeaveResult(double now);
  void Rest(double now);

  std::mt19937_64& random_;
  Step step_ = Step::Idle;
  double nextAct_ = 60.0;  // the first visit comes after a while of play
  double giveUpAt_ = 0.0;
  double leaveAt_ = -1.0;
  double nextGlance_ = 0.0;
};

}  // namespace tolvarin
