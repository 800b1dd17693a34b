#pragma once
// The lock screen shown while the game has no server connection: its reconnect button comes
// back only 10 seconds after the lock is shown, so a player cannot hammer the servers.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"

class ConnectLock : public tv::Component {
 public:
  static constexpr float kButtonDelay = 10.0f;

  tv::Handle<tv::GameObject> ReConnectButton;

  void OnEnable() override;
  void ReConnectBtnActive();
};
