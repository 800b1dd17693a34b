#pragma once
// A loopback ticker that the settings point the ticker screen at for the life of one test (plain
// http to 127.0.0.1 allowed); the settings in force before are put back afterwards.
#include <gtest/gtest.h>

#include "platform/settings/Settings.h"
#include "server/ticker/TickerServer.h"

namespace tickertest {

class TickerFixture {
 public:
  TickerFixture() : saved_(tv::CurrentSettings()) {
    EXPECT_TRUE(server.Start());
    tv::Settings s = saved_;
    s.tickerBaseUrl = server.url();
    s.allowLoopbackHttp = true;
    tv::SetCurrentSettings(s);
  }
  ~TickerFixture() {
    server.Stop();
    tv::SetCurrentSettings(saved_);
  }
  TickerFixture(const TickerFixture&) = delete;
  TickerFixture& operator=(const TickerFixture&) = delete;

  tv::server::TickerServer server;

 private:
  tv::Settings saved_;
};

}  // namespace tickertest
