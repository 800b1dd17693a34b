#pragma once
// The rewarded-video ads service the game asks to play an ad for a placement. It is set up once
// with the game's identifier; each shown ad reports exactly one result through its callback,
// which runs on the thread that calls Poll (the main loop), never inside Show.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tv::services {

enum class AdResult { Failed, Skipped, Finished };

std::string_view AdResultName(AdResult result);

class RewardedAdsService {
 public:
  virtual ~RewardedAdsService() = default;
  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual void Show(std::string_view placement, std::function<void(AdResult)> onResult) = 0;
  // Delivers the results that have come due after `elapsedSeconds` more of play.
  virtual void Poll(double elapsedSeconds) = 0;
};

// The local stand-in: every placement plays a short simulated video and then reports the
// outcome the settings name ("finished" unless "ads_outcome" says "skipped" or "failed").
class LocalRewardedAds : public RewardedAdsService {
 public:
  static constexpr double kVideoSeconds = 2.0;

  void Initialize(const std::string& gameId, bool testMode) override;
  void Show(std::string_view placement, std::function<void(AdResult)> onResult) override;
  void Poll(double elapsedSeconds) override;

  bool initialized() const { return initialized_; }
  size_t playing() const { return playing_.size(); }

 private:
  struct Playing {
    std::string placement;
    double secondsLeft;
    std::function<void(AdResult)> onResult;
  };
  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::vector<Playing> playing_;
};

// The service in use (the local stand-in unless one was installed).
RewardedAdsService& RewardedAds();
// Installs `service` (nullptr: back to the local stand-in); tests install fakes.
void UseRewardedAds(RewardedAdsService* service);

}  // namespace tv::services
