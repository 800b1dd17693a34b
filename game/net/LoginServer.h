#pragma once
// The login-server client of the sign-in scene: turns the signed-in e-mail into the account's
// serial number and server group, then either lets the game scene load or hands over to the
// load-only data-server client, which restores the account's record first.
#include <cstdint>
#include <string_view>

#include "engine/core/Handle.h"
#include "game/net/DataServer.h"
#include "game/net/ServerMain.h"
#include "platform/device/Device.h"

class LoginServer : public ServerMain {
 public:
  static constexpr float kFirstRequestDelay = 1.0f;

  // The switched-off, load-only data-server client of the same scene.
  tv::Handle<DataServer> DataServerObj;

  void Awake() override;

  void on_connected() override;
  void on_recv(Corrow::CPacket& msg) override;

  void FIRST_SN_REQ_SEND();

  // The sign-in e-mail test: a local part of word characters, dots and dashes; a domain of
  // dotted labels (or the first three parts of a bracketed IPv4 address) ending in 2 to 4
  // letters or 1 to 3 digits, optionally followed by a closing bracket.
  static bool IsValidEmail(std::string_view strIn);
  // The language code the login request carries.
  static std::int32_t LanguageCode(tv::SystemLanguage language);

 protected:
  virtual bool Send(Corrow::PooledPacket packet);

 private:
  void StartRestore();
};
