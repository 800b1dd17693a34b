#pragma once
// The sign-in component of "0.Logo": signs the player in with the games-services sign-in,
// keeps the account's e-mail in the store (wiping the store first when another account signs
// in), and routes the player: straight to the game when the device holds the account's
// progress, otherwise through the login-server client.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

class GoogleLogin : public tv::Component {
 public:
  static constexpr int kSigningInMsg = 1047;
  static constexpr int kLoginFailedMsg = 1048;
  static constexpr int kConnectedMsg = 1020;
  static constexpr int kLookingUpMsg = 1021;

  tv::Handle<tv::GameObject> GoogleLoginLock;  // blocks the screen while signing in
  tv::Handle<tv::GameObject> ServerConnecter;  // switched off; holds the LoginServer
  tv::Handle<tv::Text> ServerMsgText;
  // The load-only data-server client's object, switched off until the login flow needs it.
  tv::Handle<tv::GameObject> DataServerObject;
  // The control that runs AutoLogin again; shown only while a sign-in has failed.
  tv::Handle<tv::GameObject> RetryButton;
  // The control that goes on into the game with the progress this device holds (the scene
  // loader's reconnect); shown only while a sign-in has failed on a device that would have gone
  // straight into the game.
  tv::Handle<tv::GameObject> ReconnectButton;

  void Start() override;
  void Update() override;

  void AutoLogin();
  void LoginServerConnect();
  void AuthenticateCallBack(bool success);
  // Reads nothing of the component: the options window of the game scene, where no sign-in
  // component lives, offers it too.
  static void LogOut();

  // Makes the switched-off login-server and load-only data-server objects (again, when a
  // watchdog dropped the earlier ones).
  void MakeLoginClients();

 private:
  void SetStatus(int messageIndex);
  void Failed();
  // The login client was switched on and has not yet led anywhere.
  bool awaitingLogin_ = false;
};
