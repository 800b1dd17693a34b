// A player's first start and a restart, driven frame by frame at the fixed step from the boot
// scene to the battle scene, with the game servers on loopback (polled after every frame, the
// traffic settled around the poll) for the sign-in of the new device.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/net/GoogleLogin.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/BottomBtn.h"
#include "game/shell/LoadingImage.h"
#include "game/shell/LobbyMsg.h"
#include "game/shell/TopUI.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/net/Traffic.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"

namespace {

using namespace std::chrono_literals;

// Boot: "GotoLogo" 1 s after the first frame (frame 65). A device that holds its account's
// progress starts the overlay load on the sign-in scene's first frame (66); 2 s of wait
// (frame 194) and the engine's 8 frames of background load put the battle scene up at the end
// of frame 201, 3.140625 s in. A new device first asks the login server, which adds the
// connect, the request 1 s later and the reply.
constexpr int kLogoFrame = 65;
constexpr int kGameFrame = 201;
constexpr int kLoadFrames = 128 + 8;  // from the overlay load's start to the battle scene

class BootScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::filesystem::path(::testing::TempDir()) / ("tolvarin_boot_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    ASSERT_TRUE(tv::Prefs().Open(file));
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    tv::Device::SetDpi(480.0f);
    tv::Device::SetResolution(1080, 1920, true);
    tv::Device::ClearQuitRequest();
    RegisterGameScenes();
    // Each test is a new device: nobody is signed in to the games services yet.
    tv::services::SignIn().SignOut();
    servers_folder = std::filesystem::path(::testing::TempDir()) / ("tolvarin_boot_servers_" + std::to_string(::getpid()));
    std::filesystem::remove_all(servers_folder);
    std::filesystem::create_directories(servers_folder);
    ASSERT_TRUE(servers.Start(servers_folder, {}));
    tv::Settings settings = tv::Settings::Defaults();
    const tv::server::GameServerPorts ports = servers.ports();
    settings.serverPorts = {ports.login, ports.data, ports.ranking, ports.chat};
    tv::SetCurrentSettings(settings);
  }
  void TearDown() override {
    runtime.reset();
    servers.Stop();
    tv::net::WaitForTrafficSettled(5s);
    tv::SetCurrentSettings(tv::Settings::Defaults());
    std::filesystem::remove_all(servers_folder);
    tv::Prefs().CloseWithoutSave();
    tv::Prefs().DeleteAll();
    std::filesystem::remove(file);
    tv::Device::ClearSystemLanguageOverride();
  }

  // A new start of the program: a fresh runtime that opens the boot scene.
  void Start() {
    runtime.reset();
    runtime = std::make_unique<tv::Runtime>();
    tv::SceneManager::LoadScene(kBootSceneName);
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      runtime->Step(tv::Runtime::kDefaultStep);
      ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
      servers.Poll(runtime->unscaledTime());
      ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
    }
  }
  // Frames until `done` holds (at most `limit`).
  int StepUntil(const std::function<bool()>& done, int limit) {
    int frames = 0;
    while (!done() && frames < limit) {
      Step(1);
      ++frames;
    }
    return frames;
  }
  // The program stops and starts again from its stored file.
  void Restart() {
    ASSERT_TRUE(tv::Prefs().Save());
    runtime.reset();
    tv::Prefs().CloseWithoutSave();
    ASSERT_TRUE(tv::Prefs().Open(file));
    Start();
  }

  void ExpectStartingValuesAndConsistentSums() {
    EXPECT_EQ(PlayDataManager::GetEquipItem(0, 1), 0);
    EXPECT_EQ(PlayDataManager::GetEquipItem(1, 1), 0);
    EXPECT_EQ(PlayDataManager::GetSkinLv(0), 1);
    EXPECT_EQ(PlayDataManager::GetDevilTicketCount(), 1);
    EXPECT_EQ(PlayDataManager::GetBuff(0), 1200);
    EXPECT_EQ(PlayDataManager::GetBuff(1), 1200);
    EXPECT_EQ(PlayDataManager::GetEquipSlot(0), 1);
    EXPECT_EQ(PlayDataManager::GetEquipSlot(1), 1);
    EXPECT_EQ(PlayDataManager::GetEquipSlot(2), 0);
    EXPECT_EQ(PlayDataManager::GetEnergy(), 20);
    EXPECT_EQ(PlayDataManager::GetLevel(), 1);
    EXPECT_EQ(PlayDataManager::GetStageLevel(), 0);
    for (int group = 0; group < PlayDataManager::GoodsGroupCount; ++group)
      EXPECT_EQ(PlayDataManager::GetGoodsIntDataAll(group), SecurityPrefs::GetInt("goods" + std::to_string(group), -1))
          << "group " << group;
    EXPECT_EQ(PlayDataManager::GetGoodsDoubleDataAll(), SecurityPrefs::GetInt("goodsdb", -1));
    EXPECT_FALSE(PlayDataManager::IsBanCheck());
  }

  std::filesystem::path file;
  std::filesystem::path servers_folder;
  tv::server::GameServers servers;
  std::unique_ptr<tv::Runtime> runtime;
};

