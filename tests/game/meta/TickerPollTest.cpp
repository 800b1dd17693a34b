// The ticker screen against a real ticker on loopback: one request per coin in turn, a network
// error or a malformed reply costing only that coin, a slow reply holding back the next poll,
// and the time-out of a silent ticker.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/ticker/SoloCahrtBtn.h"
#include "game/meta/ticker/SoloManager.h"
#include "game/scenes/MetaWindows.h"
#include "tests/game/shell/ShellTestWorld.h"
#include "tests/server/ticker/TickerFixture.h"

namespace {

using namespace std::chrono_literals;

// Turns coin codes into the request paths the server should have logged, in the order given, so
// comparing with requests() checks both which coins were asked and their sequence: {"BTC"} gives
// {"/public/ticker/BTC"}.
std::vector<std::string> Paths(const std::vector<std::string>& coins) {
  std::vector<std::string> paths;
  for (const std::string& coin : coins) paths.push_back("/public/ticker/" + coin);
  return paths;
}
// The position here is also the row number, so BCH at index 3 is rows[3] and CointInfo[3] in the
// tests below.
const std::vector<std::string> kAllCoins = {"BTC", "ETH", "XRP", "BCH", "LTC", "EOS", "DASH", "XMR"};

class TickerPollTest : public ::testing::Test {
 protected:
  TickerPollTest() {
    // Nothing is polled yet: the tests set quotes, held replies and RequestTimeout first and then
    // activate the manager's object, which starts the first poll.
    manager = meta_layer::BuildPriceTicker(tv::GameObject::Create("Canvas"));
    for (const auto& row : manager->ChartBtn) rows.push_back(row.Get());
  }

  // Frames at the fixed step, each after a short real pause, until `done` (at most `limit` of
  // real time).
  bool StepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    // The limit is in real time because the replies come from a real server, while game time moves
    // only by the steps taken here. The condition is tested before the first step, so one that
    // already holds costs no frame.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      // Running out of time is only reported, so the caller's ASSERT_TRUE stops the test at its
      // own line.
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
      world.Step();
    }
    return true;
  }
  // Returns true at once when no poll is running. A test waiting for a second poll must therefore
  // first see that it has started, by a further request or by polling().
  bool PollEnds() {
    return StepUntil([this] { return !manager->polling(); });
  }
  std::vector<bool> RowsShown() const {
    std::vector<bool> shown;
    for (SoloCahrtBtn* row : rows) shown.push_back(row->gameObject().activeSelf());
    return shown;
  }
  static std::string Currency() { return LanguageMgr::current->GetMsg(87); }

  // Members are constructed in this order before the constructor body runs, so the world and the
  // server exist when the screen is built.
  shelltest::World world;
  tickertest::TickerFixture ticker;
  SoloManager* manager = nullptr;
  std::vector<SoloCahrtBtn*> rows;
};

TEST_F(TickerPollTest, AsksEveryCoinInTurnAndShowsEachRowOnItsReply) {
  ticker.server.SetQuote("BTC", "1000", "1500.9");
  ticker.server.SetQuote("ETH", "1000", "900");
  manager->gameObject().SetActive(true);

  // No frame has run since activation, so these are the placeholder texts, with the rows still
  // hidden.
  EXPECT_EQ(manager->CoinBalance->text, "??");
  EXPECT_EQ(manager->MyBalance->text, "0");
  EXPECT_EQ(RowsShown(), std::vector<bool>(8, false));
  ASSERT_TRUE(PollEnds());

  EXPECT_EQ(ticker.server.requests(), Paths(kAllCoins));
  EXPECT_EQ(RowsShown(), std::vector<bool>(8, true));
  // The price drops its fraction, 1500.9 to 1500. The change is 1500 - 1000 = 500, which is 50% of
  // the opening price; for ETH 900 - 1000 = -100, or -10%.
  EXPECT_EQ(rows[0]->price, 1500);
  EXPECT_EQ(rows[0]->TransPercent->text, "500" + Currency() + "(50)%");
  EXPECT_EQ(rows[1]->TransPercent->text, "-100" + Currency() + "(-10)%");
  EXPECT_EQ(manager->CoinBalance->text, "0" + Currency());
  for (int i = 0; i < SoloManager::kCoins; ++i) EXPECT_TRUE(manager->CointInfo[i]) << kAllCoins[i];
  for (int i = 0; i < SoloManager::kCoins; ++i) EXPECT_EQ(rows[i]->EventIndex, i);

  // The next poll comes 5 seconds after the first one started.
  ticker.server.SetQuote("BTC", "1000", "800");
  // A ninth request proves that a second poll is under way; PollEnds alone would return at once on
  // the finished first one.
  ASSERT_TRUE(StepUntil([this] { return ticker.server.requests().size() > 8; }));
  EXPECT_GE(tv::Time::time(), 5.0f);
  ASSERT_TRUE(PollEnds());
  EXPECT_EQ(rows[0]->price, 800);
}

