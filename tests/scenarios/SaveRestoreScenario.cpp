// Two devices, one account, over real sockets on loopback: a fresh device signs in, gets its
// serial number, plays and uploads its record; a second fresh device signed in with the same
// e-mail gets the record back from the data server and shows the same progress.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/net/DataServer.h"
#include "game/net/GoogleLogin.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/net/Traffic.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"
#include "tests/scenarios/LoopbackServersScenario.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class SaveRestoreScenario : public scenario::LoopbackServersScenario {
 protected:
  void SetUp() override {
    StartServers("restore");
    if (HasFatalFailure()) return;
    tv::Settings settings = SettingsForServers();
    tv::SetCurrentSettings(settings);
  }

  // A new device: an empty store of its own, nobody signed in, the boot scene.
  void StartDevice(const std::string& name) {
    runtime.reset();
    tv::Prefs().CloseWithoutSave();
    ASSERT_TRUE(tv::Prefs().Open(folder / (name + ".db")));
    tv::services::SignIn().SignOut();
    runtime = std::make_unique<tv::Runtime>();
    tv::SceneManager::LoadScene(kBootSceneName);
  }
  static bool InBattleScene() { return tv::SceneManager::ActiveSceneName() == kGameSceneName; }
  // Once account `sn` has a record on the server, a second device of the account signs in
  // and is in the battle scene with it.
  void RestoreOnASecondDevice(int sn) {
    ASSERT_TRUE(StepUntil([&] { return servers.database().LatestSaveRecord(sn).has_value(); }, 20.0));
    Step(64);
    StartDevice("second");
    ASSERT_TRUE(StepUntil(InBattleScene, 20.0));
    Step(64);
    ASSERT_EQ(PlayDataManager::GetSN(), sn);
  }
  // "Gold …  Gems …  Clover …  Lv.…  Stage …": the progress part of the status line.
  static std::string Progress() {
    const std::string line = StatusLine();
    return line.substr(0, line.find("  ("));
  }

  static GoogleLogin* SignIn() {
    for (tv::Component* c : tv::AllComponents())
      if (auto* login = dynamic_cast<GoogleLogin*>(c)) return login;
    return nullptr;
  }
};

TEST_F(SaveRestoreScenario, SecondDeviceOfTheAccountGetsTheRecordBack) {
  StartDevice("first");
  ASSERT_TRUE(StepUntil(InBattleScene, 15.0));
  const int sn = PlayDataManager::GetSN();
  EXPECT_EQ(sn, 1);
  // Play: gold, three levels, the twelfth stage.
  ASSERT_TRUE(PlayDataManager::AddGold(987654.0));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(PlayDataManager::AddLevel());
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(PlayDataManager::AddMaxStageLevel());
  PlayDataManager::SetStageLevel(12);
  // The save-cycle client uploads 10 s after it connected.
  ASSERT_TRUE(StepUntil([&] { return servers.database().LatestSaveRecord(sn).has_value(); }, 20.0));
  Step(64);  // the reply, and the top bar's refresh
  EXPECT_EQ(PlayDataManager::GetSaveFileVr(), 1) << "the upload's reply";

  StartDevice("second");
  ASSERT_TRUE(StepUntil(InBattleScene, 20.0));
  Step(64);
  EXPECT_EQ(PlayDataManager::GetSN(), sn);
  EXPECT_EQ(PlayDataManager::GetGold(), 987654.0);
  EXPECT_EQ(PlayDataManager::GetLevel(), 4);
  EXPECT_EQ(PlayDataManager::GetMaxStageLevel(), 12);
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 12);
  EXPECT_EQ(PlayDataManager::GetEmail(), tv::Settings::Defaults().signinEmail);
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
  // The battle scene shows it as the first device had it.
  EXPECT_EQ(Progress(), "Gold 9876b  Gems 0  Clover 0  Lv.4  Stage 12");
}

TEST_F(SaveRestoreScenario, EquippedItemsAndTheCombinedOnlyItemComeBack) {
  StartDevice("first");
  ASSERT_TRUE(StepUntil(InBattleScene, 15.0));
  const int sn = PlayDataManager::GetSN();
  // Found and worn: a shield of index 6, and a weapon of index 28 (made only by a combine) at
  // level 3, next to a weapon of index 9 that is owned but not worn.
  ASSERT_TRUE(PlayDataManager::AddEquipItem(0, 9));
  ASSERT_TRUE(PlayDataManager::AddEquipItem(1, 6));
  ASSERT_TRUE(PlayDataManager::AddEquipItem(0, 28));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(PlayDataManager::AddEquipItemLevel(0, 28));
  PlayDataManager::current->SetEquipSlot(0, 28);
  PlayDataManager::current->SetEquipSlot(1, 6);
  RestoreOnASecondDevice(sn);
  if (HasFatalFailure()) return;
  EXPECT_EQ(PlayDataManager::GetEquipSlot(0), 28);
  EXPECT_EQ(PlayDataManager::GetEquipSlot(1), 6);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 28), 0);
  EXPECT_EQ(PlayDataManager::GetEquipItemLevel(0, 28), 3);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 9), 0);
  EXPECT_EQ(PlayDataManager::GetEquipItem(0, 0), -1) << "index 0 only carries 28";
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

