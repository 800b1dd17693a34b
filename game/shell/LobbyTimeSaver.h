#pragma once
// The lobby's clock: reads the time from the web clock, refills energy from the time between two
// readings (one point per 720 s, up to the cap), banks offline minutes for the offline-time
// reward, notices a new day, and counts down to the next energy point. It also shows the energy
// and ticket counters.
//
// "OLD_LOGIN_TIME" holds the UTC seconds of the last reading as decimal text ("null" before the
// first one), so the span never depends on the device's time zone or culture.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class TimeRewardWindow;
class WebClockRequest;

class LobbyTimeSaver : public tv::Component {
 public:
  static constexpr int kSecondsPerEnergy = 720;
  static constexpr int kDefaultMaxEnergy = 20;
  static constexpr int kRaisedMaxEnergy = 40;

  tv::Handle<tv::Slider> EnergySlider;
  tv::Handle<tv::Text> EnergyText;
  tv::Handle<TimeRewardWindow> TimeRewardwindow;
  tv::Handle<tv::Text> DevilTicText;
  tv::Handle<tv::Text> SkipTicText;
  tv::Handle<tv::Text> BattleTicText;
  static inline tv::Current<LobbyTimeSaver> current;
  int MAXEnergy = kDefaultMaxEnergy;
  int NextEnergyReward = 0;
  tv::Handle<tv::Text> EnergyTimerText;

  void Awake() override;
  void Start() override;

  void OnRefresh();
  void EnergeCountStart();
  void SetMaxenergy();
  // The clock-reading routine; its owner starts it (StartCoroutine("GetDay", GetDay())).
  tv::Routine GetDay();

  // Steps 4 to 13 of a successful reading at `nowUtc` (UTC seconds). Public for the routine's
  // tests; the game reaches it only through GetDay.
  void ApplyReading(std::int64_t nowUtc);

  // How many readings this component started and how many finished (done or failed).
  int readingsStarted() const { return readingsStarted_; }
  int readingsFinished() const { return readingsFinished_; }

 private:
  void InvokeEnergyCount();
  void StartReading();

  int readingsStarted_ = 0;
  int readingsFinished_ = 0;
};
