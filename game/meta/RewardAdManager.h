#pragma once
// Rewarded video ads: the VIP day claim of the mission pass without the day pass, and two timed
// buffs of 30 minutes (0 attack speed, 1 power). The buffs' remaining seconds live in the store
// ("Buffs" + index); the lobby panel counts them down and saves them every 6 seconds.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"
#include "platform/services/RewardedAds.h"

class AdsBuffUI;
class PackShopWindow;

class RewardAdManager : public tv::Component {
 public:
  static constexpr int kBuffSeconds = 1800;
  static constexpr int kVipDayGems = 400;
  static inline tv::Current<RewardAdManager> current;

  int RewardIndex = 0;
  tv::Handle<AdsBuffUI> AdsBuffui;
  tv::Handle<PackShopWindow> BuffShopBtn;

  void Awake() override;
  void OnDestroy() override { current.Release(this); }
  // The ads service reports on the main thread, between frames.
  void Update() override;

  void OnAdsClick();
  void HandleShowResult(tv::services::AdResult result);
  void OnAdsBuffClick(int index);
  // `index` is the buff the ad was shown for: a later request cannot change what this one pays.
  void HandleBuffShowResult(tv::services::AdResult result, int index);
};

class AdsBuffUI : public tv::Component {
 public:
  int buff1 = 0;
  int buff2 = 0;
  std::array<tv::Handle<tv::Text>, 2> BuffText;
  std::array<tv::Handle<tv::GameObject>, 2> BuffImage;

  void Start() override;
  void OnRefresh();
  tv::Routine TimeLoop();
};
