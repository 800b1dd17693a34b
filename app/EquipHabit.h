#pragma once
// One habit of the runner's player: now and then it opens the weapon window and, tab by tab,
// equips the best item it owns of each type (the furthest owned slot in the list, since the
// list runs from the lowest grade to the highest); then it opens the skill window and places
// owned skills that are not on the pad into its empty slots, through the skill panel's equip
// button and a tap on the empty pad slot. It sees only what is shown (active objects,
// interactable buttons) and acts through tv::Input, one press at a time with a person's pauses.
#include <random>

namespace tolvarin {

class EquipHabit {
 public:
  explicit EquipHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time. True while the habit is busy in a window.
  bool Tick(double now);

 private:
  enum class Step { Idle, EquipTab, EquipPick, EquipConfirm, SkillsOpen, SkillPick, SkillEquip, SkillPlace };

  double Pause(double low, double high);
  // One step; false when the visit is over.
  bool Act();
  bool NextTabOrSkills();
  void CloseWindowOf(const char* screen);

  std::mt19937_64& random_;
  Step step_ = Step::Idle;
  int tab_ = 0;
  int padSlot_ = -1;  // the empty pad slot the chosen skill goes to
  double nextAct_ = 25.0;  // the first visit comes after a while of play
};

}  // namespace tolvarin
