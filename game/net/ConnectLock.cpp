/*
 * Hides the reconnect button whenever the lock is enabled and has a timer show it again.
 */
#include "game/net/ConnectLock.h"

void ConnectLock::OnEnable() {
  if (tv::GameObject* button = ReConnectButton.Get()) button->SetActive(false);
  Invoke("ReConnectBtnActive", kButtonDelay, [this] { ReConnectBtnActive(); });
}

void ConnectLock::ReConnectBtnActive() {
  if (tv::GameObject* button = ReConnectButton.Get()) button->SetActive(true);
}
