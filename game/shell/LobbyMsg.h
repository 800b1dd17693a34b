#pragma once
// The lobby message box: one text box for failures (connection lost, suspended account,
// outdated version), with the delayed quit of the application and the delayed opening of the
// store page. The box stays up until the scene's own control hides it.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"

class LobbyMsg : public tv::Component {
 public:
  static inline tv::Current<LobbyMsg> current;

  // Set in the scene.
  tv::Handle<tv::Text> msgtex;         // the box's text
  tv::Handle<tv::GameObject> Msgbtn;   // the box itself, hidden until a message comes

  // Claims `current` and, in every case, schedules the suspension check 4 seconds later.
  void Awake() override;
  void OnDestroy() override;

  // Shows the box with msg; a later text replaces an earlier one.
  void OnTextMsg(std::string_view msg);
  // Quits the application 2 seconds later ("ExitGame"); nothing can stop it afterwards.
  void GameFailed();
  void ExitGame();
  // The outdated-version notice; the store page opens 2 seconds later ("OpenURLUpdate").
  void OnUpdateReq();
  // The notice, then the store page and the quit, both 2 seconds later.
  void OnUpdateReqQuit();
  // Opens the game's store page (a setting) as an external web page.
  void OpenURLUpdate();
  // The start-up suspension check.
  void CheckBan();

  // The text the box shows, and whether it is shown.
  std::string msgText;
  bool msgShown = false;

 private:
  bool quitPending_ = false;  // GameFailed was called and the quit has not happened yet
  bool storePagePending_ = false;  // OnUpdateReq was called and the store page is not open yet
};