// The longest nickname a record holds makes a load reply of the whole 1,024 bytes a device
// takes in; the second device still gets everything back.
TEST_F(SaveRestoreScenario, AHundredAndFortyNineByteNicknameComesBack) {
  StartDevice("first");
  ASSERT_TRUE(StepUntil(InBattleScene, 15.0));
  const int sn = PlayDataManager::GetSN();
  const std::string name(149, 'N');
  PlayDataManager::SetUserName(name);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PlayDataManager::AddMaxStageLevel());
  RestoreOnASecondDevice(sn);
  if (HasFatalFailure()) return;
  EXPECT_EQ(PlayDataManager::GetUserName(), name);
  EXPECT_EQ(PlayDataManager::GetMaxStageLevel(), 5);
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

// A record the server hands back damaged, or holding levels no play reaches, must not send the
// device on as an empty account: its first upload would replace the account's record for good.
// The device stays in the sign-in scene with the failure message and the way to try again, and
// uploads nothing.
TEST_F(SaveRestoreScenario, ADamagedRecordStopsTheSignInAndTheServersRecordStays) {
  StartDevice("first");
  ASSERT_TRUE(StepUntil(InBattleScene, 15.0));
  const int sn = PlayDataManager::GetSN();
  ASSERT_EQ(PlayDataManager::GetSkillItem(0), -1) << "the first skill is not owned";
  ASSERT_TRUE(PlayDataManager::AddGold(4321.0));
  ASSERT_TRUE(StepUntil([&] { return servers.database().LatestSaveRecord(sn).has_value(); }, 20.0));
  runtime.reset();
  const tv::server::SaveRecord uploaded = *servers.database().LatestSaveRecord(sn);

  // Offsets in the stored record: version, nickname, serial number, gems, five doubles, six
  // int32 (the level second), 13 pairs of achievement counters, two gem totals, the shop
  // flags, the count of 16-bit values, then the 336 values (relic levels from the 15th, the
  // first skill's state and level at the 220th and 221st).
  std::int16_t nameBytes = 0;
  std::memcpy(&nameBytes, uploaded.record.data() + 2, 2);
  const size_t level = 2 + 2 + nameBytes + 4 + 4 + 5 * 8 + 4;
  const size_t shorts = level - 4 + 6 * 4 + 13 * 8 + 8 + 8 + 2;
  struct Case {
    const char* what;
    size_t at;
    std::int32_t value;
    size_t width;
  } cases[] = {
      {"level 0", level, 0, 4},
      {"the first skill, not owned, at level 32767", shorts + 2 * 220, 32767, 2},
      {"relic 13, capped at 10, at level 11", shorts + 2 * (14 + 13), 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tv::server::SaveRecord saved = uploaded;
    std::memcpy(saved.record.data() + c.at, &c.value, c.width);
    const auto damagedVersion = servers.database().StoreSaveRecord(sn, saved.record);
    ASSERT_TRUE(damagedVersion.has_value());

    StartDevice(std::string("second_") + std::to_string(&c - cases));
    Step(64 * 40);  // the sign-in, the refused restore, and long past a first upload
    EXPECT_FALSE(InBattleScene());
    GoogleLogin* signIn = SignIn();
    ASSERT_NE(signIn, nullptr) << "still in the sign-in scene";
    EXPECT_EQ(signIn->ServerMsgText->text, "Login failed, please reconnect!");
    ASSERT_TRUE(signIn->RetryButton);
    EXPECT_TRUE(signIn->RetryButton->activeSelf());
    EXPECT_EQ(PlayDataManager::GetEquipItem(0, 1), -1) << "no starting kit, so no upload could go";
    EXPECT_EQ(PlayDataManager::GetSkillLvItem(0), 1) << "nothing of the record was stored";
    const auto latest = servers.database().LatestSaveRecord(sn);
    ASSERT_TRUE(latest.has_value());
    EXPECT_EQ(latest->version, *damagedVersion) << "nothing was uploaded";
    EXPECT_EQ(latest->record, saved.record);
    runtime.reset();
  }
}

}  // namespace
