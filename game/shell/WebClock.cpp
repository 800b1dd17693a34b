/*
 * Asks a web server for the time and converts UTC seconds into local day and clock texts. Send
 * creates a fresh request object, makes sure the shared HTTP client is polled and starts the GET.
 * The completion then ends the request through either Complete or Fail. The caller watches the
 * status and finally reads UtcSeconds. An object serves one reading, since its status never
 * returns to Waiting.
 */
#include "game/shell/WebClock.h"

#include <chrono>
#include <ctime>
#include <utility>

#include "base/Log.h"
#include "engine/core/Runtime.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/Settings.h"

namespace {

// The shared client delivers completions only from Poll; the frame's first phase is where
// outside work is handed to the main thread.
constexpr const char* kPollSystem = "tv.http.global.poll";

void EnsureHttpPolling() {
  tv::Runtime* runtime = tv::Runtime::TryCurrent();
  // The name check keeps repeated sends from registering a second poll. Without a runtime nothing
  // is registered.
  if (!runtime || runtime->HasSystem(kPollSystem)) return;
  runtime->AddSystem(tv::FramePhase::BeginFrame, kPollSystem, [] { tv::HttpClient::Global().Poll(); });
}

// localtime_r fills the caller's struct, so no static buffer is shared between threads.
bool LocalTime(std::int64_t utcSeconds, std::tm& out) {
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  return localtime_r(&t, &out) != nullptr;
}

// Pads with a zero and keeps the last two digits: 7 gives "07".
std::string TwoDigits(int v) {
  std::string s(2, '0');
  s[0] = static_cast<char>('0' + (v / 10) % 10);
  s[1] = static_cast<char>('0' + v % 10);
  return s;
}

}  // namespace

std::shared_ptr<WebClockRequest> WebClockRequest::Send() {
  auto request = std::make_shared<WebClockRequest>();
  EnsureHttpPolling();
  tv::HttpOptions options;
  options.headers = {"Date"};
  // Only the header matters; a clock site with a large front page must not fail the reading.
  options.maxBodyBytes = 4u << 20;
  // The callback holds only a weak reference, so the caller must keep the returned pointer until
  // the reading finishes; dropping it abandons the reading.
  std::weak_ptr<WebClockRequest> weak = request;
  tv::HttpClient::Global().Get(tv::CurrentSettings().clockUrl, options, [weak](const tv::HttpResponse& response) {
    const auto state = weak.lock();
    if (!state) return;  // the reading was abandoned with its component
    if (!response.ok) {
      state->Fail(response.error.empty() ? "no reply" : response.error);
      return;
    }
    // A reply can succeed and still lack the header, which counts as a failed reading.
    auto date = response.Header("Date");
    if (!date) {
      state->Fail("the reply has no Date header");
      return;
    }
    state->Complete(std::move(*date));
  });
  return request;
}

std::optional<std::int64_t> WebClockRequest::UtcSeconds() const {
  // Checking the status first is what makes reading dateText_ valid: its acquire load pairs with
  // the release store in Complete.
  if (status() != Status::Done) return std::nullopt;
  return tv::ParseHttpDate(dateText_);
}

void WebClockRequest::Complete(std::string dateText) {
  dateText_ = std::move(dateText);
  status_.store(static_cast<int>(Status::Done), std::memory_order_release);
}

void WebClockRequest::Fail(std::string why) {
  failure_ = std::move(why);
  status_.store(static_cast<int>(Status::Failed), std::memory_order_release);
}

int LocalDayOfMonth(std::int64_t utcSeconds) {
  std::tm local{};
  // A time that cannot be converted falls back to day 1, which callers cannot tell from a real
  // first of the month.
  if (!LocalTime(utcSeconds, local)) return 1;
  return local.tm_mday;
}

std::string LocalClockText(std::int64_t utcSeconds) {
  std::tm local{};
  // The fallback has the same shape as a real time, where five past nine reads "09 : 05".
  if (!LocalTime(utcSeconds, local)) return "00 : 00";
  return TwoDigits(local.tm_hour) + " : " + TwoDigits(local.tm_min);
}

std::int64_t DeviceUtcSeconds() {
  using namespace std::chrono;
  // The cast drops the fraction of a second.
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}
