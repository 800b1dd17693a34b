// A coupon redeemed over real sockets on loopback: a freshly signed-in device opens the coupon window
// from the options, types one of a freshly generated set of codes and sends it; the data
// server grants the gems once. A second try on the same window, and one on a new window after
// the scene is loaded again, both end with "You already used a coupon".
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "game/coupon/CouponSendWin.h"
#include "game/net/DataServer.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/net/Traffic.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"
#include "tests/scenarios/LoopbackServersScenario.h"
#include "tests/game/coupon/CouponTestCodes.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string kUsed = "You already used a coupon";

class CouponScenario : public scenario::LoopbackServersScenario {
 protected:
  void SetUp() override {
    StartServers("coupon");
    if (HasFatalFailure()) return;
    tv::Settings settings = SettingsForServers();
    tv::SetCurrentSettings(settings);
    tv::Prefs().CloseWithoutSave();
    ASSERT_TRUE(tv::Prefs().Open(folder / "device.db"));
    runtime = std::make_unique<tv::Runtime>();
  }

  static bool Connected() {
    return tv::SceneManager::ActiveSceneName() == kGameSceneName && DataServer::current && DataServer::current->IsConnecting;
  }
  static tv::GameObject* Canvas() {
    for (auto* c : tv::AllComponents())
      if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) return &c->gameObject();
    return nullptr;
  }
  static tv::Button& ButtonNamed(tv::GameObject& under, const std::string& name) {
    tv::GameObject* object = under.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object->GetComponent<tv::Button>();
  }
  static int ToastsSaying(const std::string& text) {
    const auto& shown = SystemMsgMgr::current->shownMsgs;
    return static_cast<int>(std::count(shown.begin(), shown.end(), text));
  }

  // Opens the coupon window from the options window, as the player does, and gives it the
  // test's own printed codes in place of the shipped ones.
  CouponSendWin* OpenCouponWindow() {
    tv::GameObject* canvas = Canvas();
    tv::GameObject* options = canvas ? canvas->Find("OptionWindow") : nullptr;
    if (!options) return nullptr;
    options->SetActive(true);
    tv::Input::Click(ButtonNamed(*options, "CouponOpenBtn"));
    tv::GameObject* window = canvas->Find("CouponSendWin");
    if (!window || !window->activeInHierarchy()) return nullptr;
    auto* coupon = window->GetComponent<CouponSendWin>();
    EXPECT_EQ(coupon->CodeList.size(), 10000u) << "the shipped table";
    coupon->CodeList = coupontest::DigestsWithCurrentSalt(codes);
    coupon->CodeCost = coupontest::kTestCost;
    return coupon;
  }
  void Redeem(CouponSendWin& coupon, const std::string& code) {
    coupon.inputf->SetText("");
    tv::Input::Type(*coupon.inputf, code);
    tv::Input::Click(ButtonNamed(coupon.gameObject(), "CouponBtn"));
  }

  const std::vector<std::string> codes = coupontest::SmallCodeSet(4, 2025);
};

TEST_F(CouponScenario, AGeneratedCodeIsRedeemedOnceAndASecondTryIsRefused) {
  // A fresh device signs in, so the login server makes its account.
  tv::services::SignIn().SignOut();
  tv::SceneManager::LoadScene(kBootSceneName);
  ASSERT_TRUE(StepUntil(Connected, 20.0));
  // The client names its account a second after connecting; a player takes longer than that
  // to reach the coupon window.
  Step(2 * 64);
  CouponSendWin* coupon = OpenCouponWindow();
  ASSERT_NE(coupon, nullptr);

  const int gems = PlayDataManager::GetGem();
  Redeem(*coupon, codes[0]);
  EXPECT_TRUE(coupon->Isspend);
  ASSERT_TRUE(StepUntil([&] { return PlayDataManager::GetGem() == gems + 50; }, 5.0)) << PlayDataManager::GetGem();
  EXPECT_EQ(ToastsSaying("NEW ITEM!"), 1);

  // The same window refuses any further coupon by itself.
  Redeem(*coupon, codes[1]);
  EXPECT_EQ(ToastsSaying(kUsed), 1);

  // A new window object, after the scene is loaded again, sends the request; the data server
  // knows the account has had its coupon.
  tv::SceneManager::LoadScene(kGameSceneName);
  Step(1);
  ASSERT_TRUE(StepUntil(Connected, 20.0));
  Step(2 * 64);
  coupon = OpenCouponWindow();
  ASSERT_NE(coupon, nullptr);
  EXPECT_FALSE(coupon->Isspend);
  Redeem(*coupon, codes[1]);
  EXPECT_TRUE(coupon->Isspend);
  ASSERT_TRUE(StepUntil([] { return ToastsSaying(kUsed) == 1; }, 5.0)) << "the server's refusal";
  Step(64);
  EXPECT_EQ(PlayDataManager::GetGem(), gems + 50);
}

}  // namespace
