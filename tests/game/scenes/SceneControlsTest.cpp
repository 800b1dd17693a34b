// The controls the scenes bind to operations that nothing in the game calls by itself, pressed as
// a player presses them: the buttons that open the shop on a tab, the costume panel's selection
// row, the sign-out in the options window, and the way back into the game after a failed
// sign-in.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/meta/SkinShop.h"
#include "game/scenes/GameScenes.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "tests/game/scenes/SceneFixture.h"

namespace {

using PDM = PlayDataManager;

using SceneControlsTest = scenetest::SceneFixture;

TEST_F(SceneControlsTest, EachShopButtonOpensTheShopOnItsOwnTab) {
  SecurityPrefs::SetInt("QuestId", 40);  // the shop and the mission pass are open
  Open(kGameSceneName);
  runtime.RunFor(0.5);
  ASSERT_EQ(ShopTab(), -1);

  // The gem figure first: the shop's own opening tab (the packs) must not come over the gems.
  ASSERT_TRUE(PDM::AddGem(1234));
  Press("TopUI/GemText");
  runtime.RunFor(0.5);
  EXPECT_EQ(ShopTab(), 2);
  EXPECT_EQ(Find("Window3/ShopWindow/GemText")->GetComponent<tv::Text>()->text, "1234") << "opened through the shop";

  Press("BottomBtn/MenuBtn3");
  EXPECT_EQ(ShopTab(), 0);

  Press("Window3/CloseBtn");
  Press("BottomBtn/MenuBtn6");
  ASSERT_TRUE(Shown("Window6"));
  Press("Window6/PassShopBtn");
  EXPECT_EQ(ShopTab(), 1);
  EXPECT_FALSE(Shown("Window6")) << "the mission pass lies over the shop: it is put away";

  // A menu window open over the shop's place is put away when the gem figure opens the shop.
  Press("Window3/CloseBtn");
  Press("BottomBtn/MenuBtn5");
  ASSERT_TRUE(Shown("Window5"));
  Press("TopUI/GemText");
  EXPECT_EQ(ShopTab(), 2);
  EXPECT_FALSE(Shown("Window5"));
}

// The buttons outside the menu that open the shop click as every menu control does.
TEST_F(SceneControlsTest, TheShopButtonsOutsideTheMenuClick) {
  SecurityPrefs::SetInt("QuestId", 40);
  Open(kGameSceneName);
  runtime.RunFor(0.5);
  const auto clicks = [] { return tv::AudioLog::Count(tv::AudioLogEntry::Kind::Play, "SOUND/BUTTON1"); };
  for (const char* button : {"TopUI/GemText", "Window6/PassShopBtn"}) {
    SCOPED_TRACE(button);
    if (std::string(button).starts_with("Window6")) {
      Press("Window3/CloseBtn");
      Press("BottomBtn/MenuBtn6");
    }
    const int before = clicks();
    Press(button);
    EXPECT_EQ(clicks() - before, 1);
  }
}

TEST_F(SceneControlsTest, TheGemFigureOpensTheShopOnlyOnceTheQuestsHaveOpenedIt) {
  struct Case {
    int quest;
    bool opens;
  };
  for (const Case& c : {Case{0, false}, Case{17, false}, Case{18, true}}) {
    tv::Prefs().DeleteAll();
    SecurityPrefs::SetInt("QuestId", c.quest);
    Open(kGameSceneName);
    EXPECT_EQ(Shown("BottomBtn/MenuBtn3"), c.opens) << c.quest;
    Press("TopUI/GemText");
    EXPECT_EQ(ShopTab(), c.opens ? 2 : -1) << c.quest;
  }
}

TEST_F(SceneControlsTest, TheCostumeSelectionRowStepsTheIndexAndSelectChangesNothing) {
  SecurityPrefs::SetInt("QuestId", 40);
  Open(kGameSceneName);
  Press("BottomBtn/MenuBtn1");
  Press("Window1/EquipScreen/Tab3");
  SkinShop* shop = tv::FindObjectOfType<SkinShop>();
  ASSERT_NE(shop, nullptr) << "the costume panel shows";
  const std::string row = "Window1/EquipScreen/CostumePanel/";
  const int worn = PDM::GetCurrentSkinIndex();

  Press(row + "PreBtn");
  EXPECT_EQ(shop->selectindex, 0) << "no costume before the first";
  Press(row + "NextBtn");
  Press(row + "NextBtn");
  EXPECT_EQ(shop->selectindex, 2);
  Press(row + "PreBtn");
  EXPECT_EQ(shop->selectindex, 1);
  Press(row + "SelectSkinBtn");
  EXPECT_EQ(shop->selectindex, 1);
  EXPECT_EQ(PDM::GetCurrentSkinIndex(), worn) << "select wears nothing";
  for (int i = 0; i < 20; ++i) Press(row + "NextBtn");
  EXPECT_EQ(shop->selectindex, SkinShop::kLastSkin);
  EXPECT_EQ(Find(row + "SelectSkinBtn/Label")->GetComponent<tv::Text>()->text, "Select");
}

TEST_F(SceneControlsTest, SignOutInTheOptionsWindowKeepsTheStoreAndTheNextStartSignsInAgain) {
  SignInAs("ann@example.com");
  tv::services::SignIn().Authenticate(nullptr);
  ASSERT_TRUE(tv::services::SignIn().IsAuthenticated());
  Open(kGameSceneName);
  PDM::current->BaseSetting();
  PDM::SetEmail("ann@example.com");
  PDM::SetSN(7);
  Press("BottomBtn/FoldBtn");
  Press("BottomBtn/SettingsBtn");
  Press("OptionWindow/LogOutBtn");
  EXPECT_FALSE(tv::services::SignIn().IsAuthenticated());
  EXPECT_EQ(PDM::GetEmail(), "ann@example.com");
  EXPECT_EQ(PDM::GetSN(), 7);
  EXPECT_TRUE(Shown("OptionWindow"));
  Press("OptionWindow/LogOutBtn");  // signed out already: nothing more happens
  EXPECT_FALSE(tv::services::SignIn().IsAuthenticated());

  // The sign-in scene asks the service again, and the same account keeps its store and goes in.
  Open(kLogoSceneName);
  runtime.Step();
  EXPECT_TRUE(tv::services::SignIn().IsAuthenticated());
  EXPECT_EQ(Find("ServerMsgText")->GetComponent<tv::Text>()->text, "Connection successful!");
  EXPECT_EQ(PDM::GetSN(), 7);
}

// After a failed sign-in the sign-in scene offers its retry and, on a device that holds the
// account's progress, the way on into the game with it.
TEST_F(SceneControlsTest, AfterAFailedSignInADeviceWithItsProgressReconnectsToTheGame) {
  struct Case {
    int sn;
    bool progress;
    bool offered;
  };
  for (const Case& c : {Case{-1, false, false}, Case{5, false, false}, Case{-1, true, false}, Case{5, true, true}}) {
    tv::Prefs().DeleteAll();
    if (c.progress) {
      Open(kGameSceneName);
      PDM::current->BaseSetting();
    }
    PDM::SetSN(c.sn);
    SignInAs("");  // no account: the sign-in fails
    Open(kLogoSceneName);
    runtime.Step();
    ASSERT_EQ(Find("ServerMsgText")->GetComponent<tv::Text>()->text, "Login failed, please reconnect!");
    EXPECT_TRUE(Shown("GoogleLoginLock/Reconnect")) << c.sn << c.progress;
    EXPECT_EQ(Shown("GoogleLoginLock/ReconnectGame/ReconnectBtn"), c.offered) << c.sn << c.progress;
    if (!c.offered) continue;
    EXPECT_EQ(Find("GoogleLoginLock/ReconnectGame/Question")->GetComponent<tv::Text>()->text.rfind("Previous play information remains.", 0), 0u);

    // The retry still signs in again; failing again, it offers both once more.
    Press("GoogleLoginLock/Reconnect");
    ASSERT_TRUE(Shown("GoogleLoginLock/ReconnectGame/ReconnectBtn"));

    Press("GoogleLoginLock/ReconnectGame/ReconnectBtn");
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_EQ(Find("Loading/MainText")->GetComponent<tv::Text>()->text, "") << "the reconnect empties the main text";
    runtime.RunFor(3.0);
    EXPECT_EQ(tv::SceneManager::ActiveSceneName(), kGameSceneName);
    EXPECT_EQ(PDM::GetSN(), 5);
  }
}

}  // namespace
