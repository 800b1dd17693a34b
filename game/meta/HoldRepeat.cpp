/*
 * Builds the repeating routine and starts it on the row by name.
 */
#include "game/meta/HoldRepeat.h"

#include <utility>

namespace hold_repeat {

float WaitAfterRepeat(int repeat, Pace pace) {
  if (pace == Pace::Steady) return kStep;
  // Repeat 9 is followed by 0.1 seconds, repeat 10 by 0.05.
  return repeat >= kFastFromRepeat ? kFastStep : kStep;
}

tv::Routine Repeat(std::function<void()> action, std::function<bool()> held, Pace pace) {
  action();
  // The flag is first read after this wait, so a press released within 0.5 seconds acts once.
  co_await tv::WaitForSeconds{kFirstDelay};
  for (int repeat = 1; held(); ++repeat) {
    action();
    co_await tv::WaitForSeconds{WaitAfterRepeat(repeat, pace)};
  }
}

void StartHold(tv::Component& row, const std::string& name, std::function<void()> action,
               std::function<bool()> held, Pace pace) {
  row.StopCoroutine(name);
  row.StartCoroutine(name, Repeat(std::move(action), std::move(held), pace));
}

}  // namespace hold_repeat
