/*
 * Simulates rewarded video ads. Show only queues an entry with a countdown; Poll runs the
 * countdowns down by the elapsed time and reports the ads that ended. The outcome is read from the
 * settings when an ad ends, not when it is shown, so a change made in between still counts.
 */
#include "platform/services/RewardedAds.h"

#include <utility>

#include "base/Log.h"
#include "platform/settings/Settings.h"

namespace tv::services {

namespace {

AdResult OutcomeFromSettings() {
  const std::string& outcome = CurrentSettings().adsOutcome;
  if (outcome == "skipped") return AdResult::Skipped;
  if (outcome == "failed") return AdResult::Failed;
  // An empty setting finishes quietly; other unknown text finishes too, but with a warning.
  if (outcome != "finished" && !outcome.empty())
    Log::Warning("RewardedAds: unknown ads_outcome \"" + outcome + "\", ads finish");
  return AdResult::Finished;
}

RewardedAdsService* installed = nullptr;

}  // namespace

std::string_view AdResultName(AdResult result) {
  switch (result) {
    case AdResult::Failed: return "failed";
    case AdResult::Skipped: return "skipped";
    case AdResult::Finished: return "finished";
  }
  return "failed";
}

void LocalRewardedAds::Initialize(const std::string& gameId, bool testMode) {
  // Every scene with the ads manager initialises again; only a change is news.
  if (initialized_ && gameId == gameId_ && testMode == testMode_) return;
  gameId_ = gameId;
  testMode_ = testMode;
  // The identifier is a deployment value, not a secret.
  Log::Info("RewardedAds: initialised for game " + gameId + (testMode ? " in test mode" : ""));
  initialized_ = true;
}

void LocalRewardedAds::Show(std::string_view placement, std::function<void(AdResult)> onResult) {
  Log::Info("RewardedAds: showing \"" + std::string(placement) + "\"");
  playing_.push_back(Playing{std::string(placement), kVideoSeconds, std::move(onResult)});
}

void LocalRewardedAds::Poll(double elapsedSeconds) {
  std::vector<Playing> due;
  for (auto it = playing_.begin(); it != playing_.end();) {
    it->secondsLeft -= elapsedSeconds;
    // From 2.0 seconds, polls of 1.5 and 0.5 leave 0.5 and then 0.0, which is already due.
    if (it->secondsLeft <= 0.0) {
      due.push_back(std::move(*it));
      // The entry was moved from, so it must leave the list; erase returns the next one to look
      // at.
      it = playing_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run after the list is settled: one may show the next ad.
  for (Playing& ad : due) {
    const AdResult result = OutcomeFromSettings();
    Log::Info("RewardedAds: \"" + ad.placement + "\" " + std::string(AdResultName(result)));
    if (ad.onResult) ad.onResult(result);
  }
}

RewardedAdsService& RewardedAds() {
  static LocalRewardedAds local;
  return installed ? *installed : local;
}

// Only the pointer is kept, so the service must outlive its use here.
void UseRewardedAds(RewardedAdsService* service) { installed = service; }

}  // namespace tv::services
