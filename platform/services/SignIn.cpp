/*
 * Signs in locally by taking a non-empty signinEmail setting as the account, unless another
 * service is installed.
 */
#include "platform/services/SignIn.h"

#include "base/Log.h"
#include "platform/settings/Settings.h"

namespace tv::services {
namespace {
SignInService* g_service = nullptr;
}

void LocalSignIn::Authenticate(std::function<void(bool success)> done) {
  // This only warns; the attempt still goes ahead.
  if (!active_) Log::Warning("Sign-in: authenticating before the service was made the active sign-in");
  // Replaced on each attempt, so an empty setting also clears an earlier email.
  email_ = CurrentSettings().signinEmail;
  if (email_.empty()) Log::Info("Sign-in: no local account is set (signin_email is empty); not signed in");
  if (done) done(!email_.empty());
}

SignInService& SignIn() {
  static LocalSignIn local;
  return g_service ? *g_service : local;
}

void UseSignIn(SignInService* service) { g_service = service; }

}  // namespace tv::services