TEST_F(TickerPollTest, ANetworkErrorCostsOnlyThatCoin) {
  ticker.server.SetFailing("BCH", true);
  tv::LogCapture log;
  manager->gameObject().SetActive(true);
  ASSERT_TRUE(PollEnds());

  // The full list shows that the poll went on past BCH to the four coins after it.
  EXPECT_EQ(ticker.server.requests(), Paths(kAllCoins));
  EXPECT_TRUE(log.Contains("SoloManager: BCH: "));
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, true, false, true, true, true, true}));
  EXPECT_FALSE(manager->CointInfo[3]);
}

TEST_F(TickerPollTest, AMalformedReplyIsLoggedAndSkipped) {
  ticker.server.SetRawReply("ETH", "<html>maintenance</html>");
  ticker.server.SetRawReply("XRP", R"({"status":"0000","data":{"opening_price":"1000","buy_price":"n/a"}})");
  ticker.server.SetQuote("BCH", "0", "1500");  // no opening price: no change to show
  tv::LogCapture log;
  manager->gameObject().SetActive(true);
  ASSERT_TRUE(PollEnds());

  // One body is not JSON and the other has a price that is not a number; both end in the same
  // message, hence two.
  EXPECT_EQ(log.Count("the reply is not a ticker record"), 2);
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, false, false, true, true, true, true, true}));
  EXPECT_FALSE(manager->CointInfo[1]);
  // A zero opening price is still a valid reply: the price is stored and the row shown, but a
  // percentage of zero cannot be formed, so the change text stays empty.
  EXPECT_EQ(rows[3]->price, 1500);
  EXPECT_EQ(rows[3]->TransPercent->text, "");
}

TEST_F(TickerPollTest, ASlowReplyHoldsBackTheNextPoll) {
  // Longer than the 12 seconds run below, so the time-out cannot end the held request.
  manager->RequestTimeout = 30.0f;
  ticker.server.SetHeld("BTC", true);
  manager->gameObject().SetActive(true);
  // The request must have reached the server before game time is run ahead, or the check for a
  // single BTC request could come too early.
  ASSERT_TRUE(StepUntil([this] { return ticker.server.waiting() == 1; }));

  world.RunSeconds(12.0);  // game time flies; the reply does not come
  EXPECT_EQ(ticker.server.requests(), Paths({"BTC"}));
  EXPECT_TRUE(manager->polling());

  ticker.server.SetHeld("BTC", false);
  ASSERT_TRUE(PollEnds());
  EXPECT_EQ(ticker.server.requests(), Paths(kAllCoins));
  // Its 5 seconds long gone, the next poll starts at the next frame.
  world.Step();
  EXPECT_TRUE(manager->polling());
  ASSERT_TRUE(PollEnds());
  // Two polls of eight requests; the long wait is not made up for with extra polls.
  EXPECT_EQ(ticker.server.requests().size(), 16u);
}

TEST_F(TickerPollTest, ASilentTickerTimesOutAndThePollGoesOn) {
  // Short, so that the silent coin gives up well within the 5 seconds PollEnds allows.
  manager->RequestTimeout = 0.3f;
  ticker.server.SetHeld("ETH", true);
  tv::LogCapture log;
  manager->gameObject().SetActive(true);
  ASSERT_TRUE(PollEnds());

  EXPECT_TRUE(log.Contains("SoloManager: ETH: "));
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, false, true, true, true, true, true, true}));
  ticker.server.ReleaseHeld();
}

TEST_F(TickerPollTest, HidingTheScreenDropsThePollAndShowingItStartsAFreshOne) {
  manager->RequestTimeout = 30.0f;
  ticker.server.SetHeld("BTC", true);
  manager->gameObject().SetActive(true);
  ASSERT_TRUE(StepUntil([this] { return ticker.server.waiting() == 1; }));

  manager->gameObject().SetActive(false);
  // Checked without a step in between: deactivation itself ends the poll.
  EXPECT_FALSE(manager->polling());
  ticker.server.SetHeld("BTC", false);
  manager->gameObject().SetActive(true);
  EXPECT_EQ(manager->CoinBalance->text, "??");
  ASSERT_TRUE(PollEnds());
  const auto requests = ticker.server.requests();
  // The abandoned BTC request plus eight from the fresh poll. BTC again at index 1 shows that the
  // new poll starts from the first coin and does not carry on with ETH.
  ASSERT_EQ(requests.size(), 9u);
  EXPECT_EQ(requests[1], "/public/ticker/BTC");
  EXPECT_EQ(RowsShown(), std::vector<bool>(8, true));
}

}  // namespace
