// A chat server that floods the game with pings, over real sockets on loopback, while the other
// servers behave: the game closes that connection each time its unread frames reach their
// bound, so its memory stays bounded, and it plays on with the data server as before.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/net/DataServer.h"
#include "game/net/corrow/CCorrowEventManager.h"
#include "game/net/corrow/CCorrowService.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "platform/net/Tcp.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "platform/settings/Settings.h"
#include "tests/scenarios/LoopbackServersScenario.h"

namespace {

// One flooded connection: pings (empty frames of protocol 30) written as fast as the socket
// takes them until the game closes it.
struct Flood {
  std::shared_ptr<tv::net::TcpStream> stream;
  std::vector<std::uint8_t> pings;
  void Write(const std::shared_ptr<Flood>& self) {
    const bool started = stream->AsyncSend(pings, [self](const std::error_code& e, std::size_t) {
      if (e) self->stream->Close();
      else self->Write(self);
    });
    if (!started) stream->Close();
  }
};

class FloodScenario : public scenario::LoopbackServersScenario {
 protected:
  void SetUp() override {
    StartServers("flood");
    if (HasFatalFailure()) return;
    flooder = tv::net::TcpListener::Listen("127.0.0.1", 0, [this](std::shared_ptr<tv::net::TcpStream> stream) {
      auto flood = std::make_shared<Flood>();
      flood->stream = std::move(stream);
      for (int i = 0; i < 8192; ++i) flood->pings.insert(flood->pings.end(), {2, 0, 30, 0});
      ++floods;
      flood->Write(flood);
    });
    ASSERT_TRUE(flooder);
    tv::Settings settings = SettingsForServers();
    settings.serverPorts.chat = flooder->Port();
    tv::SetCurrentSettings(settings);
    tv::Prefs().CloseWithoutSave();
    ASSERT_TRUE(tv::Prefs().Open(folder / "device.db"));
    runtime = std::make_unique<tv::Runtime>();
  }
  void TearDown() override {
    runtime.reset();
    flooder->Close();
    LoopbackServersScenario::TearDown();
  }
  void AfterFrame() override {
    for (tv::Component* c : tv::AllComponents())
      if (auto* adapter = dynamic_cast<Corrow::CCorrowService*>(c); adapter && adapter->event_manager())
        mostWaiting = std::max(mostWaiting, adapter->event_manager()->message_count());
  }
  static bool Connected() {
    return tv::SceneManager::ActiveSceneName() == kGameSceneName && DataServer::current && DataServer::current->IsConnecting;
  }

  std::shared_ptr<tv::net::TcpListener> flooder;
  std::atomic<int> floods{0};
  std::size_t mostWaiting = 0;
};

TEST_F(FloodScenario, AFloodingChatServerIsCutOffAndTheGamePlaysOn) {
  tv::LogCapture log;
  tv::services::SignIn().SignOut();
  tv::SceneManager::LoadScene(kBootSceneName);
  ASSERT_TRUE(StepUntil(Connected, 20.0));
  Step(64 * 30);
  EXPECT_GE(floods.load(), 1) << "the chat client connected to the flood";
  EXPECT_TRUE(log.Contains("the connection is closed"));
  EXPECT_LE(mostWaiting, Corrow::CCorrowEventManager::kMaxQueuedMessages);
  EXPECT_TRUE(Connected()) << "the game plays on with its data server";
  EXPECT_TRUE(servers.database().LatestSaveRecord(PlayDataManager::GetSN()).has_value()) << "and saves";
}

}  // namespace
