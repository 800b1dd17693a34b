#pragma once
// The runner's player: a stand-in for a thumb. It looks only at what is shown (active objects
// with interactable buttons) and acts only through tv::Input, at a human pace. It presses the
// boss button whenever it shows and otherwise leaves the hero on auto-hunt; an open roulette's
// spin button it presses once it has seen it; now and then it spends its gold in the growth
// window and claims achievements (GrowthHabit); it follows the quest chain,
// claiming done quests and following the tutorial pointers (QuestHabit); it turns auto-skill
// back on when the skill pad shows it off (AutoSkillHabit); it enters the dungeons it can pay
// for and closes result windows (StageSelectHabit); it wears the best item it owns of each type
// and puts owned skills on empty pad slots (EquipHabit); it buys boxes with its gems, claims
// mission-pass tiers and watches the buff ad (ShopHabit); it fights an arena duel when it holds
// a duel ticket (ArenaHabit); it registers a nickname when the window asks for one, and greets
// in the chat once with it (NameHabit).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "app/ArenaHabit.h"
#include "app/AutoSkillHabit.h"
#include "app/EquipHabit.h"
#include "app/GrowthHabit.h"
#include "app/NameHabit.h"
#include "app/QuestHabit.h"
#include "app/ShopHabit.h"
#include "app/StageSelectHabit.h"

namespace tolvarin {

class Player {
 public:
  explicit Player(std::uint64_t seed);
  // The habits hold references into this player.
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Called once after every frame with the simulated time.
  void Tick(double now);

 private:
  static constexpr double kLookEvery = 0.5;  // seconds between glances at the screen

  double ReactionDelay();
  void SpinAnOpenRoulette(double now);

  void TickWindowHabits(double now);

  std::mt19937_64 random_;
  GrowthHabit growth_{random_};
  QuestHabit quest_{random_};
  StageSelectHabit stageSelect_{random_};
  EquipHabit equip_{random_};
  ShopHabit shop_{random_};
  ArenaHabit arena_{random_};
  NameHabit name_{random_};
  // The habits that work in the windows, in the order they get their turn; each tells whether
  // it still has its hands in them.
  std::vector<std::function<bool(double)>> windowHabits_;
  // The one among them whose hands are in the windows, if any.
  std::optional<std::size_t> inWindows_;
  double nextLook_ = 0.0;
  double pressAt_ = -1.0;  // when the boss button, once seen, will be pressed
  double spinAt_ = -1.0;   // when an open roulette's spin button, once seen, will be pressed
  AutoSkillHabit autoSkill_{random_};
};

}  // namespace tolvarin
