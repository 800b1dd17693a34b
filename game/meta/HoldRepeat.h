#pragma once
// Hold-to-repeat for the lobby rows: a press acts once; after 0.5 seconds the action repeats
// every 0.1 seconds, and from the tenth repeat every 0.05 seconds (rows that do not speed up
// stay at 0.1), until the row's hold flag is cleared. The waits follow the game's time scale.
//
// A row starts its hold with StartHold: a new press ends the row's previous hold first, so two
// holds of one row never run at once, and the routine belongs to the row, so it ends when the
// row's window is closed or the scene goes away.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace hold_repeat {

inline constexpr float kFirstDelay = 0.5f;
inline constexpr float kStep = 0.1f;
inline constexpr float kFastStep = 0.05f;
inline constexpr int kFastFromRepeat = 10;

enum class Pace { SpeedsUp, Steady };

// The wait after repeat number `repeat` (1 for the first repeat).
float WaitAfterRepeat(int repeat, Pace pace);

// Acts once at once, then repeats while `held` reads true at a step.
tv::Routine Repeat(std::function<void()> action, std::function<bool()> held, Pace pace);

// Ends the row's running hold named `name`, then starts a new one.
void StartHold(tv::Component& row, const std::string& name, std::function<void()> action,
               std::function<bool()> held, Pace pace = Pace::SpeedsUp);

}  // namespace hold_repeat
