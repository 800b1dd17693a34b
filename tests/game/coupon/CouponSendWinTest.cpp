// The coupon window's send and save buttons against a data-server client whose requests are
// recorded: the code check, the one request per window object, the toasts, and the manual save.
#include "game/coupon/CouponSendWin.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/shell/LobbyMsg.h"
#include "game/state/PlayDataManager.h"
#include "tests/game/coupon/CouponTestCodes.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"
#include "tests/game/net/RecordingClients.h"

namespace {

using nettest::RecordingData;
using nettest::ServerFrame;

constexpr int kNoGroup = 9;
const std::string kInvalid = "Invalid coupon number";
const std::string kUsed = "You already used a coupon";
const std::string kNoServer = "Failed to connect server";

// A client whose connection takes nothing (it dropped between the test and the send).
// Takes every request but the coupon's.
class RefusingData : public DataServer {
 public:
  int attempts = 0;

 protected:
  bool Send(Corrow::PooledPacket packet) override {
    if (packet->protocol_id() != Corrow::SAVE_COUPON_REQ) return true;
    ++attempts;
    return false;
  }
};

class CouponSendWinTest : public ::testing::Test {
 protected:
  CouponSendWinTest() {
    ServerMain::UseNetwork(&network);
    PlayDataManager::SetSN(4711);
    // No server group: the clients stay idle until a test says they are connected.
    PlayDataManager::SetDataServerNum(kNoGroup);
    box = tv::GameObject::Create("LobbyMsg")->AddComponent<LobbyMsg>();
    window = MakeWindow();
  }
  ~CouponSendWinTest() override { ServerMain::UseNetwork(nullptr); }

  // A window as the scene lays it out, its list then swapped for the test's own codes.
  CouponSendWin* MakeWindow() {
    tv::GameObject* root = tv::GameObject::Create("CouponSendWin");
    root->SetActive(false);
    auto* win = root->AddComponent<CouponSendWin>();
    win->inputf = tv::GameObject::Create("Input", root)->AddComponent<tv::InputField>()->handle<tv::InputField>();
    win->SaveBtn = tv::GameObject::Create("SaveBtn", root)->AddComponent<tv::Button>()->handle<tv::Button>();
    root->SetActive(true);
    win->CodeList = coupontest::DigestsWithCurrentSalt(codes);
    win->CodeCost = coupontest::kTestCost;
    return win;
  }
  template <class Client = RecordingData>
  Client* MakeClient(bool connected) {
    tv::GameObject* object = tv::GameObject::Create("DataServer");
    auto* client = object->AddComponent<Client>();
    if (connected) Connect(*client);
    return client;
  }
  // Connected, and a second later the first-save request has named the account.
  void Connect(DataServer& client) {
    client.on_connected();
    world.RunSeconds(1.1);
  }
  void Press(CouponSendWin* win, const std::string& typed) {
    win->inputf->SetText(typed);
    win->SendSuc();
  }
  size_t CouponRequests(const RecordingData* client) const { return client->Of(Corrow::SAVE_COUPON_REQ).size(); }
  const std::vector<std::string>& Toasts() const { return world.toasts->shownMsgs; }

