#pragma once
// The frame of a scenario that plays devices against the real game servers on loopback: the
// servers in a fresh folder of their own, English texts, the game's scenes registered; frames
// stepped with the traffic settled on both sides of the servers' poll, so every reply lands in
// the frame after its request; everything put back afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "game/scenes/GameScenes.h"
#include "platform/device/Device.h"
#include "platform/net/Traffic.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"

namespace scenario {

class LoopbackServersScenario : public ::testing::Test {
 protected:
  // `name` keeps the folders of scenarios running at once apart.
  void StartServers(const std::string& name) {
    namespace fs = std::filesystem;
    folder = fs::path(::testing::TempDir()) / ("tolvarin_" + name + "_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "servers");
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    tv::Device::ClearQuitRequest();
    RegisterGameScenes();
    ASSERT_TRUE(servers.Start(folder / "servers", {}));
  }
  // The default settings pointed at these servers.
  tv::Settings SettingsForServers() const {
    tv::Settings settings = tv::Settings::Defaults();
    const tv::server::GameServerPorts ports = servers.ports();
    settings.serverPorts = {ports.login, ports.data, ports.ranking, ports.chat};
    return settings;
  }
  void TearDown() override {
    using namespace std::chrono_literals;
    runtime.reset();
    tv::Prefs().CloseWithoutSave();
    tv::Prefs().DeleteAll();
    servers.Stop();
    tv::net::WaitForTrafficSettled(5s);
    tv::SetCurrentSettings(tv::Settings::Defaults());
    tv::Device::ClearSystemLanguageOverride();
    std::filesystem::remove_all(folder);
  }

  void Step(int frames) {
    using namespace std::chrono_literals;
    for (int i = 0; i < frames; ++i) {
      runtime->Step(tv::Runtime::kDefaultStep);
      ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
      servers.Poll(runtime->unscaledTime());
      ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
      AfterFrame();
    }
  }
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64) && !done(); ++i) Step(1);
    return done();
  }
  // What a scenario does after each settled frame (the runner's player, for one).
  virtual void AfterFrame() {}

  std::filesystem::path folder;
  tv::server::GameServers servers;
  std::unique_ptr<tv::Runtime> runtime;
};

}  // namespace scenario
