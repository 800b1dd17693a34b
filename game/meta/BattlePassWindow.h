#pragma once
// The mission pass: three reward tracks (0 monsters killed today, 1 hero level, 2 gems ever
// spent), each with a VIP row (0) and a free row (1). A slot is earned when the track's progress
// reaches its tier, and earned slots are claimed in order. The level and gem VIP rows open with
// their passes; without the day pass each VIP day claim is paid for by a rewarded ad.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class BatllePassSlot : public tv::Component {
 public:
  tv::Handle<tv::GameObject> LockObj;
  tv::Handle<tv::GameObject> CheckObj;
  tv::Handle<tv::Button> Btn;
  tv::Handle<tv::GameObject> AdsObj;

  // 0 locked, 1 claimable, 2 claimed.
  void BtnSetting(int state);
  void SetAdsObj();
  void SetCheck(bool active);
  void SetLock(bool active);
};

struct PassProgress {
  int progress;   // the plain progress shown as the number
  int tiers;      // how many slots are earned
  int barMax;
  int barValue;
};

class BattlePassObj : public tv::Component {
 public:
  std::vector<tv::Handle<BatllePassSlot>> VIPslot;
  std::vector<tv::Handle<BatllePassSlot>> Freeslot;
  tv::Handle<tv::Slider> killSlider;
  tv::Handle<tv::Text> KillCountText;
  int TypeIndex = 0;

  static PassProgress Progress(int track);
  static int SlotCount(int track) { return track == 0 ? 8 : 22; }

  void OnEnable() override { Refresh(); }
  void Refresh();
  void OnDayRefresh() { RefreshTrack(0); }
  void OnLevelRefresh() { RefreshTrack(1); }
  void OnGemRefresh() { RefreshTrack(2); }
  void OnDayClick(bool vip) { Claim(0, vip); }
  void OnLevelClick(bool vip) { Claim(1, vip); }
  void OnGemClick(bool vip) { Claim(2, vip); }

 private:
  void RefreshTrack(int track);
  void Claim(int track, bool vip);
};

class BattlePassWindow : public tv::Component {
 public:
  static inline tv::Current<BattlePassWindow> current;
  std::vector<tv::Handle<BattlePassObj>> PassObj;

  void Awake() override { current.Claim(this, "Not Single BattlePassWindow"); }
  void Start() override { OnClick(0); }
  void OnDestroy() override { current.Release(this); }

  void OnClick(int index);
  void DayPassRefresh();
};
