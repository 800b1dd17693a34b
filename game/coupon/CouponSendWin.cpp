#include "game/coupon/CouponSendWin.h"

#include <algorithm>
#include <optional>
#include <string>

#include "base/Log.h"
#include "game/localisation/LanguageMgr.h"
#include "game/net/DataServer.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/SystemMsgMgr.h"

namespace {

// The text of a message, or none (logged) when the scene has no language manager: a press
// then shows nothing rather than a blank.
std::optional<std::string> MessageText(int index) {
  LanguageMgr* language = LanguageMgr::current.Get();
  if (!language) {
    tv::Log::Error("CouponSendWin: no LanguageMgr for message " + std::to_string(index) + "; nothing is shown");
    return std::nullopt;
  }
  return language->GetMsg(index);
}

void Toast(int index) {
  const auto text = MessageText(index);
  if (!text) return;
  SystemMsgMgr* toasts = SystemMsgMgr::current.Get();
  if (!toasts) {
    tv::Log::Error("CouponSendWin: no SystemMsgMgr for message " + std::to_string(index) + "; nothing is shown");
    return;
  }
  toasts->AddMsg(*text);
}

void BoxMessage(int index) {
  const auto text = MessageText(index);
  if (!text) return;
  LobbyMsg* box = LobbyMsg::current.Get();
  if (!box) {
    tv::Log::Error("CouponSendWin: no LobbyMsg for message " + std::to_string(index) + "; nothing is shown");
    return;
  }
  box->OnTextMsg(*text);
}

// The live data-server client while it counts as connected, else none.
DataServer* ConnectedDataServer() {
  DataServer* server = DataServer::current.Get();
  return server && server->IsConnecting ? server : nullptr;
}

}  // namespace

void CouponSendWin::Awake() {
  const std::vector<coupon::CodeDigest>& shipped = coupon::ShippedDigests();
  CodeList.insert(CodeList.end(), shipped.begin(), shipped.end());
}

void CouponSendWin::SendSuc() {
  if (Isspend) {
    Toast(kCouponUsedMsg);
    return;
  }
  if (!CheckString()) {
    Toast(kInvalidCouponMsg);
    return;
  }
  DataServer* server = ConnectedDataServer();
  if (!server) {
    Toast(kServerFailedMsg);
    return;
  }
  // Only a request that really went out uses up the window's one coupon; one the connection
  // could not take leaves the code usable for another try.
  if (server->SAVE_COUPON_REQ_SEND()) {
    Isspend = true;
  } else {
    Toast(kServerFailedMsg);
  }
}

bool CouponSendWin::CheckString() const {
  const tv::InputField* field = inputf.Get();
  if (!field) return false;
  const std::string& typed = field->text();
  // Texts outside the printed form are refused before anything is digested.
  if (!coupon::HasCodeForm(typed)) return false;
  const auto digest = coupon::DigestOf(typed, coupon::CurrentSalt(), CodeCost);
  if (!digest) return false;
  return std::find(CodeList.begin(), CodeList.end(), *digest) != CodeList.end();
}

void CouponSendWin::SendSave() {
  DataServer* server = ConnectedDataServer();
  if (!server) {
    BoxMessage(kServerFailedMsg);
    return;
  }
  tv::Button* button = SaveBtn.Get();
  if (!button || !button->interactable) return;
  server->AddSaveTimer(kManualSaveAdvance);
  server->SetManualSaveComp();
  button->interactable = false;
}
