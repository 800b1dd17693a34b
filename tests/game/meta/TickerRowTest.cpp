// The ticker screen without the network: reading a reply, a row's change display, the buy and
// sell panels on the empty account, the panel switch and the single manager.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/localisation/LanguageMgr.h"
#include "game/meta/ticker/SoloCahrtBtn.h"
#include "game/meta/ticker/SoloManager.h"
#include "game/meta/ticker/SoloPanels.h"
#include "game/meta/ticker/TickerReply.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

// The two prices are compared only for an accepted body and the reason only for a refused one, so
// the unused fields just hold zero or an empty string.
struct ReplyCase {
  const char* name;
  const char* body;
  bool accepted;
  double opening;
  double buy;
  const char* why;  // part of the reason when refused
};
// Lets googletest name the case in its output instead of dumping the bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.name; }

class TickerReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(TickerReplyTest, AcceptsOnlyATickerRecordWithNumericPrices) {
  const ReplyCase& c = GetParam();
  std::string why;
  const auto reply = ParseTickerReply(c.body, why);
  // Fatal, so the branch below runs only when the parser agrees with the table; the reason is
  // printed to explain an unexpected refusal.
  ASSERT_EQ(reply.has_value(), c.accepted) << why;
  if (reply) {
    EXPECT_DOUBLE_EQ(reply->openingPrice, c.opening);
    EXPECT_DOUBLE_EQ(reply->buyPrice, c.buy);
  } else {
    // Only a part of the reason is compared, which leaves the rest of the wording free to change.
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}

// The refused bodies fail at successively deeper levels: not JSON, not an object, no usable
// "data", then a bad price. A price has to be a string holding a finite number, so 1000 without
// quotes and "NaN" are both refused. Zero is accepted, and so is a record without a status or the
// other figures.
INSTANTIATE_TEST_SUITE_P(
    Bodies, TickerReplyTest,
    ::testing::Values(
        ReplyCase{"Full",
                  R"({"status":"0000","data":{"opening_price":"1000","closing_price":"1500","min_price":"900",)"
                  R"("max_price":"1600","average_price":"1200","units_traded":"10","volume_1day":"10",)"
                  R"("volume_7day":"70","buy_price":"1500.9","sell_price":"1501","date":"1700000000000"}})",
                  true, 1000.0, 1500.9, ""},
        ReplyCase{"OnlyTheUsedFigures", R"({"data":{"opening_price":"0","buy_price":"12.5"}})", true, 0.0, 12.5, ""},
        ReplyCase{"NotJson", "<html>busy</html>", false, 0, 0, "not JSON"},
        ReplyCase{"Empty", "", false, 0, 0, "not JSON"},
        ReplyCase{"AnArray", "[1,2]", false, 0, 0, "not an object"},
        ReplyCase{"NoData", R"({"status":"5500","message":"Invalid Parameter"})", false, 0, 0, "\"data\""},
        ReplyCase{"DataNotARecord", R"({"status":"0000","data":"1000"})", false, 0, 0, "\"data\""},
        ReplyCase{"PriceAsANumber", R"({"data":{"opening_price":1000,"buy_price":"1"}})", false, 0, 0, "opening_price"},
        ReplyCase{"PriceNotANumber", R"({"data":{"opening_price":"1000","buy_price":"abc"}})", false, 0, 0, "buy_price"},
        ReplyCase{"PriceNotFinite", R"({"data":{"opening_price":"NaN","buy_price":"1"}})", false, 0, 0, "opening_price"},
        ReplyCase{"PriceMissing", R"({"data":{"buy_price":"1"}})", false, 0, 0, "opening_price"}));

// A row with its texts and arrow, as the screen lays it out.
struct Row {
  // Wires the widgets by hand in place of the screen builder. The coin number goes into
  // EventIndex, where -1 makes the unset row of the trade cases.
  explicit Row(int coin) {
    auto* object = tv::GameObject::Create("Row");
    view = object->AddComponent<SoloCahrtBtn>();
    view->Price = shelltest::MakeText("Price", object)->handle<tv::Text>();
    view->TransPercent = shelltest::MakeText("TransPercent", object)->handle<tv::Text>();
    view->AverPrice = shelltest::MakeText("AverPrice", object)->handle<tv::Text>();
    view->ArrowImage = shelltest::MakeImage("Arrow", object)->handle<tv::Image>();
    view->EventIndex = coin;
  }
  // The arrow's direction is the sign of its vertical scale: 1 for a rise, -1 for a fall.
  float arrowScaleY() const { return view->ArrowImage->transform().localScale.y; }
  SoloCahrtBtn* view;
};

// The currency text comes from the language table, so the expectations hold whatever language is
// loaded.
std::string Currency() { return LanguageMgr::current->GetMsg(87); }

// When shown is false, percent and rise are not looked at.
struct Change {
  const char* name;
  std::int64_t buy;
  double opening;
  bool shown;           // false: the row keeps the fall it showed before
  std::string percent;  // within "(...)%"
  bool rise;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

// googletest makes a new fixture for each case, so no row or text carries over from the one
// before.
class RowChangeTest : public ::testing::TestWithParam<Change> {
 protected:
  shelltest::World world;
};

TEST_P(RowChangeTest, ShowsTheDaysChangeWithItsArrowAndColour) {
  const Change& c = GetParam();
  Row row(0);
  row.view->InfoUpdate(900, 1000.0);  // a fall first
  const std::string before = row.view->TransPercent->text;
  // The known fall gives the unchanged cases something to keep; on a blank row, keeping the old
  // display and showing nothing would look alike.
  ASSERT_EQ(before, "-100" + Currency() + "(-10)%");

  row.view->InfoUpdate(c.buy, c.opening);

  // The price is stored even when the change display is left alone.
  EXPECT_EQ(row.view->price, c.buy);
  // Text, arrow and colour are checked together, so a partial update would be noticed.
  if (!c.shown) {
    EXPECT_EQ(row.view->TransPercent->text, before);
    EXPECT_EQ(row.arrowScaleY(), -1.0f);
    EXPECT_EQ(row.view->Lastcolor, tv::Color::green());
    return;
  }
  // The opening price loses its fraction before the subtraction: 1000.2 counts as 1000, so a price
  // of 1000 means no change at all.
  const std::int64_t change = c.buy - static_cast<std::int64_t>(c.opening);
  EXPECT_EQ(row.view->TransPercent->text, std::to_string(change) + Currency() + "(" + c.percent + ")%");
  EXPECT_EQ(row.arrowScaleY(), c.rise ? 1.0f : -1.0f);
  // Red marks a rise and green a fall.
  EXPECT_EQ(row.view->Lastcolor, c.rise ? tv::Color::red() : tv::Color::green());
}

// For 1001 against 3000 the change is -1999, and -1999 / 3000 is -66.633...%, shown as -66.63. For
// 1001 against 1000 it is 1 / 1000, shown as 0.1 without a trailing zero.
INSTANTIATE_TEST_SUITE_P(Prices, RowChangeTest,
                         ::testing::Values(Change{"Rise", 1500, 1000.0, true, "50", true},
                                           Change{"Fall", 900, 1000.0, true, "-10", false},
                                           Change{"CutAfterTwoDecimals", 1001, 3000.0, true, "-66.63", false},
                                           Change{"SmallRise", 1001, 1000.0, true, "0.1", true},
                                           Change{"NoChangeAfterTruncation", 1000, 1000.2, false, "", false},
                                           Change{"ZeroOpeningPrice", 1500, 0.0, false, "", false}));

TEST(TickerRowTest, DisplayMovesTowardTheAccountPriceAndTheTargetColour) {
  shelltest::World world;
  Row row(2);
  // Starts the displayed figure away from its target, so that reaching 0 takes movement over the
  // steps below.
  row.view->PrintPrice = 1000.0f;
  row.view->InfoUpdate(1500, 1000.0);
  world.Step(200);
  // The account holds nothing: the shown price settles on its 0, the arrow turns red.
  EXPECT_EQ(row.view->Price->text, "0" + Currency());
  // The colour approaches red gradually, so it is compared with limits and not for equality.
  EXPECT_GT(row.view->ArrowImage->color.r, 0.9f);
  EXPECT_LT(row.view->ArrowImage->color.g, 0.1f);
  // The count line of an empty account: a holding of 0, its value in brackets, then a second
  // amount, also 0.
  EXPECT_EQ(row.view->AverPrice->text, "0" + LanguageMgr::current->GetMsg(58) + "(0" + Currency() + "), " +
                                           LanguageMgr::current->GetMsg(57) + ":0" + Currency());
}

// The field reprinted tells whether the click should rewrite the row's AverPrice line, which is
// how the test sees that a trade went through.
struct Trade {
  const char* name;
  bool buy;
  const char* amount;
  int coin;
  bool reprinted;
};
void PrintTo(const Trade& t, std::ostream* os) { *os << t.name; }

class PanelTest : public ::testing::TestWithParam<Trade> {
 protected:
  shelltest::World world;
};

TEST_P(PanelTest, TradesOnlyAValidAmountOnASetRow) {
  const Trade& t = GetParam();
  Row row(t.coin);
  // A marker the row would not print itself, so any other text afterwards means the line was
  // rewritten.
  row.view->AverPrice->text = "stale";
  auto* panel = tv::GameObject::Create("Panel");
  auto* field = panel->AddComponent<tv::InputField>();
  // The amount is entered as text, as a player would type it, so the panel has to parse it and
  // reject what is not a number.
  field->SetText(t.amount);
  if (t.buy) {
    auto* buy = panel->AddComponent<SoloBuyBtn>();
    buy->input = field->handle<tv::InputField>();
    buy->Chartbtn = row.view->handle<SoloCahrtBtn>();
    // The handler is called directly, so the case depends on the amount and the row alone, not on
    // a button or its interactable state.
    buy->OnBuyClick();
  } else {
    auto* sell = panel->AddComponent<SoloSellBtn>();
    sell->input = field->handle<tv::InputField>();
    sell->Chartbtn = row.view->handle<SoloCahrtBtn>();
    sell->OnSellClick();
  }
  EXPECT_EQ(row.view->AverPrice->text != "stale", t.reprinted);
}

// 2.5 is bought, so fractions are allowed; zero, negative amounts and plain text are not. The sale
// of 1 is refused because the account holds 0 of the coin.
INSTANTIATE_TEST_SUITE_P(Amounts, PanelTest,
                         ::testing::Values(Trade{"BuyReprintsTheCountLine", true, "2.5", 1, true},
                                           Trade{"BuyOfZeroIgnored", true, "0", 1, false},
                                           Trade{"NegativeBuyIgnored", true, "-3", 1, false},
                                           Trade{"BuyOfTextIgnored", true, "two", 1, false},
                                           Trade{"BuyOnAnUnsetRowIgnored", true, "1", -1, false},
                                           Trade{"SellAboveTheHoldingsIgnored", false, "1", 1, false},
                                           Trade{"SellOfTextIgnored", false, "x", 1, false}));

TEST(TickerPanelsTest, OpenOnTheStartPanelWithZeroAmounts) {
  shelltest::World world;
  Row row(0);
  auto* shopObject = tv::GameObject::Create("SoloBtnShop");
  // Kept inactive until the three panels are assigned, so that whatever runs on activation finds
  // them.
  shopObject->SetActive(false);
  auto* shop = shopObject->AddComponent<SoloBtnShop>();
  auto* start = tv::GameObject::Create("StartBuy", shopObject);
  // The start panel begins hidden and the sell panel is left visible, the reverse of what is
  // expected after opening, so both switches can be seen.
  start->SetActive(false);
  auto* buyList = tv::GameObject::Create("BuyList", shopObject);
  buyList->SetActive(false);
  auto* buyField = buyList->AddComponent<tv::InputField>();
  // An amount left over from before, different from the "0" expected later.
  buyField->SetText("7");
  auto* buy = buyList->AddComponent<SoloBuyBtn>();
  buy->input = buyField->handle<tv::InputField>();
  buy->Chartbtn = row.view->handle<SoloCahrtBtn>();
  auto* sellList = tv::GameObject::Create("SellList", shopObject);
  shop->StartBuy = start->handle();
  shop->BuyList = buyList->handle();
  shop->SellList = sellList->handle();

  shopObject->SetActive(true);
  EXPECT_TRUE(start->activeSelf());
  EXPECT_FALSE(buyList->activeSelf());
  EXPECT_FALSE(sellList->activeSelf());
  // SoloBuyBtn sits on this object, which has been inactive so far, so the field is read only
  // after the panel itself has been shown.
  buyList->SetActive(true);
  EXPECT_EQ(buyField->text(), "0");
}

TEST(TickerManagerTest, ASecondManagerLogsAndLeavesTheFirst) {
  shelltest::World world;
  auto* first = tv::GameObject::Create("SoloManager");
  // Both objects stay inactive while they are set up; the order of the two activations below then
  // decides which manager is the first.
  first->SetActive(false);
  auto* manager = first->AddComponent<SoloManager>();
  tv::LogCapture log;
  auto* second = tv::GameObject::Create("SoloManager");
  second->SetActive(false);
  second->AddComponent<SoloManager>();
  first->SetActive(true);
  second->SetActive(true);
  EXPECT_TRUE(log.Contains("SoloManager Not Single"));
  // The later manager reports itself but does not take over the shared pointer.
  EXPECT_EQ(SoloManager::current.Get(), manager);
}

}  // namespace
