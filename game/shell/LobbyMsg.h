#pragma once
// The lobby message box: one text box for failures (connection lost, suspended account,
// outdated version), with the delayed quit of the application.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

class LobbyMsg : public tv::Component {
 public:
  static inline tv::Current<LobbyMsg> current;

  // Claims `current` and, in every case, schedules the suspension check 4 seconds later.
  void Awake() override;
  void OnDestroy() override;

  // Shows the box with msg; nothing else.
  void OnTextMsg(std::string_view msg);
  // Quits the application 2 seconds later ("ExitGame"); nothing can stop it afterwards.
  void GameFailed();
  void ExitGame();
  // The start-up suspension check.
  void CheckBan();

  // The text the box shows, and whether it is shown.
  std::string msgText;
  bool msgShown = false;
};
