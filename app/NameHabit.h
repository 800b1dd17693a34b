#pragma once
// One habit of the runner's player: when the nickname window shows, it thinks of a name (a
// seeded pick from a few of its own), types it, registers it and confirms; once the chat's
// input line shows for the new name, it says hello there once.
#include <random>
#include <string>
#include <string_view>

namespace tolvarin {

class NameHabit {
 public:
  explicit NameHabit(std::mt19937_64& random) : random_(random) {}

  // Called after every frame with the simulated time. True while its hands are in the windows.
  bool Tick(double now);

  // The names the player picks from: short enough for the window's input and the save record.
  static constexpr std::string_view kNames[] = {"Ansel", "Brisk", "Corvina", "Dunmore", "하늘빛", "さくら"};
  static constexpr std::string_view kGreeting = "Hello!";

 private:
  enum class Step { Idle, Type, Register, Confirm, Greet, Done };

  double Pause(double low, double high);
  // One look at the screen; true while the nickname window has the player's hands.
  bool Glance(double now);
  bool GreetInChat(double now);

  std::mt19937_64& random_;
  Step step_ = Step::Idle;
  double nextLook_ = 0.0;
  bool handsIn_ = false;
  double actAt_ = -1.0;
  std::string name_;
};

}  // namespace tolvarin
