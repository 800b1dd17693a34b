#pragma once
// A shell world with a web clock on loopback: the settings point the clock address at it, and
// the frame loop runs until the lobby clock's readings have come back (bounded in real time).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shell/LobbyTimeSaver.h"
#include "platform/settings/Settings.h"
#include "server/clock/ClockServer.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace clocktest {

// UTC seconds of a calendar instant (proleptic Gregorian), independent of the process zone.
constexpr std::int64_t Utc(int y, unsigned m, unsigned d, int hh = 0, int mm = 0, int ss = 0) {
  y -= m <= 2 ? 1 : 0;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + static_cast<std::int64_t>(doe) - 719468;
  return days * 86400 + hh * 3600 + mm * 60 + ss;
}

// Sets the process time zone for one test and puts the old one back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      had_ = true;
      old_ = old;
    }
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~ScopedTimeZone() {
    if (had_) ::setenv("TZ", old_.c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

struct Lobby {
  LobbyTimeSaver* saver = nullptr;
  tv::Slider* bar = nullptr;
  tv::Text *energy = nullptr, *timer = nullptr, *devil = nullptr, *skip = nullptr, *battle = nullptr;
};

class ClockWorld : public shelltest::World {
 public:
  ClockWorld() {
    EXPECT_TRUE(server.Start());
    tv::Settings s = tv::CurrentSettings();
    s.clockUrl = server.url();
    s.allowLoopbackHttp = true;
    tv::SetCurrentSettings(s);
  }

  // Built hidden and shown once wired, as the game scene brings its lobby up.
  Lobby MakeLobby() {
    auto* root = tv::GameObject::Create("LobbyTimeSaver");
    root->SetActive(false);
    Lobby l;
    l.saver = root->AddComponent<LobbyTimeSaver>();
    l.bar = tv::GameObject::Create("EnergySlider", root)->AddComponent<tv::Slider>();
    l.energy = shelltest::MakeText("EnergyText", root);
    l.timer = shelltest::MakeText("EnergyTimerText", root);
    l.devil = shelltest::MakeText("DevilTicText", root);
    l.skip = shelltest::MakeText("SkipTicText", root);
    l.battle = shelltest::MakeText("BattleTicText", root);
    l.saver->EnergySlider = l.bar->handle<tv::Slider>();
    l.saver->EnergyText = l.energy->handle<tv::Text>();
    l.saver->EnergyTimerText = l.timer->handle<tv::Text>();
    l.saver->DevilTicText = l.devil->handle<tv::Text>();
    l.saver->SkipTicText = l.skip->handle<tv::Text>();
    l.saver->BattleTicText = l.battle->handle<tv::Text>();
    root->SetActive(true);
    return l;
  }

  // Frames until `saver` has finished `count` readings; a real-time bound keeps a lost reply
  // from hanging the test (the client's own time-out is longer).
  bool StepUntilReadings(const LobbyTimeSaver& saver, int count, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (saver.readingsFinished() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  tv::server::ClockServer server;
};

}  // namespace clocktest
