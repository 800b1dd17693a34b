// Over real sockets on loopback: a signed-in player in the battle scene buys a gem pack (a test
// purchase) and its purchase weight reaches the data server; then watches the attack-speed buff
// ad on the lobby panel, and the hero in the running stage attacks faster.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "game/battle/Playermovement.h"
#include "game/meta/ProductShops.h"
#include "game/net/DataServer.h"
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

class ShopScenario : public scenario::LoopbackServersScenario {
 protected:
  void SetUp() override {
    StartServers("shop");
    if (HasFatalFailure()) return;
    tv::Settings settings = SettingsForServers();
    settings.allowTestPurchases = true;
    settings.adsOutcome = "finished";
    tv::SetCurrentSettings(settings);
    tv::Prefs().CloseWithoutSave();
    ASSERT_TRUE(tv::Prefs().Open(folder / "device.db"));
    tv::services::SignIn().SignOut();
    runtime = std::make_unique<tv::Runtime>();
    tv::SceneManager::LoadScene(kBootSceneName);
  }
  static tv::Button* ShownButton(const std::string& name) {
    for (tv::Button* button : tv::FindObjectsOfType<tv::Button>())
      if (button->gameObject().name == name && button->IsInteractable()) return button;
    return nullptr;
  }

};

TEST_F(ShopScenario, APurchaseIsReportedAndTheAdBuffSpeedsTheHeroUp) {
  tv::LogCapture log;
  ASSERT_TRUE(StepUntil([] { return tv::SceneManager::ActiveSceneName() == kGameSceneName; }, 15.0));
  ASSERT_TRUE(StepUntil([] { return DataServer::current && DataServer::current->IsConnecting; }, 15.0));
  ASSERT_TRUE(IapManagerRecv::current);
  // The data server takes purchase reports on a connection its first-save request has bound.
  ASSERT_TRUE(StepUntil([&] { return !servers.data().Connections().empty() && servers.data().Connections()[0]->sn != 0; }, 5.0));

  IapManagerRecv::current->Purchase("gem2");
  EXPECT_EQ(PlayDataManager::GetGem(), 37200);
  EXPECT_EQ(PlayDataManager::GetCashBuy(), 33);
  EXPECT_TRUE(StepUntil([&] { return log.Contains("reports a purchase of weight 33"); }, 5.0));

  // The new player's starting buff runs out; the hero falls back to its base speed.
  PlayDataManager::SetBuff(0, 0);
  PlayDataManager::SetBuff(1, 0);
  ASSERT_TRUE(StepUntil([] { return Playermovement::current && PlayDataManager::GetBuff(0) == 0; }, 8.0));
  Step(64 * 3);
  ASSERT_TRUE(Playermovement::current);
  EXPECT_FLOAT_EQ(Playermovement::current->AtkSpeed, Playermovement::kBaseAtkSpeed);

  tv::Button* ad = ShownButton("BuffAdBtn0");
  ASSERT_NE(ad, nullptr);
  tv::Input::Click(*ad);
  EXPECT_TRUE(StepUntil([] { return PlayDataManager::GetBuff(0) > 1700; }, 5.0));
  EXPECT_TRUE(StepUntil([] { return Playermovement::current && Playermovement::current->AtkSpeed == Playermovement::kBuffedAtkSpeed; },
                        3.0));
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

}  // namespace
