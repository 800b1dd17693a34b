#pragma once
// The games-services sign-in as the game sees it: configure it (asking for the user's
// e-mail), make it the active sign-in, authenticate with a callback, read the signed-in
// e-mail, sign out. Results are delivered on the main thread (the callback touches the store
// and scene objects). The headless build signs in locally as the setting signin_email.
#include <functional>
#include <string>

namespace tv::services {

struct SignInConfig {
  bool requestEmail = false;
};

class SignInService {
 public:
  virtual ~SignInService() = default;
  virtual void Initialize(const SignInConfig& config) = 0;
  virtual void SetDebugLog(bool on) = 0;
  virtual void Activate() = 0;
  virtual bool IsAuthenticated() const = 0;
  // `done` receives success or failure; the stand-in answers at once, a real service later.
  virtual void Authenticate(std::function<void(bool success)> done) = 0;
  // The signed-in user's e-mail; empty when none is signed in or it was not asked for.
  virtual std::string UserEmail() const = 0;
  virtual void SignOut() = 0;
};

// Signs in as the current settings' signin_email (read at each authentication); an empty
// setting fails the sign-in.
class LocalSignIn : public SignInService {
 public:
  void Initialize(const SignInConfig& config) override { config_ = config; }
  void SetDebugLog(bool on) override { debugLog_ = on; }
  void Activate() override { active_ = true; }
  bool IsAuthenticated() const override { return !email_.empty(); }
  void Authenticate(std::function<void(bool success)> done) override;
  std::string UserEmail() const override { return config_.requestEmail ? email_ : std::string(); }
  void SignOut() override { email_.clear(); }

 private:
  SignInConfig config_;
  bool debugLog_ = true;
  bool active_ = false;
  std::string email_;
};

// The service in use: the local stand-in unless a test put its own in place (nullptr restores
// the stand-in).
SignInService& SignIn();
void UseSignIn(SignInService* service);

}  // namespace tv::services
