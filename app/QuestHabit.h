#pragma once
// One habit of the runner's player: it follows the quest chain as a new player would. When the
// quest bar turns green it presses the bar to claim the reward; when a tutorial pointer shows on
// a control it knows how to use and that can be pressed (a menu entry, a tab, an upgrade or
// claim button, the arena's start button, the boss button, the quest bar, an item screen's slot
// and its upgrade or equip button, a box in the shop or the relic box, a mission-pass tier), it
// taps the pointer away and then the control, and it closes a window it opened (a box's reveal
// first) once nothing in it points anywhere. It sees only what is shown and acts through
// tv::Input, with a person's pauses in between.
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

namespace tolvarin {

class QuestHabit {
 public:
  explicit QuestHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time. True while the habit is in the middle of
  // something (other habits then keep their hands off the screen).
  bool Tick(double now);

 private:
  static constexpr double kLookEvery = 0.5;

  double Pause();
  bool FollowPointer();
  bool PressControl();
  bool ClaimDoneQuest();
  bool CloseOpenedWindow();
  // The window the habit opened, while it is still shown.
  tv::GameObject* OpenWindow();
  // Closes `window` (a box's reveal in it first); false when nothing could be pressed.
  bool PutAway(tv::GameObject& window);

  std::mt19937_64& random_;
  double nextAct_ = 0.0;
  tv::Handle<tv::GameObject> pendingControl_;  // the control whose pointer was just tapped away
  tv::Handle<tv::GameObject> openedWindow_;    // a window the habit opened through a menu entry
};

}  // namespace tolvarin
