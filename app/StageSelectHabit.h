#pragma once
// One habit of the runner's player: now and then it opens the dungeon menu from the stage's
// HUD and plays what it can pay for: the demon hunt while it holds a devil ticket, otherwise the
// next field dungeon when its entry is pressable (every third visit the highest open soul-tower
// step first, and on every visit while the quest bar asks for the tower), and closes the menu
// when nothing can be entered. A tab under its quest lock it passes by, as a person would, and
// while the tower is still ahead it keeps the energy of one tower entry out of the field
// dungeons. It closes a stage result window once it has read it, and leaves the demon hunt's
// result by its button once the count is done.
// It sees only what is shown and acts through tv::Input, with a person's pauses in between.
#include <random>

namespace tolvarin {

class StageSelectHabit {
 public:
  explicit StageSelectHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time. True while the habit is busy in a window.
  bool Tick(double now);
  // Called after every frame too, whatever habit has its hands in the windows: a result window
  // opens over them all, so it is put away first. True while one is up.
  bool CloseResults(double now);

 private:
  enum class Step { Idle, Menu, Demon, Field, Soul, SoulStep };

  double Pause(double low, double high);
  void CloseMenu();
  // Presses `tab` of the dungeon menu and goes to `next`.
  bool OpenTab(const char* tab, Step next, double now);
  // After the demon hunt (or past its lock): the soul tower on a soul-first visit while its tab
  // is in reach, otherwise the field dungeons.
  bool AfterDemon(double now);

  std::mt19937_64& random_;
  Step step_ = Step::Idle;
  int visits_ = 0;
  bool soulFirst_ = false;
  double nextAct_ = 120.0;  // the first visit comes after a couple of minutes of play
  double closeAt_ = -1.0;
  double leaveAt_ = -1.0;
};

}  // namespace tolvarin
