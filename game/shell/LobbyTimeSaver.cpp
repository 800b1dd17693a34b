#include "game/shell/LobbyTimeSaver.h"

#include <algorithm>
#include <climits>

#include "base/Log.h"
#include "game/meta/TimeRewardWindow.h"
#include "game/shell/WebClock.h"
#include "game/state/PlayDataManager.h"
#include "platform/text/NumberText.h"

namespace {

constexpr const char* kFirstRunTime = "null";
constexpr const char* kCountdownCall = "InvokeEnergyCount";
constexpr const char* kReadingRoutine = "GetDay";

void SetText(const tv::Handle<tv::Text>& widget, std::string value) {
  if (tv::Text* t = widget.Get()) t->text = std::move(value);
}

// The span goes through single precision and is rounded to the nearest whole number, halves to
// even, as the stored sums have always been formed.
int RoundedSpan(double span) {
  const float single = static_cast<float>(span);
  return tv::text::SaturatingToInt(tv::text::RoundHalfEven(static_cast<double>(single)));
}

}  // namespace

void LobbyTimeSaver::Awake() {
  current.Claim(this, "Not Single LobbyTimeSaver");
  MAXEnergy = kDefaultMaxEnergy;
}

void LobbyTimeSaver::Start() {
  OnRefresh();
  StartReading();
}

void LobbyTimeSaver::OnRefresh() {
  const int energy = PlayDataManager::GetEnergy();
  SetText(EnergyText, tv::text::FormatInt(energy) + "/" + tv::text::FormatInt(MAXEnergy));
  if (tv::Slider* bar = EnergySlider.Get()) {
    bar->SetValue(MAXEnergy != 0 ? static_cast<float>(energy) / static_cast<float>(MAXEnergy) : 0.0f);
  }
  SetText(DevilTicText, tv::text::FormatInt(PlayDataManager::GetDevilTicketCount()));
  SetText(SkipTicText, tv::text::FormatInt(PlayDataManager::GetSkipTicketCount()));
  SetText(BattleTicText, tv::text::FormatInt(PlayDataManager::GetPVPTicketCount()));
}

void LobbyTimeSaver::EnergeCountStart() {
  // At or above the cap a countdown already running goes on; none is started.
  if (PlayDataManager::GetEnergy() >= MAXEnergy) return;
  NextEnergyReward = kSecondsPerEnergy - PlayDataManager::GetEnergySeond();
  CancelInvoke(kCountdownCall);
  InvokeRepeating(kCountdownCall, 1.0f, 1.0f, [this] { InvokeEnergyCount(); });
}

void LobbyTimeSaver::SetMaxenergy() { MAXEnergy = kRaisedMaxEnergy; }

void LobbyTimeSaver::InvokeEnergyCount() {
  if (NextEnergyReward <= 0) return;
  SetText(EnergyTimerText, tv::text::FormatInt(NextEnergyReward / 60) + ":" + tv::text::FormatInt(NextEnergyReward % 60));
  --NextEnergyReward;
  if (NextEnergyReward == 0) {
    CancelInvoke(kCountdownCall);
    // The new reading credits the seconds just counted down, which brings the point.
    StartReading();
  }
}

namespace {

// Every lobby load reads the clock; an offline machine would log the same failure at each one.
// The failure is said once, and again only after a reading has succeeded in between.
bool clockFailureReported = false;

void ReportClockFailure(const std::string& why) {
  if (clockFailureReported) return;
  clockFailureReported = true;
  tv::Log::Warning("Web clock reading failed: " + why);
}

}  // namespace

void LobbyTimeSaver::StartReading() { StartCoroutine(kReadingRoutine, GetDay()); }

tv::Routine LobbyTimeSaver::GetDay() {
  ++readingsStarted_;
  const std::shared_ptr<WebClockRequest> request = WebClockRequest::Send();
  // One look after each rendered frame; the client's own time-out bounds the wait.
  while (!request->finished()) co_await tv::EndOfFrame{};
  ++readingsFinished_;
  if (request->status() == WebClockRequest::Status::Failed) {
    ReportClockFailure(request->failure());
    co_return;
  }
  const auto now = request->UtcSeconds();
  if (!now) {
    ReportClockFailure("the Date header does not read as a date and time");
    co_return;
  }
  clockFailureReported = false;
  ApplyReading(*now);
}

void LobbyTimeSaver::ApplyReading(std::int64_t nowUtc) {
  const std::string nowText = tv::text::FormatLong(nowUtc);
  const std::string oldText = PlayDataManager::GetOldLoginTime();
  if (oldText == kFirstRunTime) {
    PlayDataManager::SetOldLoginTime(nowText);
    return;
  }
  const auto old = tv::text::ParseLong(oldText);
  if (!old) {
    // A damaged entry (or one from an older text form) cannot give a span: start counting
    // afresh from this reading rather than crediting a guess.
    tv::Log::Warning("OLD_LOGIN_TIME does not read as a time; this reading only records the time");
    PlayDataManager::SetOldLoginTime(nowText);
    return;
  }
  std::int64_t span = 0;
  if (__builtin_sub_overflow(nowUtc, static_cast<std::int64_t>(*old), &span) || span == INT64_MIN) {
    tv::Log::Warning("OLD_LOGIN_TIME is out of range; this reading only records the time");
    PlayDataManager::SetOldLoginTime(nowText);
    return;
  }

  // A clock that went backwards credits nothing, and the stored (later) time stays: the next
  // reading then credits only the time that passed since that later one, so the credit over
  // any sequence of readings is the time that really passed forward. A day change read from an
  // earlier clock would clear the daily counters twice over, so it waits for a forward reading.
  const bool backwards = span < 0;
  if (backwards) {
    tv::Log::Warning("Web clock is " + tv::text::FormatLong(-span) + " s behind the last reading; nothing credited");
  } else {
    PlayDataManager::SetTodayData(LocalDayOfMonth(nowUtc));
    const long long seconds = static_cast<long long>(PlayDataManager::GetEnergySeond()) + RoundedSpan(static_cast<double>(span));
    // Saturated rather than wrapped: years away must not turn into a negative count.
    PlayDataManager::SetEnergySeond(static_cast<int>(std::clamp<long long>(seconds, INT_MIN, INT_MAX)));
    PlayDataManager::AddRewardSeond(RoundedSpan(static_cast<double>(span) / 60.0));
  }

  const int energySeconds = PlayDataManager::GetEnergySeond();
  if (energySeconds >= kSecondsPerEnergy) {
    const int points = energySeconds / kSecondsPerEnergy;
    const int energy = PlayDataManager::GetEnergy();
    if (energy < MAXEnergy) PlayDataManager::SetEnergyDirect(std::min(energy + points, MAXEnergy));
    // The seconds beyond the last whole point are dropped.
    PlayDataManager::SetEnergySeond(0);
  }

  EnergeCountStart();
  if (!backwards) PlayDataManager::SetOldLoginTime(nowText);
  OnRefresh();
  if (TimeRewardWindow* window = TimeRewardwindow.Get()) window->OpenWindow();
}
