#include "game/shell/LobbyMsg.h"

#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"

namespace {
constexpr float kCheckBanDelay = 4.0f;
constexpr float kExitDelay = 2.0f;
}  // namespace

void LobbyMsg::Awake() {
  current.Claim(this, "Not Single LobbyMsg");
  Invoke("CheckBan", kCheckBanDelay, [this] { CheckBan(); });
}

void LobbyMsg::OnDestroy() { current.Release(this); }

void LobbyMsg::OnTextMsg(std::string_view msg) {
  msgText = std::string(msg);
  msgShown = true;
}

void LobbyMsg::GameFailed() { Invoke("ExitGame", kExitDelay, [this] { ExitGame(); }); }

void LobbyMsg::ExitGame() { tv::Device::Quit(); }

void LobbyMsg::CheckBan() { PlayDataManager::BanCheck(); }
