#pragma once
// The offline-time reward window. The lobby clock (LobbyTimeSaver) offers it at the end of each
// successful reading while it exists: with more than 30 minutes banked it shows the time away
// and its three rewards (gold, clover, experience) in a completion window of its own and pays
// them; the player's press on its button then removes it, so later readings in the same scene
// find it gone. With 30 minutes or fewer it removes itself at once and the minutes stay banked.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class QuestComplateWindow;

// Marks the window's tap area; the window itself does the work.
class RewardClicker : public tv::Component {};

class TimeRewardWindow : public tv::Component {
 public:
  // Up to this many banked minutes nothing is paid and the minutes stay banked.
  static constexpr int kMinimumMinutes = 30;

  tv::Handle<QuestComplateWindow> questWindow;  // set in the scene

  void OpenWindow();
  // The window's button: destroys the completion window and then this component.
  void GetRewardClick();
};
