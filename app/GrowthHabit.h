#pragma once
// One habit of the runner's player: now and then it opens the growth window, buys the cheapest
// gold upgrade it can pay for (level after level while the gold lasts), closes the window, and,
// when the reward window's menu entry is shown, claims every achievement step that is due. It
// sees only what is shown (active objects, interactable buttons, texts) and acts through
// tv::Input, one press at a time with a person's pauses in between.
#include <optional>
#include <random>
#include <string_view>

namespace tolvarin {

class GrowthHabit {
 public:
  explicit GrowthHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time. True while the habit is busy in a window
  // (other habits then keep their hands off the screen).
  bool Tick(double now);

  // The amount a big-number text shows ("1234", "1234a" = 12,340), or nothing for other text.
  static std::optional<double> ReadAmount(std::string_view text);

 private:
  enum class Step { Idle, Growth, Achievements };

  double Pause(double low, double high);
  bool BuyCheapestUpgrade();
  bool ClaimDueAchievement();

  std::mt19937_64& random_;
  Step step_ = Step::Idle;
  double nextAct_ = 20.0;  // the first visit comes after a while of play
};

}  // namespace tolvarin
