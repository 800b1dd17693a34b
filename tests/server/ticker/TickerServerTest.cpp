// The loopback ticker as a client sees it: quotes, unknown paths, failures, raw bodies and held
// replies, and the order in which requests arrived.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http/HttpClient.h"
#include "tests/server/ticker/TickerFixture.h"

namespace {

using namespace std::chrono_literals;

// Turns the callback client into a blocking call by waiting up to five seconds for the request to
// end. `done` shows that the callback really ran, which a default-made response could not tell.
tv::HttpResponse Fetch(tv::HttpClient& client, const std::string& url) {
  tv::HttpResponse out;
  bool done = false;
  client.Get(url, {}, [&](const tv::HttpResponse& r) {
    out = r;
    done = true;
  });
  EXPECT_TRUE(client.WaitAll(5s));
  EXPECT_TRUE(done);
  return out;
}

// Each fetch ends before the next begins, so the expected list of requests has one possible order.
// Failing and unknown paths are recorded in it as well.
TEST(TickerServer, AnswersQuotesFailuresAndRawBodiesInRequestOrder) {
  tickertest::TickerFixture ticker;
  tv::HttpClient client(1);
  ticker.server.SetQuote("BTC", "1000", "1500.9");
  ticker.server.SetFailing("ETH", true);
  ticker.server.SetRawReply("XRP", "not json");

  const tv::HttpResponse btc = Fetch(client, ticker.server.url() + "/public/ticker/BTC");
  ASSERT_TRUE(btc.ok) << btc.error;
  const auto json = nlohmann::json::parse(btc.body);
  EXPECT_EQ(json["status"], "0000");
  EXPECT_EQ(json["data"]["opening_price"], "1000");
  EXPECT_EQ(json["data"]["buy_price"], "1500.9");
  // The reply has eleven data fields, although the test sets only two of them.
  EXPECT_EQ(json["data"].size(), 11u);

  EXPECT_EQ(Fetch(client, ticker.server.url() + "/public/ticker/ETH").status, 503);
  EXPECT_EQ(Fetch(client, ticker.server.url() + "/public/ticker/XRP").body, "not json");
  EXPECT_EQ(Fetch(client, ticker.server.url() + "/public/ticker/NOPE").status, 404);
  EXPECT_TRUE(Fetch(client, ticker.server.url() + "/public/ticker/XMR").ok);  // a default coin

  EXPECT_EQ(ticker.server.requests(),
            (std::vector<std::string>{"/public/ticker/BTC", "/public/ticker/ETH", "/public/ticker/XRP",
                                      "/public/ticker/NOPE", "/public/ticker/XMR"}));
}

TEST(TickerServer, HoldsAReplyUntilReleasedWithoutDelayingOthers) {
  tickertest::TickerFixture ticker;
  tv::HttpClient client(2);
  ticker.server.SetHeld("BTC", true);
  bool btcDone = false;
  client.Get(ticker.server.url() + "/public/ticker/BTC", {}, [&](const tv::HttpResponse&) { btcDone = true; });
  // The request arrives on another thread, so the test looks every 2 ms, for about a second at
  // most. Going on before the reply is held would prove nothing about the second request.
  for (int i = 0; i < 500 && ticker.server.waiting() == 0; ++i) std::this_thread::sleep_for(2ms);
  ASSERT_EQ(ticker.server.waiting(), 1);

  bool ethOk = false;
  client.Get(ticker.server.url() + "/public/ticker/ETH", {}, [&](const tv::HttpResponse& r) { ethOk = r.ok; });
  // WaitAll would also wait for the held BTC reply, so this loop polls until ETH alone is
  // answered, for at least five seconds before it gives up.
  for (int i = 0; i < 2500 && !ethOk; ++i) {
    std::this_thread::sleep_for(2ms);
    client.Poll();
  }
  EXPECT_TRUE(ethOk);
  EXPECT_FALSE(btcDone);

  // Once released, the same request finishes normally; holding it must not have lost the reply.
  ticker.server.SetHeld("BTC", false);
  EXPECT_TRUE(client.WaitAll(5s));
  EXPECT_TRUE(btcDone);
}

// Stops the server while a client is still waiting, which would hang the test if Stop waited for
// the hold to be lifted. The fixture's destructor calls Stop again, so a second call has to be
// harmless.
TEST(TickerServer, StopEndsAHeldReply) {
  tickertest::TickerFixture ticker;
  tv::HttpClient client(1);
  ticker.server.SetHeld("BTC", true);
  client.Get(ticker.server.url() + "/public/ticker/BTC", {}, [](const tv::HttpResponse&) {});
  for (int i = 0; i < 500 && ticker.server.waiting() == 0; ++i) std::this_thread::sleep_for(2ms);
  ticker.server.Stop();  // returns: the held reply gives up
  EXPECT_EQ(ticker.server.waiting(), 0);
}

}  // namespace