  rewardtest::World world;
  nettest::FakeNetwork network;
  const std::vector<std::string> codes = coupontest::SmallCodeSet();
  LobbyMsg* box = nullptr;
  CouponSendWin* window = nullptr;
};

TEST_F(CouponSendWinTest, CreatedWindowHoldsTheShippedTableWhateverShowingAndHidingDo) {
  tv::GameObject* root = tv::GameObject::Create("Fresh");
  root->SetActive(false);
  auto* win = root->AddComponent<CouponSendWin>();
  root->SetActive(true);
  EXPECT_EQ(win->CodeList, coupon::ShippedDigests());
  EXPECT_EQ(win->CodeList.size(), 10000u);
  EXPECT_FALSE(win->Isspend);
  EXPECT_EQ(win->savecode, 0);
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(win->CodeList.size(), 10000u) << "showing again neither refills nor clears it";
}

TEST_F(CouponSendWinTest, TextsThatAreNotAListedCodeGiveInvalidAndSendNothing) {
  RecordingData* client = MakeClient(true);
  const std::string code = codes[3];
  std::string lower = code;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Texts outside the printed form are refused even when the list holds their digests: the
  // form is tested first, so no such text can ever match.
  const std::vector<std::string> malformed = {"ABCDEFGHZ", "ABCDEFGH9", code.substr(0, 8), code + "A",
                                              code + "AB", lower, " " + code, code + " "};
  for (const auto& digest : coupontest::DigestsWithCurrentSalt(malformed)) window->CodeList.push_back(digest);

  std::vector<std::string> texts = malformed;
  texts.push_back("");
  texts.push_back("ABCDEFGHY");  // of the form, not listed
  for (const std::string& typed : texts) {
    const size_t before = Toasts().size();
    Press(window, typed);
    ASSERT_EQ(Toasts().size(), before + 1) << '"' << typed << '"';
    EXPECT_EQ(Toasts().back(), kInvalid) << '"' << typed << '"';
  }
  EXPECT_EQ(CouponRequests(client), 0u);
  EXPECT_FALSE(window->Isspend);
  Press(window, code);
  EXPECT_EQ(CouponRequests(client), 1u) << "the listed code still works afterwards";
}

TEST_F(CouponSendWinTest, ListedCodeSendsOneRequestPerWindowObject) {
  RecordingData* client = MakeClient(true);
  Press(window, codes[0]);
  EXPECT_EQ(CouponRequests(client), 1u);
  EXPECT_EQ(client->Of(Corrow::SAVE_COUPON_REQ)[0].size, 4) << "the code never travels";
  EXPECT_TRUE(Toasts().empty()) << "the window itself shows nothing";
  EXPECT_TRUE(window->Isspend);

  // The server refuses; then every further press, whatever is typed, is refused by the window.
  Corrow::CPacket refusal = ServerFrame(Corrow::SAVE_COUPON_REQ, [](Corrow::CPacket& f) { f.push(std::uint8_t{0}); });
  client->on_recv(refusal);
  for (const std::string& typed : {codes[0], codes[1], std::string("ABCDEFGHY"), std::string()}) {
    const size_t before = Toasts().size();
    Press(window, typed);
    ASSERT_EQ(Toasts().size(), before + 1);
    EXPECT_EQ(Toasts().back(), kUsed) << '"' << typed << '"';
  }
  window->gameObject().SetActive(false);
  window->gameObject().SetActive(true);
  EXPECT_TRUE(window->Isspend) << "hiding and showing keeps it";
  Press(window, codes[1]);
  EXPECT_EQ(CouponRequests(client), 1u);
  EXPECT_TRUE(window->SaveBtn->interactable) << "the send button leaves the save button alone";

  CouponSendWin* next = MakeWindow();
  Press(next, codes[1]);
  EXPECT_EQ(CouponRequests(client), 2u) << "a new window object accepts a code again";
}

TEST_F(CouponSendWinTest, WithoutAConnectionTheCodeStaysUsable) {
  Press(window, codes[0]);
  EXPECT_EQ(Toasts().back(), kNoServer) << "no client";
  RecordingData* client = MakeClient(false);
  Press(window, codes[0]);
  EXPECT_EQ(Toasts().back(), kNoServer) << "a client not connected";
  EXPECT_EQ(CouponRequests(client), 0u);
  EXPECT_FALSE(window->Isspend);
  Connect(*client);
  Press(window, codes[0]);
  EXPECT_EQ(CouponRequests(client), 1u);
  EXPECT_TRUE(window->Isspend);
}

// Until the first-save request has named the account the server takes the connection for no
// one's and answers every coupon as used; the window must not spend its coupon on that.
TEST_F(CouponSendWinTest, ACodeSentBeforeTheAccountIsNamedIsRefusedAndStaysUsable) {
  RecordingData* client = MakeClient(false);
  client->on_connected();
  Press(window, codes[0]);
  ASSERT_FALSE(Toasts().empty());
  EXPECT_EQ(Toasts().back(), kNoServer);
  EXPECT_EQ(CouponRequests(client), 0u);
  EXPECT_FALSE(window->Isspend);
  world.RunSeconds(1.1);
  ASSERT_EQ(client->Of(Corrow::SAVE_FIRST_REQ).size(), 1u);
  Press(window, codes[0]);
  EXPECT_EQ(CouponRequests(client), 1u);
  EXPECT_TRUE(window->Isspend);
}

TEST_F(CouponSendWinTest, ARequestTheConnectionCouldNotTakeLeavesTheCodeUsable) {
  auto* refusing = MakeClient<RefusingData>(true);
  Press(window, codes[0]);
  EXPECT_EQ(refusing->attempts, 1);
  EXPECT_FALSE(window->Isspend);
  EXPECT_EQ(Toasts().back(), kNoServer);
  tv::Destroy(&refusing->gameObject());
  world.Step();
  RecordingData* client = MakeClient(true);
  Press(window, codes[0]);
  EXPECT_EQ(CouponRequests(client), 1u);
  EXPECT_TRUE(window->Isspend);
}

TEST_F(CouponSendWinTest, AnEmptyListAcceptsNothing) {
  RecordingData* client = MakeClient(true);
  window->CodeList.clear();
  Press(window, codes[0]);
  EXPECT_EQ(Toasts().back(), kInvalid);
  EXPECT_EQ(CouponRequests(client), 0u);
}

TEST_F(CouponSendWinTest, AMissingToastManagerShowsNothingAndChangesNothing) {
  tv::Destroy(&world.toasts->gameObject());
  world.Step();
  tv::LogCapture log;
  Press(window, "ABCDEFGHY");
  EXPECT_TRUE(log.Contains("no SystemMsgMgr"));
  EXPECT_FALSE(window->Isspend);
}

TEST_F(CouponSendWinTest, SaveButtonWithoutAConnectionSaysSoInTheBox) {
  window->SendSave();
  EXPECT_TRUE(box->msgShown);
  EXPECT_EQ(box->msgText, kNoServer);
  EXPECT_TRUE(window->SaveBtn->interactable);

  RecordingData* offline = MakeClient(false);
  box->msgShown = false;
  window->SendSave();
  EXPECT_EQ(box->msgText, kNoServer);
  EXPECT_FLOAT_EQ(offline->SendTimer, 190.0f);
  EXPECT_FALSE(offline->SaveComp);
  tv::Destroy(&offline->gameObject());

  // A destroyed client counts as none, even before the frame's end frees it.
  box->msgShown = false;
  window->SendSave();
  EXPECT_TRUE(box->msgShown);
  EXPECT_TRUE(window->SaveBtn->interactable);
  EXPECT_TRUE(Toasts().empty()) << "the save button uses the box, not a toast";
}

TEST_F(CouponSendWinTest, SaveButtonUploadsOnTheNextStepOnceAndIsConfirmedByItsReply) {
  RecordingData* client = MakeClient(true);
  client->SendTimer = 0.0f;  // just after a periodic upload
  window->SendSave();
  EXPECT_FALSE(window->SaveBtn->interactable);
  EXPECT_TRUE(client->SaveComp);
  EXPECT_FALSE(window->Isspend) << "the save button leaves the coupon alone";
  world.Step();
  ASSERT_EQ(client->Of(Corrow::SAVE_USERDATA_REQ).size(), 1u);

  const float timer = client->SendTimer;
  window->SendSave();  // again while connected: nothing at all
  EXPECT_FLOAT_EQ(client->SendTimer, timer);
  EXPECT_FALSE(box->msgShown);

  auto saveReply = [](std::int16_t version) {
    return ServerFrame(Corrow::SAVE_USERDATA_REQ, [version](Corrow::CPacket& f) { f.push(version); });
  };
  Corrow::CPacket reply = saveReply(7);
  client->on_recv(reply);
  EXPECT_TRUE(box->msgShown);
  EXPECT_EQ(box->msgText, "Complete!");
  box->msgShown = false;
  client->SAVE_USERDATA_REQ_SEND();
  Corrow::CPacket later = saveReply(8);
  client->on_recv(later);
  EXPECT_FALSE(box->msgShown) << "confirmed once";

  client->on_Disconnected();
  window->SendSave();
  EXPECT_EQ(box->msgText, "Failed to connect server") << "not connected: the box, whatever the button";
}

TEST_F(CouponSendWinTest, SaveConfirmationWaitsForTheManualUploadsOwnReply) {
  RecordingData* client = MakeClient(true);
  client->SAVE_USERDATA_REQ_SEND();  // a periodic upload still on its way
  window->SendSave();
  world.Step();
  ASSERT_EQ(client->Of(Corrow::SAVE_USERDATA_REQ).size(), 2u);
  Corrow::CPacket earlier = ServerFrame(Corrow::SAVE_USERDATA_REQ, [](Corrow::CPacket& f) { f.push(std::int16_t{3}); });
  client->on_recv(earlier);
  EXPECT_FALSE(box->msgShown) << "the earlier upload's reply does not confirm the manual save";
  Corrow::CPacket own = ServerFrame(Corrow::SAVE_USERDATA_REQ, [](Corrow::CPacket& f) { f.push(std::int16_t{4}); });
  client->on_recv(own);
  EXPECT_EQ(box->msgText, "Complete!");
}

}  // namespace
