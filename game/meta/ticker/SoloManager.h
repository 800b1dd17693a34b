#pragma once
// The price ticker screen: eight coins and their movement of the day, read from a public ticker
// over HTTPS every 5 seconds while the screen is open, one request per coin in turn. It grants
// nothing, stores nothing and is called by nothing else.
//
// One poll at a time: when the 5 seconds have passed while a poll is still under way, the next
// one starts as soon as it ends. Every request has its own time-out, so a silent ticker cannot
// hold the screen.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Text.h"
#include "game/meta/ticker/TickerReply.h"
#include "platform/http/HttpClient.h"

class SoloCahrtBtn;

class SoloManager : public tv::Component {
 public:
  static constexpr int kCoins = 8;
  static constexpr float kPollSeconds = 5.0f;
  // The coins, in row order.
  static constexpr std::array<const char*, kCoins> ReqStringArray = {"BTC", "ETH", "XRP", "BCH",
                                                                     "LTC", "EOS", "DASH", "XMR"};

  static inline tv::Current<SoloManager> current;

  // Set in the scene.
  std::vector<tv::Handle<SoloCahrtBtn>> ChartBtn;  // one row per coin
  tv::Handle<tv::Text> MyBalance;
  tv::Handle<tv::Text> CoinBalance;
  float RequestTimeout = 4.0f;  // seconds, per request

  // The last accepted reply per coin, once the screen has been enabled.
  std::vector<std::optional<TickerReply>> CointInfo;
  float SendTiemr = 0.0f;  // seconds since the last poll started

  SoloManager();
  ~SoloManager() override;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool polling() const { return polling_; }
  // The address of one coin's ticker.
  static std::string TickerUrl(const std::string& coin);

 private:
  struct Pending;
  void StartPoll();
  tv::Routine GetText();

  std::unique_ptr<tv::HttpClient> http_;
  tv::RequestId request_ = 0;
  bool polling_ = false;
};
