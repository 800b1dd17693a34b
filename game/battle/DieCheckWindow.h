#pragma once
// The die window's countdown: 10 down to 0, one a second, then the battle scene is loaded
// again, 11 s after the window opened.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class DieCheckWindow : public tv::Component {
 public:
  static constexpr int kCountFrom = 10;

  tv::Handle<tv::Text> CountText;

  void OnEnable() override;

 private:
  tv::Routine CountDown();
  void ShowCount(int count);
};
