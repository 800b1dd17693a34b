/*
 * Checks how a periodic pass reads the device's reachability and battery, keeps three server
 * clients in place while online and drops them while offline. The fixture builds the toasts, the
 * message box, the server manager and two status frames; StartLoop then adds the loop, wires it to
 * them and runs one frame. After that a test changes the device state, lets time pass and reads
 * the result from the clients' `current` pointers, the manager's children, the shown messages and
 * the frames' texts. The device state is shared by all tests, so the fixture sets it before the
 * loop starts and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/Log.h"
#include "engine/core/Templates.h"
#include "game/net/ChatServer.h"
#include "game/net/DataServer.h"
#include "game/net/RankServer.h"
#include "game/net/ServerConnectManager.h"
#include "game/net/WifiManager.h"
#include "game/net/WifiUIFrame.h"
#include "game/scenes/ShellTemplates.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/ShellMsg.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "tests/game/shell/ShellTestWorld.h"

namespace {

using shelltest::World;

// The same names are used to register the templates and to fill the manager's list, and they have
// to agree for the manager to create its clients.
constexpr const char* kChatPrefab = "Test/ChatServer";
constexpr const char* kDataPrefab = "Test/DataServer";
constexpr const char* kRankPrefab = "Test/RankServer";

class ConnectivityLoopTest : public ::testing::Test {
 protected:
  ConnectivityLoopTest() {
    RegisterShellTemplates();
    // Each template puts nothing but the client on its root, so the object's life is the client's
    // life.
    tv::Templates::Register(kChatPrefab, [](tv::GameObject& root) { root.AddComponent<ChatServer>(); });
    tv::Templates::Register(kDataPrefab, [](tv::GameObject& root) { root.AddComponent<DataServer>(); });
    tv::Templates::Register(kRankPrefab, [](tv::GameObject& root) { root.AddComponent<RankServer>(); });
    // No server group: the clients exist but open no connection, so only the loop acts here.
    PlayDataManager::SetDataServerNum(9);
    tv::Device::SetReachability(tv::NetworkReachability::ReachableViaLocalAreaNetwork);
    tv::Device::SetBatteryLevel(0.5f);

    toasts = tv::GameObject::Create("SystemMsgMgr")->AddComponent<SystemMsgMgr>();
    toasts->MsgPar = tv::GameObject::Create("MsgPar")->handle();
    auto* boxRoot = tv::GameObject::Create("LobbyMsg");
    // The box stays inactive until its panel and text are assigned, so that code run on activation
    // finds them in place.
    boxRoot->SetActive(false);
    box = boxRoot->AddComponent<LobbyMsg>();
    auto* panel = tv::GameObject::Create("Msgbtn");
    panel->SetActive(false);
    box->Msgbtn = panel->handle();
    box->msgtex = shelltest::MakeText("msgtex", panel)->handle<tv::Text>();
    boxRoot->SetActive(true);

    auto* managerObject = tv::GameObject::Create("ServerConnectManager");
    manager = managerObject->AddComponent<ServerConnectManager>();
    // The order of this list is the order of creation, which ExpectClientsInOrder checks through
    // the creation indexes.
    manager->ServerPrefabArray = {kChatPrefab, kDataPrefab, kRankPrefab};
    // Two frames, so that a loop which updates only the first one is noticed.
    for (int i = 0; i < 2; ++i) {
      auto* frameObject = tv::GameObject::Create("WifiUIFrame");
      auto* frame = frameObject->AddComponent<WifiUIFrame>();
      frame->WifiText = shelltest::MakeText("WifiText", frameObject)->handle<tv::Text>();
      frame->batteryLevelText = shelltest::MakeText("Battery", frameObject)->handle<tv::Text>();
      frames.push_back(frame);
    }
  }
  ~ConnectivityLoopTest() override {
    tv::Device::SetReachability(tv::NetworkReachability::ReachableViaLocalAreaNetwork);
    tv::Device::SetBatteryLevel(-1.0f);
  }

  // The frames and the manager are assigned between AddComponent and the Step, because the first
  // pass already uses them. After this call an online device has its three clients.
  WifiManager* StartLoop() {
    auto* loop = tv::GameObject::Create("WifiManager")->AddComponent<WifiManager>();
    for (WifiUIFrame* frame : frames) loop->Wifiui.push_back(frame->handle<WifiUIFrame>());
    loop->connentManager = manager->handle<ServerConnectManager>();
    world.Step();  // the first pass runs before the loop's first frame
    return loop;
  }
  int FailureToasts() const {
    return static_cast<int>(std::count(toasts->shownMsgs.begin(), toasts->shownMsgs.end(), ShellMsg(604)));
  }
  // A failed ASSERT leaves only this function, not the test that called it. Here that keeps the
  // comparisons below from reading through an empty `current`.
  static void ExpectClientsInOrder() {
    ASSERT_TRUE(ChatServer::current);
    ASSERT_TRUE(DataServer::current);
    ASSERT_TRUE(RankServer::current);
    EXPECT_LT(ChatServer::current->gameObject().creationIndex(), DataServer::current->gameObject().creationIndex());
    EXPECT_LT(DataServer::current->gameObject().creationIndex(), RankServer::current->gameObject().creationIndex());
  }

  World world;
  SystemMsgMgr* toasts = nullptr;
  LobbyMsg* box = nullptr;
  ServerConnectManager* manager = nullptr;
  std::vector<WifiUIFrame*> frames;
};

TEST_F(ConnectivityLoopTest, OnlinePassCreatesChatDataAndRankingOnceAsChildren) {
  StartLoop();
  ExpectClientsInOrder();
  EXPECT_EQ(manager->gameObject().children().size(), 3u);
  EXPECT_EQ(ChatServer::current->gameObject().parent(), &manager->gameObject());
  // The handle follows this one object. `current` alone could not tell the first client from a
  // later replacement.
  const auto chat = ChatServer::current->gameObject().handle();
  // Twelve intervals of five seconds, so the online pass repeats many times and must create
  // nothing more.
  world.RunSeconds(60.0);  // without a server group there is no watchdog, and nothing replaces them
  EXPECT_TRUE(chat);
  EXPECT_EQ(manager->gameObject().children().size(), 3u);
  EXPECT_EQ(FailureToasts(), 0);
  for (WifiUIFrame* frame : frames) {
    EXPECT_EQ(frame->WifiText->text, "WIFI");
    EXPECT_EQ(frame->batteryLevelText->text, "50%");
  }
}

TEST_F(ConnectivityLoopTest, StatusFramesFollowTheDeviceEveryFiveSeconds) {
  StartLoop();
  tv::Device::SetReachability(tv::NetworkReachability::ReachableViaCarrierDataNetwork);
  tv::Device::SetBatteryLevel(0.25f);
  // Just short of the next pass, the frames still show the state of the first one; the 0.2 seconds
  // that follow take the time past five seconds.
  world.RunSeconds(4.9);
  EXPECT_EQ(frames[1]->WifiText->text, "WIFI");
  world.RunSeconds(0.2);
  for (WifiUIFrame* frame : frames) {
    EXPECT_EQ(frame->WifiText->text, "LTE");
    EXPECT_EQ(frame->batteryLevelText->text, "25%");
  }
  ExpectClientsInOrder();  // carrier data counts as online
}

TEST_F(ConnectivityLoopTest, EveryOfflinePassDropsTheServersAndShowsMessage604) {
  StartLoop();
  ASSERT_TRUE(ChatServer::current);
  tv::Device::SetReachability(tv::NetworkReachability::NotReachable);
  // Long enough for one offline pass, hence one toast.
  world.RunSeconds(5.1);
  EXPECT_FALSE(ChatServer::current);
  EXPECT_FALSE(DataServer::current);
  EXPECT_FALSE(RankServer::current);
  EXPECT_EQ(FailureToasts(), 1);
  // The other checks compare ShellMsg(604) with itself. Only this one fails if the message text is
  // a wrong one.
  EXPECT_NE(ShellMsg(604).find("Failed to connect server"), std::string::npos);
  EXPECT_TRUE(box->msgShown);
  EXPECT_EQ(box->msgText, ShellMsg(604));
  EXPECT_EQ(frames[0]->WifiText->text, "OFF");
  // Brings the time to 20.1 seconds, with offline passes at about 5, 10, 15 and 20.
  world.RunSeconds(15.0);
  EXPECT_EQ(FailureToasts(), 4);  // a new toast on every pass
  EXPECT_TRUE(manager->gameObject().children().empty());
}

TEST_F(ConnectivityLoopTest, ComingBackOnlineRecreatesTheServersInOrderWithinFiveSeconds) {
  StartLoop();
  const auto firstChat = ChatServer::current->gameObject().handle();
  tv::Device::SetReachability(tv::NetworkReachability::NotReachable);
  world.RunSeconds(5.1);
  // The old client has to be gone here, or the clients found at the end might be the first ones.
  ASSERT_FALSE(firstChat);
  tv::Device::SetReachability(tv::NetworkReachability::ReachableViaLocalAreaNetwork);
  // Time stands at 5.1 seconds, so these five reach 10.1 and include the pass at 10.
  world.RunSeconds(5.0);
  ExpectClientsInOrder();
  EXPECT_EQ(manager->gameObject().children().size(), 3u);
}

TEST_F(ConnectivityLoopTest, WorksWithoutToastsMessageBoxOrManager) {
  tv::Destroy(&toasts->gameObject());
  tv::Destroy(&box->gameObject());
  world.Step();
  // StartLoop is not used, because it would wire the manager and the frames; this loop has
  // neither.
  auto* loop = tv::GameObject::Create("WifiManager")->AddComponent<WifiManager>();
  tv::Device::SetReachability(tv::NetworkReachability::NotReachable);
  world.RunSeconds(10.0);
  // Two offline passes with nothing to report to must not end the loop, or the game would not
  // notice the network coming back.
  EXPECT_TRUE(loop->IsRunning("ConnectingLoop"));
}

TEST_F(ConnectivityLoopTest, SecondGroupClientDestroysItself) {
  const struct {
    const char* prefab;
    const char* line;
  } cases[] = {{kChatPrefab, "Double ChatServer"}, {kRankPrefab, "Double RankServer"}, {kDataPrefab, "Double DataServer"}};
  // The first pass creates the clients that hold `current`, so each one instantiated below is a
  // second.
  StartLoop();
  for (const auto& c : cases) {
    tv::LogCapture log;
    tv::GameObject* second = tv::Templates::Instantiate(c.prefab);
    ASSERT_NE(second, nullptr);
    // No frame runs in between: the second client is marked destroyed before Instantiate returns.
    EXPECT_TRUE(second->IsDestroyed()) << c.prefab;
    EXPECT_TRUE(log.Contains(c.line)) << c.prefab;
  }
  // The end of a second client must not clear or take over `current`; the first three still hold
  // it in their order.
  ExpectClientsInOrder();
}

}  // namespace
