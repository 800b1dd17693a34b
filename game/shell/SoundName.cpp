/*
 * Turns a sound id into its clip name by using the enum's number as a table index.
 */
#include "game/shell/SoundName.h"

#include <array>

std::string_view SoundClipName(SOUNDNAME type) {
  static constexpr std::array<std::string_view, 13> kNames = {
      "", "SHOOT", "HIT1", "HIT2", "BUTTON1", "BUTTON2", "BUTTON3",
      "POTION", "POP", "GAMEOVER", "VICTORY", "QUEST", "BOSSTART"};
  const int value = static_cast<int>(type);
  // The 13 names cover 0 to 12, so END (13) stops here.
  if (value < 0 || value >= static_cast<int>(kNames.size())) return {};
  return kNames[static_cast<size_t>(value)];
}
