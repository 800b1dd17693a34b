#pragma once
// The arena result: victory or defeat with the fixed score change, and the button that reloads
// the battle scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class PVPResultWindow : public tv::Component {
 public:
  static constexpr int kVictoryMsg = 1211;
  static constexpr int kDefeatMsg = 1212;

  // Set in the scene.
  tv::Handle<tv::Text> TitleText;
  tv::Handle<tv::Text> CurrentScore;

  void Winlose(bool win);
  void OnClick();
};
