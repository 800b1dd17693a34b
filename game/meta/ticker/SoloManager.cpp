/*
 * Requests ticker records coin by coin and feeds them to the rows. Update drives the work: it
 * polls the HTTP client, whose completions let the GetText coroutine go on, and starts a new pass
 * when the interval is over. A pass requests the coins in sequence, keeps the latest good record
 * of each in CointInfo and ends by writing the total. polling_ allows one pass at a time, and
 * request_ names the request in flight so that hiding the screen can cancel it.
 */
#include "game/meta/ticker/SoloManager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/meta/ticker/SoloAccount.h"
#include "game/meta/ticker/SoloCahrtBtn.h"
#include "game/meta/ticker/SoloWords.h"
#include "platform/settings/Settings.h"
#include "platform/text/NumberText.h"

namespace {
constexpr const char* kTickerPath = "/public/ticker/";
constexpr std::size_t kMaxReplyBytes = 64 * 1024;
}  // namespace

// A request's outcome, filled by its completion on the main thread (the client's Poll).
struct SoloManager::Pending {
  bool done = false;
  tv::HttpResponse response;
};

SoloManager::SoloManager() = default;
SoloManager::~SoloManager() = default;

void SoloManager::Awake() { current.Claim(this, "SoloManager Not Single"); }

void SoloManager::OnDestroy() {
  current.Release(this);
  http_.reset();
}

std::string SoloManager::TickerUrl(const std::string& coin) {
  // Trailing slashes are dropped because kTickerPath begins with one.
  std::string base = tv::CurrentSettings().tickerBaseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + kTickerPath + coin;
}

void SoloManager::OnEnable() {
  if (tv::Text* balance = MyBalance.Get()) balance->text = "0";
  if (tv::Text* total = CoinBalance.Get()) total->text = "??";
  // Sized only once, so records survive hiding and showing the screen, while the rows stay hidden
  // until their next good reply.
  if (CointInfo.empty()) CointInfo.resize(kCoins);
  for (std::size_t i = 0; i < ChartBtn.size(); ++i) {
    if (SoloCahrtBtn* row = ChartBtn[i].Get()) {
      row->EventIndex = static_cast<int>(i);
      row->gameObject().SetActive(false);
    }
  }
  StartPoll();
}

void SoloManager::OnDisable() {
  // Hiding the screen ends the poll routine; the request it waited for is dropped with it.
  if (http_ && request_) http_->Cancel(request_);
  // An ended routine never reaches its own reset, so without clearing polling_ here StartPoll
  // would refuse every later pass.
  request_ = 0;
  polling_ = false;
}

void SoloManager::Update() {
  if (http_) http_->Poll();
  SendTiemr += tv::Time::deltaTime();
  // The timer keeps running during a pass, so after a slow one the next starts as soon as polling_
  // is false.
  if (SendTiemr >= kPollSeconds && !polling_) {
    StartPoll();
    SendTiemr = 0.0f;
  }
}

void SoloManager::StartPoll() {
  if (polling_) return;
  if (!http_) http_ = std::make_unique<tv::HttpClient>(1);
  polling_ = true;
  StartCoroutine("GetText", GetText());
}

tv::Routine SoloManager::GetText() {
  tv::HttpOptions options;
  options.timeout = std::chrono::milliseconds(static_cast<long long>(RequestTimeout * 1000.0f));
  options.connectTimeout = std::min(options.connectTimeout, options.timeout);
  options.maxBodyBytes = kMaxReplyBytes;
  options.maxRedirects = 0;
  for (int i = 0; i < kCoins; ++i) {
    const std::string coin = ReqStringArray[i];
    auto pending = std::make_shared<Pending>();
    // The callback shares ownership of `pending`, so it still writes to live memory if it runs
    // after the coroutine is gone.
    request_ = http_->Get(TickerUrl(coin), options, [pending](const tv::HttpResponse& response) {
      pending->response = response;
      pending->done = true;
    });
    // The wait holds a plain pointer: `pending` lives in this frame for as long as it waits.
    const Pending* waiting = pending.get();
    co_await tv::WaitUntil{[waiting] { return waiting->done; }};
    request_ = 0;
    const tv::HttpResponse& response = pending->response;
    if (!response.ok) {
      tv::Log::Warning("SoloManager: " + coin + ": " + (response.error.empty() ? "no reply" : response.error));
      // A failed coin does not end the pass: the next one is tried, and this one's earlier record
      // still counts in the total.
      continue;
    }
    std::string why;
    auto reply = ParseTickerReply(response.body, why);
    if (!reply) {
      tv::Log::Error("SoloManager: " + coin + ": the reply is not a ticker record (" + why + "); skipped");
      continue;
    }
    // Both values are taken out before `reply` is moved into CointInfo.
    const std::int64_t buy = tv::text::SaturatingToLong(reply->buyPrice);
    const double opening = reply->openingPrice;
    CointInfo[i] = std::move(reply);
    if (i < static_cast<int>(ChartBtn.size())) {
      if (SoloCahrtBtn* row = ChartBtn[i].Get()) {
        row->InfoUpdate(buy, opening);
        row->gameObject().SetActive(true);
      }
    }
  }
  // A coin without a reply yet counts at price 0.
  std::int64_t total = SoloAccount::GetBalance();
  for (int i = 0; i < kCoins; ++i) {
    const std::int64_t price = CointInfo[i] ? tv::text::SaturatingToLong(CointInfo[i]->buyPrice) : 0;
    total += tv::text::SaturatingToLong(SoloAccount::GetCoinCount(i) * static_cast<double>(price));
  }
  if (tv::Text* shown = CoinBalance.Get()) shown->text = tv::text::FormatLong(total) + solo_words::Currency();
  polling_ = false;
}
