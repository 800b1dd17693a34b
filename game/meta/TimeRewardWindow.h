#pragma once
// The offline-time reward window. The lobby clock (LobbyTimeSaver) offers it at the end of a
// successful reading; it pays the banked offline minutes once and then removes itself, so it is
// offered at most once per scene load.
//
// A first form of the window: the texts and the grant are real, the three reward slots are the
// reward amounts kept as plain values until the progression screens give them their artwork.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class TimeRewardWindow : public tv::Component {
 public:
  // Up to this many banked minutes nothing is paid and the minutes stay banked.
  static constexpr int kMinimumMinutes = 30;

  tv::Handle<tv::Text> TitleText;  // message 1121
  tv::Handle<tv::Text> TimeText;   // hours, "h", a blank, minutes, "m"

  // What the last opening granted (the three reward slots: gold, clover, experience).
  double RewardGold = 0.0;
  double RewardClover = 0.0;
  int RewardExp = 0;

  // Pays out the banked offline minutes, or closes at once when there are 30 or fewer.
  void OpenWindow();
};
