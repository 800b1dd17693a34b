#include "game/scenes/OfflineLockSwitch.h"

void OfflineLockSwitch::OnEnable() {
  CheckOnline();
  InvokeRepeating("CheckOnline", kCheckEvery, kCheckEvery, [this] { CheckOnline(); });
}

void OfflineLockSwitch::CheckOnline() {
  tv::GameObject* lock = lockObject.Get();
  if (!lock) return;
  const bool locked = !online || !online();
  // Only a change touches the lock: showing it again would restart its reconnect delay.
  if (lock->activeSelf() != locked) lock->SetActive(locked);
}