TEST_F(BootScenario, FreshProfileReachesTheBattleSceneWithTheStartingValues) {
  Start();
  Step(1);
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kBootSceneName);
  EXPECT_EQ(tv::Device::CurrentResolution().width, 720);
  EXPECT_EQ(tv::Device::CurrentResolution().height, 1280);
  EXPECT_EQ(StatusLine(), "");

  Step(kLogoFrame - 2);
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kBootSceneName);
  Step(1);
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kLogoSceneName);
  Step(1);  // the sign-in scene's first frame: signed in, no account yet, the login server is asked
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 1), -1);
  EXPECT_EQ(PlayDataManager::GetEmail(), tv::Settings::Defaults().signinEmail);
  // The serial number and the starting kit come with the login server's reply.
  const int replyFrames = StepUntil([] { return PlayDataManager::GetEquipItem(0, 1) != -1; }, 200);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 1), 0);
  EXPECT_EQ(PlayDataManager::GetSN(), 1);
  EXPECT_EQ(PlayDataManager::GetDataServerNum(), 0);
  EXPECT_GT(replyFrames, 64);  // the request goes 1 s after the connection is up
  LoadingImage* overlay = tv::FindObjectOfType<LoadingImage>();
  ASSERT_NE(overlay, nullptr);  // shown
  EXPECT_EQ(overlay->MainText->text, "Please Wait..");
  EXPECT_EQ(overlay->LoadText->text, "0%");
  Step(128 + 4);  // two seconds of wait, then four frames of loading
  EXPECT_EQ(overlay->LoadText->text, "45%");

  Step(kLoadFrames - 128 - 4 - 2);
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kLogoSceneName);
  Step(1);
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  EXPECT_DOUBLE_EQ(runtime->unscaledTime(), (kLogoFrame + 1 + replyFrames + kLoadFrames - 1) / 64.0);

  ExpectStartingValuesAndConsistentSums();
  Step(1);
  ASSERT_TRUE(TopUI::current);
  EXPECT_EQ(StatusLine().rfind("Gold 0  Gems 0  Clover 0  Lv.1  Stage 0  (normal)  Kills 0  HP ", 0), 0u) << StatusLine();
  EXPECT_EQ(TopUI::current->RankingText->text, "[POLLIK]");
  ASSERT_TRUE(BottomBtn::current);
  EXPECT_TRUE(BottomBtn::current->OpenWindowList[0]->activeSelf());
  EXPECT_FALSE(BottomBtn::current->OpenWindowList[1]->activeSelf());

  // The suspension check 4 s after the message box came alive finds nothing.
  Step(6 * 64);
  EXPECT_FALSE(tv::Device::QuitRequested());
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
}

TEST_F(BootScenario, RestartWithTheSameProfileKeepsEverything) {
  Start();
  StepUntil([] { return tv::SceneManager::ActiveSceneName() == kGameSceneName; }, 600);
  Step(1);
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  ASSERT_TRUE(PlayDataManager::AddGold(1234567.0));
  const int goods0 = SecurityPrefs::GetInt("goods0", -1);

  Restart();
  Step(kGameFrame);
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  Step(1);
  ExpectStartingValuesAndConsistentSums();  // the starting kit is given once only
  EXPECT_EQ(PlayDataManager::GetGold(), 1234567.0);
  EXPECT_EQ(SecurityPrefs::GetInt("goods0", -1), goods0);
  EXPECT_EQ(StatusLine().rfind("Gold 1234c  Gems 0  Clover 0  Lv.1  Stage 0  (normal)  Kills 0  HP ", 0), 0u) << StatusLine();
}

TEST_F(BootScenario, SuspendedAccountQuitsSixSecondsAfterTheBattleSceneComesUp) {
  Start();
  StepUntil([] { return tv::SceneManager::ActiveSceneName() == kGameSceneName; }, 600);
  Step(1);
  SecurityPrefs::SetInt("Ban", 3);

  Restart();
  Step(kGameFrame);
  ASSERT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  // "CheckBan" 4 s after the box came alive, then the quit 2 s later.
  Step(4 * 64);
  ASSERT_TRUE(LobbyMsg::current);
  EXPECT_FALSE(tv::Device::QuitRequested());
  Step(2 * 64 - 1);
  EXPECT_FALSE(tv::Device::QuitRequested());
  Step(1);
  EXPECT_TRUE(tv::Device::QuitRequested());
  ASSERT_TRUE(LobbyMsg::current->Msgbtn);
  EXPECT_TRUE(LobbyMsg::current->Msgbtn->activeSelf());
  EXPECT_EQ(LobbyMsg::current->msgtex->text, "Suspended account");
}

TEST_F(BootScenario, WithoutALocalAccountTheSignInFailsUntilReconnectFindsOne) {
  tv::Settings settings = tv::CurrentSettings();
  const std::string email = settings.signinEmail;
  settings.signinEmail.clear();
  tv::SetCurrentSettings(settings);
  Start();
  Step(kLogoFrame + 1);
  GoogleLogin* login = tv::FindObjectOfType<GoogleLogin>();
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->ServerMsgText->text, "Login failed, please reconnect!");
  ASSERT_TRUE(login->RetryButton);
  EXPECT_TRUE(login->RetryButton->activeSelf());
  Step(64);
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kLogoSceneName) << "nothing happens by itself";

  settings.signinEmail = email;
  tv::SetCurrentSettings(settings);
  tv::Input::Click(*login->RetryButton->GetComponent<tv::Button>());
  EXPECT_FALSE(login->RetryButton->activeSelf());
  StepUntil([] { return tv::SceneManager::ActiveSceneName() == kGameSceneName; }, 600);
  EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
  EXPECT_EQ(PlayDataManager::GetSN(), 1);
  EXPECT_EQ(PlayDataManager::GetEmail(), email);
}

}  // namespace
