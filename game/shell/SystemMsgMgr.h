#pragma once
// The toast manager: short messages that stack under one parent and vanish after 4 seconds.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class SystemMsgMgr : public tv::Component {
 public:
  static inline tv::Current<SystemMsgMgr> current;

  void Awake() override;
  void OnDestroy() override;

  // A toast row showing msg; it removes itself 4 seconds later.
  void AddMsg(std::string_view msg);

  // Texts of the toasts shown so far, oldest first.
  std::vector<std::string> shownMsgs;
};
