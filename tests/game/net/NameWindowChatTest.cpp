// A nickname confirmed while the chat window and a connected chat client are there: the chat
// server hears the new name on the connection at once; without the chat window it hears nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Input.h"
#include "game/net/ChatServer.h"
#include "game/net/ChattingManager.h"
#include "game/net/NameWindow.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/scenes/NetLayer.h"
#include "game/state/PlayDataManager.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/ClientStream.h"

namespace {

using PDM = PlayDataManager;

// Confirming a nickname must make a connected chat client send its start info again, with the new
// name, but only while the online windows exist. The fixture routes every ServerMain client
// through a fake network, and a ClientStream on that network keeps the frames the client writes.
// Each case connects first, so that one frame with the old name "?" is already there, then types
// and confirms "Ann" and reads all the frames again. The stored name changes in both cases; only
// the number of frames differs.
class NameWindowChatTest : public ::testing::Test {
 protected:
  NameWindowChatTest() {
    ServerMain::UseNetwork(&network);
    net_layer::RegisterNetTemplates();
    PDM::SetDataServerNum(0);
    PDM::SetUserName("?");
  }
  ~NameWindowChatTest() override { ServerMain::UseNetwork(nullptr); }

  // The window stays inactive while its fields are wired and is switched on last, so that nothing
  // running on activation finds an empty handle.
  NameWindow* MakeNameWindow() {
    tv::GameObject* window = tv::GameObject::Create("UserNameWindow");
    window->SetActive(false);
    auto* names = window->AddComponent<NameWindow>();
    input = tv::GameObject::Create("nameinput", window)->AddComponent<tv::InputField>();
    names->nameinput = input->handle<tv::InputField>();
    names->CompMsg = shelltest::MakeText("CompMsg", window)->handle<tv::Text>();
    tv::GameObject* panel = tv::GameObject::Create("CompObj", window);
    panel->SetActive(false);
    names->CompObj = panel->handle();
    window->SetActive(true);
    return names;
  }
  // A chat client whose connection is up and whose start info has gone.
  void ConnectChat() {
    tv::GameObject::Create("ChatServer")->AddComponent<ChatServer>();
    world.Step();
    connection.Open(network);
    // At 64 frames a second, 80 frames are 1.25 s of play. Sends are flushed after each step,
    // because a send has to finish before its frame counts as written.
    for (int i = 0; i < 80; ++i) {
      world.Step();
      connection.FlushSends();
    }
  }
  // The nicknames of the start-info frames the chat client has written, in order.
  std::vector<std::string> StartInfoNames() const {
    std::vector<std::string> names;
    for (const corrowtest::Bytes& frame : connection.Frames()) {
      // Bytes 2 and 3 hold the protocol id, low byte first; other kinds of frame are skipped.
      if ((frame[2] | (frame[3] << 8)) != Corrow::CHAT_STARTINFO_REQ) continue;
      // The name's length is in bytes 4 and 5, low byte first, and its text starts at byte 6: for
      // "Ann" the length is 3 and the text is bytes 6 to 8.
      const size_t n = static_cast<size_t>(frame[4] | (frame[5] << 8));
      names.emplace_back(frame.begin() + 6, frame.begin() + 6 + static_cast<long>(n));
    }
    return names;
  }

  rewardtest::World world;
  corrowtest::FakeNetwork network;
  nettest::ClientStream connection;
  tv::InputField* input = nullptr;
};

TEST_F(NameWindowChatTest, ConfirmingTellsTheChatServerTheNewNameWhenTheChatWindowIsThere) {
  struct Case {
    const char* what;
    bool chatWindow;
    std::vector<std::string> heard;
  };
  const Case cases[] = {
      {"with the chat window", true, {"?", "Ann"}},
      {"without the chat window", false, {"?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case before left "Ann" as the stored name.
    PDM::SetUserName("?");
    // A fresh stream drops the frames of the case before, so the count of names starts from
    // nothing.
    connection = nettest::ClientStream();
    tv::GameObject* canvas = tv::GameObject::Create("Canvas");
    if (c.chatWindow) net_layer::BuildOnlineWindows(canvas, nullptr);
    ConnectChat();
    ASSERT_EQ(StartInfoNames(), std::vector<std::string>{"?"}) << "the start info on connecting";

    NameWindow* names = MakeNameWindow();
    tv::Input::Type(*input, "Ann");
    names->OnOpenClick();
    names->OnClick();
    world.Step();
    connection.FlushSends();
    EXPECT_EQ(PDM::GetUserName(), "Ann");
    EXPECT_EQ(StartInfoNames(), c.heard);
    if (c.chatWindow) EXPECT_TRUE(ChattingManager::current->SendText->gameObject().activeSelf()) << "the chat input shows";

    tv::Destroy(canvas);
    tv::Destroy(&names->gameObject());
    tv::Destroy(&ChatServer::current->gameObject());
    // This step lets the destroyed objects go before the next case creates its own chat client and
    // canvas.
    world.Step();
  }
}

}  // namespace
