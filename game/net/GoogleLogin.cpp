#include "game/net/GoogleLogin.h"

#include "base/Log.h"
#include "game/net/DataServer.h"
#include "game/net/LoginServer.h"
#include "game/shell/SceneLoader.h"
#include "game/shell/ShellMsg.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/services/SignIn.h"

namespace {
bool LocalProgressPresent() { return PlayDataManager::GetEquipItem(0, 1) != -1; }
// The store holds the account and its progress: the routing would enter the game without any
// server.
bool GoesStraightIn() { return PlayDataManager::GetSN() != -1 && LocalProgressPresent(); }

void Show(const tv::Handle<tv::GameObject>& object, bool shown) {
  if (tv::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void GoogleLogin::Start() {
  if (tv::GameObject* lock = GoogleLoginLock.Get()) lock->SetActive(true);
  tv::services::SignInService& signIn = tv::services::SignIn();
  signIn.Initialize({.requestEmail = true});
  signIn.SetDebugLog(false);
  signIn.Activate();
  AutoLogin();
}

void GoogleLogin::SetStatus(int messageIndex) {
  if (tv::Text* status = ServerMsgText.Get()) status->text = ShellMsg(messageIndex);
}

void GoogleLogin::Failed() {
  SetStatus(kLoginFailedMsg);
  Show(RetryButton, true);
  // Only a device that holds the account's progress may go on without the sign-in; one that
  // still needs its record restored would enter as an empty account.
  Show(ReconnectButton, GoesStraightIn());
}

void GoogleLogin::AutoLogin() {
  Show(RetryButton, false);
  Show(ReconnectButton, false);
  tv::services::SignInService& signIn = tv::services::SignIn();
  if (signIn.IsAuthenticated()) {
    LoginServerConnect();
    return;
  }
  if (tv::GameObject* lock = GoogleLoginLock.Get()) lock->SetActive(true);
  SetStatus(kSigningInMsg);
  const tv::Handle<GoogleLogin> self = handle<GoogleLogin>();
  signIn.Authenticate([self](bool success) {
    if (GoogleLogin* login = self.Get()) login->AuthenticateCallBack(success);
  });
}

void GoogleLogin::AuthenticateCallBack(bool success) {
  if (!success) {
    Failed();
    return;
  }
  const std::string email = tv::services::SignIn().UserEmail();
  // Another account's progress must never be carried into this one (nor uploaded as its).
  if (email != PlayDataManager::GetEmail()) SecurityPrefs::DeleteAll();
  // Must follow the wipe, which would otherwise delete the new address along with the old
  // account's data.
  PlayDataManager::SetEmail(email);
  LoginServerConnect();
}

void GoogleLogin::LoginServerConnect() {
  if (!GoesStraightIn()) {
    SetStatus(kLookingUpMsg);
    if (!ServerConnecter || !DataServerObject) {
      if (ServerConnecter) tv::Destroy(ServerConnecter.Get());
      if (DataServerObject) tv::Destroy(DataServerObject.Get());
      MakeLoginClients();
    }
    awaitingLogin_ = true;
    ServerConnecter->SetActive(true);
    return;
  }
  SetStatus(kConnectedMsg);
  if (tv::GameObject* lock = GoogleLoginLock.Get()) lock->SetActive(false);
  if (SceneLoader* loader = SceneLoader::current.Get()) loader->OnPlayInGame();
  else tv::Log::Error("GoogleLogin: the scene has no SceneLoader to load the game");
}

void GoogleLogin::Update() {
  if (!awaitingLogin_) return;
  if (SceneLoader* loader = SceneLoader::current.Get(); loader && loader->loadScene) return;
  // The watchdogs drop a client by destroying its object. The login client gone while no
  // restore runs, or the restore's client gone, means the sign-in has stalled: say so and let
  // the player try again instead of waiting for ever.
  const bool restoreGone = !DataServerObject;
  const bool loginGone = !restoreGone && !ServerConnecter && !DataServerObject->activeSelf();
  if (!restoreGone && !loginGone) return;
  awaitingLogin_ = false;
  Failed();
  // Both go, so that a retry builds a fresh pair instead of reusing one left half way.
  if (ServerConnecter) tv::Destroy(ServerConnecter.Get());
  if (DataServerObject) tv::Destroy(DataServerObject.Get());
}

void GoogleLogin::LogOut() {
  tv::services::SignInService& signIn = tv::services::SignIn();
  if (signIn.IsAuthenticated()) signIn.SignOut();
}

void GoogleLogin::MakeLoginClients() {
  tv::GameObject* data = tv::GameObject::Create("DataServer");
  // Both objects are switched off before their components are added, so neither client connects
  // until the login flow activates it.
  data->SetActive(false);
  auto* dataServer = data->AddComponent<DataServer>();
  tv::GameObject* connecter = tv::GameObject::Create("ServerConnecter");
  connecter->SetActive(false);
  connecter->AddComponent<LoginServer>()->DataServerObj = dataServer->handle<DataServer>();
  ServerConnecter = connecter->handle();
  DataServerObject = data->handle();
}
