#pragma once
// The sound effects of the game. A member's name is also its clip's resource name under
// "SOUND/" (see SoundClipName). The first member is the design's NULL, which C++ reserves as a
// macro, so it is spelled NULL_ here; its name yields no clip.
#include <string_view>

enum class SOUNDNAME : int {
  NULL_ = 0,
  SHOOT = 1,
  HIT1 = 2,
  HIT2 = 3,
  BUTTON1 = 4,
  BUTTON2 = 5,
  BUTTON3 = 6,
  POTION = 7,
  POP = 8,
  GAMEOVER = 9,
  VICTORY = 10,
  QUEST = 11,
  BOSSTART = 12,
  END = 13,
};

// The clip name of a playable member (SHOOT to BOSSTART); empty for NULL_, END and any value
// outside the list, which have no clip.
std::string_view SoundClipName(SOUNDNAME type);
