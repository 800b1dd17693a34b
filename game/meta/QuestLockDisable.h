#pragma once
// A lock overlay over a control that opens later in the quest chain: each time it is shown it
// hides itself for good once the quest index has reached its opening index.
#include "engine/core/Component.h"

class QuestLockDisable : public tv::Component {
 public:
  int OpenIndex = 0;  // set in the scene

  void OnEnable() override;
};
