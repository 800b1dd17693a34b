// The chat client and window without a server: rank tags, the word filter, the send limit, the
// size steps, printing received lines, and the checks after a lost connection.
#include <gtest/gtest.h>

#include <functional>

#include "base/Log.h"
#include "game/net/ChatServer.h"
#include "game/net/ChatWordFilter.h"
#include "game/net/ChattingManager.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/scenes/NetLayer.h"
#include "game/shell/ShellMsg.h"
#include "platform/device/Device.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"
#include "tests/game/net/ReplyFrames.h"

namespace {

using nettest::Received;

TEST(ChatRankTag, EveryBandInEnglishAndKorean) {
  struct Case {
    tv::SystemLanguage language;
    int rank;
    const char* tag;
  };
  // Both sides of several band edges are listed: 10 and 11, 250 and 251, 1000 and 1001. Ranks 21
  // to 23 expect "th", because only 1, 2 and 3 themselves have their own English ending. Rank 1000
  // carries no colour markup at all.
  const Case cases[] = {
      {tv::SystemLanguage::English, -1, "<color=grey>[POLLIK]</color>"},
      {tv::SystemLanguage::English, 0, "<color=red>[0th]</color>"},
      {tv::SystemLanguage::English, 1, "<color=red>[1st]</color>"},
      {tv::SystemLanguage::English, 2, "<color=red>[2nd]</color>"},
      {tv::SystemLanguage::English, 3, "<color=red>[3rd]</color>"},
      {tv::SystemLanguage::English, 10, "<color=red>[10th]</color>"},
      {tv::SystemLanguage::English, 11, "<color=magenta>[11th]</color>"},
      {tv::SystemLanguage::English, 21, "<color=magenta>[21th]</color>"},
      {tv::SystemLanguage::English, 22, "<color=magenta>[22th]</color>"},
      {tv::SystemLanguage::English, 23, "<color=magenta>[23th]</color>"},
      {tv::SystemLanguage::English, 51, "<color=yellow>[51th]</color>"},
      {tv::SystemLanguage::English, 250, "<color=blue>[250th]</color>"},
      {tv::SystemLanguage::English, 251, "<color=green>[251th]</color>"},
      {tv::SystemLanguage::English, 1000, "[1000th]"},
      {tv::SystemLanguage::English, 1001, "<color=brown>[1001th]</color>"},
      {tv::SystemLanguage::Korean, 3, "<color=red>[3위]</color>"},
      {tv::SystemLanguage::Korean, -1, "<color=grey>[Pollik]</color>"},
      {tv::SystemLanguage::Japanese, 1, "<color=red>[1等]</color>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rank);
    // A fresh world per case sets the language, and it has to be alive while RankTag runs.
    shelltest::World world(c.language);
    EXPECT_EQ(ChattingManager::RankTag(c.rank), c.tag);
  }
}

TEST(ChatWordFilter, StepsRunInOrderExactlyAndWithoutOverlaps) {
  // Only three steps come out: the comment, the empty line and the line without a tab are skipped,
  // and the carriage return is cut from "nice".
  const ChatWordFilter filter = ChatWordFilter::Parse("# comment\n\nab\t*\naa\tb\nbad line\nxyz\tnice\r\n");
  ASSERT_EQ(filter.steps().size(), 3u);
  struct Case {
    const char* line;
    const char* filtered;
  };
  // "aab" shows the order: the step for "ab" runs first and leaves "a*", where "aa" no longer
  // matches. "aaa" shows the lack of overlaps: the first two letters become "b" and the last
  // stays, giving "ba".
  for (const Case& c : {Case{"abab", "**"}, Case{"AB Ab", "AB Ab"}, Case{"aaa", "ba"}, Case{"aab", "a*"},
                        Case{"xyzxyz!", "nicenice!"}, Case{"", ""}}) {
    EXPECT_EQ(filter.Apply(c.line), c.filtered) << c.line;
  }
}

TEST(ChatWordFilter, TheShippedListLoadsAndKeepsItsOrderRule) {
  const ChatWordFilter& filter = ChatWordFilter::Default();
  // An empty list would let the order check below pass without comparing anything.
  ASSERT_FALSE(filter.steps().empty());
  EXPECT_EQ(filter.Apply("you shit"), "you *");
  EXPECT_EQ(filter.Apply("SHIT"), "SHIT");  // no step of that spelling
  EXPECT_EQ(filter.Apply("씨발씨발"), "**");
  // No replacement brings back the pattern of a later step.
  const auto& steps = filter.steps();
  // Steps run one after another over the same line, so a replacement holding a later pattern would
  // itself be replaced again.
  for (size_t i = 0; i < steps.size(); ++i)
    for (size_t j = i + 1; j < steps.size(); ++j)
      EXPECT_EQ(steps[i].replacement.find(steps[j].pattern), std::string::npos) << steps[i].pattern << " " << steps[j].pattern;
}

// A chat client whose lines go out without a connection, kept for the test to read; or, with
// `refuse`, a connection that takes nothing.
class SendingChat : public ChatServer {
 public:
  // Texts of the chat lines sent, in order. Other packets are accepted by Send but leave nothing
  // here.
  std::vector<std::string> lines;
  bool refuse = false;

 protected:
  // Stands in for the connection: the result tells the client whether the line went. A refused
  // packet returns before it is recorded, so `lines` holds only what was accepted.
  bool Send(Corrow::PooledPacket packet) override {
    if (refuse) return false;
    if (packet->protocol_id() == Corrow::CHAT_CHATSEND_REQ) {
      // The packet was filled for sending, so it is turned into its received form before the text,
      // its first field, is popped.
      Corrow::CPacket read = nettest::AsReceived(*packet);
      lines.push_back(read.pop_string());
    }
    return true;
  }
};

// Sets up the chat window and a client that is not yet connected; a test calls on_connected() when
// it needs the two bound. `window` and `chat` are plain pointers to components of game objects, so
// `chat` must not be used once its object is destroyed.
class ChatWindowTest : public ::testing::Test {
 protected:
  ChatWindowTest() {
    ServerMain::UseNetwork(&network);
    net_layer::RegisterNetTemplates();
    PlayDataManager::SetDataServerNum(0);
    PlayDataManager::SetUserName("Aria");
    tv::GameObject* canvas = tv::GameObject::Create("Canvas");
    net_layer::BuildOnlineWindows(canvas, nullptr);
    window = ChattingManager::current.Get();
    chat = tv::GameObject::Create("ChatServer")->AddComponent<SendingChat>();
  }
  ~ChatWindowTest() override {
    // The network is a member of this fixture. This body runs before members are destroyed, so
    // ServerMain lets go of it while it still exists.
    ServerMain::UseNetwork(nullptr);
    // The quit request outlives the test that raised it, so it is cleared for the next one.
    tv::Device::ClearQuitRequest();
  }
  // Counts over the whole test so far, so expected numbers add up from one check to the next.
  int Toasts(int message) const {
    return static_cast<int>(std::count(world.toasts->shownMsgs.begin(), world.toasts->shownMsgs.end(), ShellMsg(message)));
  }
  // Needs at least one printed line, as back() on an empty list is undefined. PlainText leaves out
  // the markup that colours the tag.
  std::string LastLine() const {
    const auto& lines = window->ChatPart->children();
    return lines.back()->GetComponent<ChatBtn>()->MsgText->PlainText();
  }
  bool InputShown() const { return window->SendText->gameObject().activeSelf(); }

  rewardtest::World world;
  nettest::FakeNetwork network;
  ChattingManager* window = nullptr;
  SendingChat* chat = nullptr;
};

TEST_F(ChatWindowTest, ConnectingBindsTheWindowAndShowsTheInputOnlyWithANickname) {
  ASSERT_NE(window, nullptr);
  // The name "Aria" is already set, so it is the missing connection that keeps the input hidden.
  EXPECT_FALSE(InputShown());
  chat->on_connected();
  EXPECT_TRUE(chat->IsConnecting);
  EXPECT_EQ(window->MainServer.Get(), chat);
  EXPECT_TRUE(window->ChatSiseOptionBtn->activeSelf());
  EXPECT_TRUE(InputShown());
  EXPECT_EQ(LastLine(), "1-Chat server connection success.");

  // Hidden first, so the check shows that SendTestActive does not bring the input back for the
  // name "?", which counts as having no nickname.
  window->SendText->gameObject().SetActive(false);
  PlayDataManager::SetUserName("?");
  window->SendTestActive();
  EXPECT_FALSE(InputShown());
}

TEST_F(ChatWindowTest, ASecondLineWithinThreeSecondsIsRefusedWithAToast) {
  chat->on_connected();
  chat->CHAT_CHATSEND_REQ_SEND("one");
  EXPECT_FALSE(chat->SendAble);
  world.RunSeconds(2.9);
  chat->CHAT_CHATSEND_REQ_SEND("two");
  EXPECT_EQ(Toasts(1137), 1);
  // Now 3.1 seconds after "one" but only 0.2 after "two". That sending is possible again shows
  // that a refused line does not restart the wait.
  world.RunSeconds(0.2);
  EXPECT_TRUE(chat->SendAble);
  chat->CHAT_CHATSEND_REQ_SEND("three");
  EXPECT_EQ(Toasts(1137), 1);
  EXPECT_FALSE(chat->SendAble);
}

TEST_F(ChatWindowTest, SendingEmptiesTheFieldAndNeedsABoundClient) {
  window->SendText->SetTextWithoutNotify("hello");
  // The field is emptied even though nothing can be sent; SendAble staying true shows that no line
  // reached the client.
  window->SendMessageClick("hello");  // no client bound yet
  EXPECT_EQ(window->SendText->text(), "");
  EXPECT_TRUE(chat->SendAble);
  chat->on_connected();
  window->SendText->SetTextWithoutNotify("hello");
  window->SendMessageClick("hello");
  EXPECT_FALSE(chat->SendAble);
  EXPECT_EQ(window->SendText->text(), "");
}

// The input takes no more than the server relays; a line longer than that (or one the
// connection refuses) does not go, the player is told, and no wait starts. Nothing typed sends
// nothing.
TEST_F(ChatWindowTest, LinesThatCannotGoAreNotSentAndThePlayerIsTold) {
  chat->on_connected();
  // The limit counts bytes, not characters, so text in multi-byte letters reaches it with fewer of
  // them.
  EXPECT_EQ(window->SendText->byteLimit, ChatServer::kMaxLineBytes);
  EXPECT_EQ(ChatServer::kMaxLineBytes, 1013);
  window->SendText->SetTextWithoutNotify("");
  window->SendMessageClick("");
  chat->CHAT_CHATSEND_REQ_SEND("");
  EXPECT_TRUE(chat->lines.empty());
  EXPECT_TRUE(chat->SendAble);

  tv::LogCapture log;
  // One byte over the limit, 1014 in all. The longest line further down has exactly 1013, so both
  // sides of the limit are tried.
  chat->CHAT_CHATSEND_REQ_SEND(std::string(ChatServer::kMaxLineBytes + 1, 'a'));
  EXPECT_TRUE(chat->lines.empty());
  EXPECT_TRUE(chat->SendAble) << "no wait for a line that did not go";
  ASSERT_FALSE(world.toasts->shownMsgs.empty());
  EXPECT_EQ(world.toasts->shownMsgs.back(), ChatServer::kLineTooLongText);

  // With the connection refusing, a line of valid length fails only at Send. SendAble stays true,
  // so the player can try again at once.
  chat->refuse = true;
  chat->CHAT_CHATSEND_REQ_SEND("hello");
  EXPECT_TRUE(chat->SendAble);
  EXPECT_EQ(Toasts(698), 1);

  chat->refuse = false;
  const std::string longest(ChatServer::kMaxLineBytes, 'b');
  chat->CHAT_CHATSEND_REQ_SEND(longest);
  ASSERT_EQ(chat->lines.size(), 1u);
  EXPECT_EQ(chat->lines[0], longest) << "the longest line the relay carries goes whole";
  EXPECT_FALSE(chat->SendAble);
}

TEST_F(ChatWindowTest, SixPressesOfTheSizeButtonCycleThroughTheSteps) {
  struct Step {
    int index;
    float height;
    float y;
    bool background;
    bool input;
  };
  // Hidden at the start to show which step touches the input: it stays hidden through steps 1 to
  // 4, appears at step 0, and the sixth press leaves it shown.
  window->SendText->gameObject().SetActive(false);
  // The window starts at step 0, so the first press gives 1 and the fifth wraps from 4 back to 0.
  // The y value is half the height, as 140 gives 70, except at step 4, where the height is 0 and y
  // stays at 44.
  const Step steps[] = {{1, 140, 70, false, false}, {2, 280, 140, true, false}, {3, 560, 280, true, false},
                        {4, 0, 44, false, false},   {0, 88, 44, false, true},   {1, 140, 70, false, true}};
  for (const Step& s : steps) {
    window->OnSizeChangeClick();
    EXPECT_EQ(window->SizeIndex, s.index);
    EXPECT_EQ(window->ChatWindSize->sizeDelta.x, 340.0f);
    EXPECT_EQ(window->ChatWindSize->sizeDelta.y, s.height);
    EXPECT_EQ(window->ChatWindSize->anchoredPosition().y, s.y);
    EXPECT_EQ(window->BackColor->gameObject().activeSelf(), s.background);
    EXPECT_EQ(InputShown(), s.input) << s.index;
  }
}

TEST_F(ChatWindowTest, ReceivedLinesAreFilteredTaggedAndShownAsTyped) {
  // The fields must be pushed in the order the client reads them: the rank, then the text.
  Corrow::CPacket line = Received(Corrow::CHAT_CHATSEND_REQ, [](Corrow::CPacket& p) {
    p.push(std::int32_t{3});
    p.push(std::string_view("<color=red>shit</color>"));
  });
  chat->on_recv(line);
  // The word is replaced inside the typed markup, while the markup itself stays visible as
  // ordinary characters.
  EXPECT_EQ(LastLine(), "[3rd]<color=red>*</color>");
  const tv::Text* text = window->ChatPart->children().back()->GetComponent<ChatBtn>()->MsgText.Get();
  // Only the tag is coloured: the typed markup restyles nothing.
  const auto runs = tv::ParseMarkup(text->text, tv::Color::white(), 24);
  // The coloured tag and the typed text must be separate runs; the last one keeps white, the base
  // colour given to ParseMarkup.
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs.back().color, tv::Color::white());
}

TEST_F(ChatWindowTest, StartInfoRepliesPrintTheirLinesInOrderAndTheWindowKeepsTheLatest200) {
  Corrow::CPacket none = Received(Corrow::CHAT_STARTINFO_REQ, [](Corrow::CPacket& p) { p.push(std::uint8_t{0}); });
  chat->on_recv(none);
  EXPECT_EQ(window->LineCount(), 0u);
  // A frame holds at most about 170 entries: two batches of 140 pass the window's bound.
  for (int batch = 0; batch < 2; ++batch) {
    Corrow::CPacket many = Received(Corrow::CHAT_STARTINFO_REQ, [batch](Corrow::CPacket& p) {
      p.push(std::uint8_t{140});
      for (int i = 0; i < 140; ++i) {
        p.push(std::int32_t{-1});
        // Each text is the last digit of the line's running number over both batches. Of 280 lines
        // the latest 200 stay, numbers 80 to 279, so the first one shown ends in 0 and the last in
        // 9.
        p.push(std::string_view(std::to_string((batch * 140 + i) % 10)));
      }
    });
    chat->on_recv(many);
  }
  world.Step();
  EXPECT_EQ(window->LineCount(), ChattingManager::kKeptLines);
  // The objects are counted beside the window's own count, so a dropped line must also leave the
  // screen.
  EXPECT_EQ(window->ChatPart->children().size(), ChattingManager::kKeptLines);
  const auto& lines = window->ChatPart->children();
  EXPECT_EQ(lines.front()->GetComponent<ChatBtn>()->MsgText->PlainText(), "[POLLIK]0");  // line 80
  EXPECT_EQ(LastLine(), "[POLLIK]9");                                                   // line 279
}

// A reply cut short, or a batch announcing more lines than its frame holds, prints nothing at
// all: not the lines read before the read failed, nor empty ones read past the frame's end.
TEST_F(ChatWindowTest, RepliesCutShortOrClaimingMoreLinesPrintNothing) {
  struct Case {
    const char* what;
    std::int16_t protocol;
    std::function<void(Corrow::CPacket&)> fill;
  };
  // Fills a batch whose announced count and real number of lines can differ. The inner lambda
  // copies both numbers, because it runs after this call has returned.
  const auto lines = [](int announced, int held) {
    return [=](Corrow::CPacket& p) {
      p.push(static_cast<std::uint8_t>(announced));
      for (int i = 0; i < held; ++i) {
        p.push(std::int32_t{i});
        p.push(std::string_view("line"));
      }
    };
  };
  const Case cases[] = {
      {"255 lines announced, none held", Corrow::CHAT_STARTINFO_REQ, lines(255, 0)},
      {"3 lines announced, 2 held", Corrow::CHAT_STARTINFO_REQ, lines(3, 2)},
      {"the last line's text cut", Corrow::CHAT_STARTINFO_REQ,
       [lines](Corrow::CPacket& p) {
         // Announces two lines and writes one whole, so the failure comes only in the second
         // line's text, after a good line has been read.
         lines(2, 1)(p);
         p.push(std::int32_t{7});
         p.push_int16(std::int16_t{40});  // 40 bytes announced, none follow
       }},
      {"an empty batch", Corrow::CHAT_STARTINFO_REQ, {}},
      {"a line with its rank only", Corrow::CHAT_CHATSEND_REQ, [](Corrow::CPacket& p) { p.push(std::int32_t{3}); }},
      {"a line with half a rank", Corrow::CHAT_CHATSEND_REQ, [](Corrow::CPacket& p) { p.push_int16(std::int16_t{3}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so every bad reply has to log its own refusal.
    tv::LogCapture log;
    Corrow::CPacket reply = Received(c.protocol, c.fill);
    nettest::DeliverAsTheHandOverDoes(*chat, reply);
    world.Step();
    // The window is shared by all cases, so a single line printed by one of them would show up
    // here.
    EXPECT_EQ(window->LineCount(), 0u);
    EXPECT_TRUE(window->ChatPart->children().empty());
    EXPECT_TRUE(log.Contains("was refused")) << "one clear line in the log";
  }
  // A whole batch after them prints as usual.
  Corrow::CPacket whole = Received(Corrow::CHAT_STARTINFO_REQ, lines(2, 2));
  // Shows that the refused replies left the client and window able to print.
  chat->on_recv(whole);
  EXPECT_EQ(window->LineCount(), 2u);
}

TEST_F(ChatWindowTest, ALostConnectionChecksTenTimesAndQuitsAtTheTenth) {
  // Binds the window to the client first; without that, losing the client starts no checks.
  chat->on_connected();
  tv::Destroy(&chat->gameObject());
  world.Step();
  EXPECT_EQ(LastLine(), "The connection has been lost.");
  EXPECT_FALSE(window->ChatSiseOptionBtn->activeSelf());
  EXPECT_FALSE(InputShown());
  // The checks come two seconds apart: nine have run at 19.9 seconds, and the tenth falls before
  // 20.1. Each shows one toast, and the quit request comes with the tenth only.
  world.RunSeconds(19.9);
  EXPECT_EQ(window->ConnectTimer, 9);
  EXPECT_EQ(Toasts(604), 9);
  EXPECT_FALSE(tv::Device::QuitRequested());
  world.RunSeconds(0.2);
  EXPECT_EQ(window->ConnectTimer, 10);
  EXPECT_EQ(Toasts(604), 10);
  EXPECT_TRUE(tv::Device::QuitRequested());
}

TEST_F(ChatWindowTest, ANewConnectionStopsTheChecks) {
  chat->on_connected();
  tv::Destroy(&chat->gameObject());
  // Half the time it takes to quit, so the checks are under way when the new client connects.
  world.RunSeconds(10.0);
  auto* again = tv::GameObject::Create("ChatServer2")->AddComponent<ChatServer>();
  again->on_connected();
  EXPECT_EQ(window->ConnectTimer, 0);
  // Longer than the 20 seconds that ten checks take. The count staying at 0 shows that the checks
  // ended and were not just set back.
  world.RunSeconds(30.0);
  EXPECT_EQ(window->ConnectTimer, 0);
  EXPECT_FALSE(tv::Device::QuitRequested());
}

TEST_F(ChatWindowTest, AClientThatNeverConnectedStartsNoChecks) {
  // on_connected() was never called, so the window has no client to lose. The 30 seconds would be
  // enough for all ten checks and the quit.
  tv::Destroy(&chat->gameObject());
  world.RunSeconds(30.0);
  EXPECT_EQ(window->ConnectTimer, 0);
  EXPECT_FALSE(tv::Device::QuitRequested());
}

}  // namespace
