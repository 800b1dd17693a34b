/*
 * Shows lobby notices in one text box and runs what follows from them. The store page and the quit
 * each pair a timed call with a pending flag: the scheduling method sets the flag, the action
 * clears it, and OnDestroy carries out at once whatever is still flagged.
 */
#include "game/shell/LobbyMsg.h"

#include "base/Log.h"
#include "game/shell/ShellMsg.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/settings/Settings.h"

namespace {
constexpr float kCheckBanDelay = 4.0f;
constexpr float kExitDelay = 2.0f;
constexpr float kStorePageDelay = 2.0f;
constexpr int kUpdateRequiredMsg = 599;
}  // namespace

void LobbyMsg::Awake() {
  current.Claim(this, "Not Single LobbyMsg");
  Invoke("CheckBan", kCheckBanDelay, [this] { CheckBan(); });
}

void LobbyMsg::OnDestroy() {
  current.Release(this);
  // A scene change would drop the pending store page and quit with this box; the player must
  // still see the update page, and a failed game must still end.
  if (storePagePending_) OpenURLUpdate();
  // The page goes before the quit, because after OnUpdateReqQuit both flags can be set here.
  if (quitPending_) ExitGame();
}

void LobbyMsg::OnTextMsg(std::string_view msg) {
  msgText = std::string(msg);
  msgShown = true;
  if (tv::Text* text = msgtex.Get()) text->text = msgText;
  if (tv::GameObject* box = Msgbtn.Get()) box->SetActive(true);
}

void LobbyMsg::GameFailed() {
  quitPending_ = true;
  Invoke("ExitGame", kExitDelay, [this] { ExitGame(); });
}

void LobbyMsg::ExitGame() {
  quitPending_ = false;
  tv::Device::Quit();
}

void LobbyMsg::OnUpdateReq() {
  OnTextMsg(ShellMsg(kUpdateRequiredMsg));
  storePagePending_ = true;
  Invoke("OpenURLUpdate", kStorePageDelay, [this] { OpenURLUpdate(); });
}

void LobbyMsg::OnUpdateReqQuit() {
  OnUpdateReq();
  GameFailed();
}

void LobbyMsg::OpenURLUpdate() {
  // Cleared before the address is checked, so an empty setting also ends the request and OnDestroy
  // does not repeat the warning.
  storePagePending_ = false;
  const std::string& url = tv::CurrentSettings().storeUpdateUrl;
  if (url.empty()) {
    tv::Log::Warning("LobbyMsg: no store page address is set; the update page is not opened");
    return;
  }
  tv::Device::OpenURL(url);
}

void LobbyMsg::CheckBan() { PlayDataManager::BanCheck(); }
