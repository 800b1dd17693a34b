#pragma once
// A device that signed in to its account on an earlier run: the local sign-in's e-mail, a
// serial number and the starting kit are in the store, so the sign-in scene goes straight on
// to the battle scene without asking the login server.
#include "game/state/PlayDataManager.h"
#include "platform/settings/Settings.h"

namespace scenario {

inline void SignedInDevice(int sn = 1) {
  PlayDataManager::SetEmail(tv::CurrentSettings().signinEmail);
  PlayDataManager::SetSN(sn);
  PlayDataManager().BaseSetting();  // only the store is touched
}

}  // namespace scenario
