// Beside the placement test: every operation that its design binds to a control of a scene is
// bound to one that a player can press. Each row presses the control as a player would and sees
// the operation's own effect; a row whose control is missing, hidden or bound elsewhere fails.
// The price ticker screen's buy and sell buttons are not listed: nothing opens that screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/battle/ObjectSpawner.h"
#include "game/meta/SkinShop.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/SceneLoader.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/RewardedAds.h"
#include "platform/services/SignIn.h"
#include "tests/game/scenes/SceneFixture.h"

namespace {

using PDM = PlayDataManager;

class BoundOperationsTest : public scenetest::SceneFixture {
 public:
  static SkinShop* CostumeSelection() { return tv::FindObjectOfType<SkinShop>(); }
  // Shows the object at `path` with its parents, the outermost first, so that what a window does
  // as it opens comes before the object is shown.
  static void Show(const std::string& path) {
    std::vector<tv::GameObject*> chain;
    for (tv::GameObject* o = Find(path); o; o = o->parent()) chain.push_back(o);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SetActive(true);
  }
  static std::string TextOf(const std::string& path) {
    tv::GameObject* o = Find(path);
    tv::Text* t = o ? o->GetComponent<tv::Text>() : nullptr;
    return t ? t->text : "<none>";
  }
};

struct Bound {
  const char* operation;  // as its design names it
  const char* scene;
  const char* control;  // the path under the canvas
  // Sets up the store before the scene opens (may be empty); then what the press needs once it
  // has opened (may be empty).
  std::function<void(BoundOperationsTest&)> store, before;
  // True once the operation has run; empty for an operation that shows nothing.
  std::function<bool()> done;
  double takes = 0.0;  // the seconds of play the operation takes to show its effect
};

const std::string kCostumes = "Window1/EquipScreen/CostumePanel/";
const std::string kShopPages = "Window3/ShopWindow/WindowToggle/";

// A device that holds an account's progress and cannot sign in.
void ProgressWithoutSignIn(BoundOperationsTest& t) {
  t.Open(kGameSceneName);
  PDM::current->BaseSetting();
  PDM::SetSN(5);
  t.SignInAs("");
}

const Bound kBound[] = {
    {"EquipList.OnRefresh", kGameSceneName, "Window1/EquipScreen/Tab3", {},
     [](auto&) { BoundOperationsTest::Show("Window1/EquipScreen"); },
     [] { return BoundOperationsTest::Shown(kCostumes); }},
    {"EquipItemInfo.InfoClose", kGameSceneName, "Window1/EquipScreen/EquipItemInfo/PrintWindow/InfoCloseBtn", {},
     [](auto&) { BoundOperationsTest::Show("Window1/EquipScreen/EquipItemInfo/PrintWindow"); },
     [] { return !BoundOperationsTest::Shown("Window1/EquipScreen/EquipItemInfo/PrintWindow"); }},
    {"SkinShop.OnPre", kGameSceneName, "Window1/EquipScreen/CostumePanel/PreBtn", {},
     [](auto&) {
       BoundOperationsTest::Show(kCostumes);
       BoundOperationsTest::CostumeSelection()->selectindex = 5;
     },
     [] { return BoundOperationsTest::CostumeSelection()->selectindex == 4; }},
    {"SkinShop.OnNext", kGameSceneName, "Window1/EquipScreen/CostumePanel/NextBtn", {},
     [](auto&) { BoundOperationsTest::Show(kCostumes); },
     [] { return BoundOperationsTest::CostumeSelection()->selectindex == 1; }},
    {"SkinShop.OnSelectSkin", kGameSceneName, "Window1/EquipScreen/CostumePanel/SelectSkinBtn", {},
     [](auto&) { BoundOperationsTest::Show(kCostumes); }, {}},
    {"CostumeBtn.BuySkinClick", kGameSceneName, "Window1/EquipScreen/CostumePanel/CostumeBtn1/BuyBtn", {},
     [](auto&) {
       PDM::AddGem(500);
       BoundOperationsTest::Show(kCostumes);
     },
     [] { return PDM::GetSkinLv(1) == 1 && PDM::GetGem() == 0; }},
    {"CostumeBtn.OnEquipClick", kGameSceneName, "Window1/EquipScreen/CostumePanel/CostumeBtn1/UpGradeBtn/EquipBtn", {},
     [](auto& t) {
       PDM::AddGem(500);
       BoundOperationsTest::Show(kCostumes);
       t.Press(kCostumes + "CostumeBtn1/BuyBtn");
     },
     [] { return PDM::GetCurrentSkinIndex() == 1; }},
    {"CostumeBtn.OnLevelClick", kGameSceneName, "Window1/EquipScreen/CostumePanel/CostumeBtn1/UpGradeBtn/LevelUpBtn", {},
     [](auto& t) {
       PDM::AddGem(500);
       PDM::AddClover(100.0);
       BoundOperationsTest::Show(kCostumes);
       t.Press(kCostumes + "CostumeBtn1/BuyBtn");
     },
     [] { return PDM::GetSkinLv(1) == 2; }},
    {"ShopWindow.BuyItemShopClick", kGameSceneName, "BottomBtn/MenuBtn3", {}, {},
     [] { return BoundOperationsTest::ShopTab() == 0; }},
    {"ShopWindow.BattlePassClick", kGameSceneName, "Window6/PassShopBtn", {},
     [](auto&) { BoundOperationsTest::Show("Window6"); }, [] { return BoundOperationsTest::ShopTab() == 1; }},
    {"ShopWindow.GemItemShopClick", kGameSceneName, "TopUI/GemText", {}, {},
     [] { return BoundOperationsTest::ShopTab() == 2; }},
    {"ShopWindow.OnClickTab", kGameSceneName, "Window3/ShopWindow/TapToggle/Tab2", {},
     [](auto& t) { t.Press("BottomBtn/MenuBtn3"); }, [] { return BoundOperationsTest::ShopTab() == 2; }},
    {"RandomBoxWindow.EquipItemOpen", kGameSceneName, "Window3/ShopWindow/WindowToggle/BoxPage/ShopProduct0", {},
     [](auto& t) {
       PDM::AddGem(50);
       t.Press("BottomBtn/MenuBtn3");
     },
     [] { return PDM::GetGem() == 0 && BoundOperationsTest::Shown("Window3/ShopWindow/ListWindow"); }},
    {"RandomBoxWindow.CloseBtn", kGameSceneName, "Window3/ShopWindow/ListWindow/CloseButton", {},
     [](auto& t) {
       PDM::AddGem(50);
       t.Press("BottomBtn/MenuBtn3");
       t.Press(kShopPages + "BoxPage/ShopProduct0");
       t.runtime.RunFor(3.0);  // the close button comes once the cards have been dealt
     },
     [] {
       tv::GameObject* cards = BoundOperationsTest::Find("Window3/ShopWindow/ListWindow/ListParTrans");
       return cards && cards->children().empty() && !BoundOperationsTest::Shown("Window3/ShopWindow/ListWindow");
     }},
    {"ReviewOpen.OnNoClick", kGameSceneName, "Window3/ReviewOpen/NoBtn", {},
     [](auto& t) {
       t.Press("BottomBtn/MenuBtn3");
       t.Press("Window3/ShopWindow/ReviewBtn");
     },
     [] { return !BoundOperationsTest::Shown("Window3/ReviewOpen"); }},
    {"ReviewOpen.OnYesClick", kGameSceneName, "Window3/ReviewOpen/YesBtn", {},
     [](auto& t) {
       t.Press("BottomBtn/MenuBtn3");
       t.Press("Window3/ShopWindow/ReviewBtn");
     },
     [] {
       const std::vector<std::string> opened = tv::Device::OpenedUrls();
       return !BoundOperationsTest::Shown("Window3/ReviewOpen") && !opened.empty() &&
              opened.back().ends_with("/store/apps/details?id=com.Quillmere.Dunmarrow");
     }},
    {"RelicsWindow.OnClickTab", kGameSceneName, "Window7/RelicsWindow/Tab1", {},
     [](auto&) { BoundOperationsTest::Show("Window7"); },
     [] { return BoundOperationsTest::Shown("Window7/RelicsWindow/RelicsB"); }},
    {"RelicsWindow.RelicsOpen", kGameSceneName, "Window7/RelicsWindow/GemBuyBtn", {},
     [](auto&) {
       PDM::AddGem(100000);
       BoundOperationsTest::Show("Window7");
     },
     [] { return PDM::GetGem() < 100000; }},
    {"RewardAdManager.OnAdsBuffClick", kGameSceneName, "AdsBuffUI/BuffAdBtn1", {}, [](auto&) { PDM::SetBuff(1, 0); },
     [] { return PDM::GetBuff(1) == 1800; }, tv::services::LocalRewardedAds::kVideoSeconds + 0.5},
    {"GameMSWindow.OnClick", kGameSceneName, "Window3/ShopWindow/WindowToggle/GemPage/GameMSWindow/GameMShopProd0/BuyBtn", {},
     [](auto& t) {
       PDM::AddGem(500);
       t.Press("TopUI/GemText");
     },
     [] { return PDM::GetGem() == 0; }},
    {"NameWindow.OnOpenClick", kGameSceneName, "UserNameWindow/RegisterBtn", {},
     [](auto&) { BoundOperationsTest::Show("UserNameWindow"); },
     [] { return BoundOperationsTest::Shown("UserNameWindow/CompObj"); }},
    {"NameWindow.OnClick", kGameSceneName, "UserNameWindow/CompObj/YesBtn", {},
     [](auto& t) {
       BoundOperationsTest::Show("UserNameWindow");
       tv::Input::Type(*BoundOperationsTest::Find("UserNameWindow/nameinput")->GetComponent<tv::InputField>(), "Ann");
       t.Press("UserNameWindow/RegisterBtn");
     },
     [] { return PDM::GetUserName() == "Ann"; }},
    {"BottomBtn.OnClick", kGameSceneName, "BottomBtn/FoldBtn", {}, {},
     [] { return BoundOperationsTest::Shown("BottomBtn/SettingsBtn"); }},
    {"SceneLoader.Quit", kGameSceneName, "QuitWindow/YesBtn", {},
     [](auto&) {
       tv::Device::ClearQuitRequest();
       BoundOperationsTest::Show("QuitWindow");
     },
     [] {
       const bool asked = tv::Device::QuitRequested();
       tv::Device::ClearQuitRequest();
       return asked;
     }},
    {"GoogleLogin.LogOut", kGameSceneName, "OptionWindow/LogOutBtn", {},
     [](auto& t) {
       t.SignInAs("ann@example.com");
       tv::services::SignIn().Authenticate(nullptr);
       BoundOperationsTest::Show("OptionWindow");
     },
     [] { return !tv::services::SignIn().IsAuthenticated(); }},
    {"DemonWindow.OnStartClick", kGameSceneName, "Window5/DemonWindow/DemonStartBtn", {},
     [](auto&) {
       PDM::AddDevilTicketCount(1);
       BoundOperationsTest::Show("Window5/DemonWindow");
     },
     [] { return ObjectSpawner::current && ObjectSpawner::current->GetStageMode() == STAGETYPE::DEMON; }},
    {"BattlePassWindow.OnClick", kGameSceneName, "Window6/BattlePassWindow/Tab2", {},
     [](auto&) { BoundOperationsTest::Show("Window6"); },
     [] { return BoundOperationsTest::Shown("Window6/BattlePassWindow/BattlePassObj2"); }},
    {"GoogleLogin.AutoLogin", kLogoSceneName, "GoogleLoginLock/Reconnect", [](auto& t) { t.SignInAs(""); },
     [](auto& t) { t.SignInAs("ann@example.com"); }, [] { return tv::services::SignIn().IsAuthenticated(); }},
    {"SceneLoader.OnReconnectBtn", kLogoSceneName, "GoogleLoginLock/ReconnectGame/ReconnectBtn", ProgressWithoutSignIn,
     {}, [] { return SceneLoader::current->Endreconnect && BoundOperationsTest::TextOf("Loading/MainText").empty(); }},
    {"LoadingImage.OnRestartClick", kLogoSceneName, "Loading/ReStartBtn", ProgressWithoutSignIn,
     [](auto& t) { t.Press("GoogleLoginLock/ReconnectGame/ReconnectBtn"); },
     [] { return !BoundOperationsTest::Shown("Loading") && SceneLoader::current && !SceneLoader::current->loadScene; }},
};

TEST_F(BoundOperationsTest, EveryOperationBoundToAControlIsBoundToOneAPlayerCanPress) {
  for (const Bound& row : kBound) {
    SCOPED_TRACE(row.operation);
    tv::Prefs().DeleteAll();
    tv::services::SignIn().SignOut();
    SecurityPrefs::SetInt("QuestId", 70);  // every menu entry and dungeon open
    // A player named already: from the nickname quest on, the name window lies over the menu
    // windows until it is answered. The name window's own rows show it themselves.
    if (!std::string_view(row.operation).starts_with("NameWindow.")) PDM::SetUserName("Tester");
    if (row.store) row.store(*this);
    Open(row.scene);
    runtime.Step();
    if (row.before) row.before(*this);
    runtime.Step();  // a player presses what has been shown a frame at least
    tv::GameObject* control = Find(row.control);
    ASSERT_NE(control, nullptr) << "no control at " << row.control;
    tv::Button* button = control->GetComponent<tv::Button>();
    ASSERT_NE(button, nullptr) << row.control << " is no button";
    ASSERT_TRUE(control->activeInHierarchy() && button->IsInteractable()) << row.control << " cannot be pressed";
    tv::Input::Click(*button);
    runtime.Step();
    if (row.takes > 0.0) runtime.RunFor(row.takes);
    if (row.done) EXPECT_TRUE(row.done()) << row.control << " did not run " << row.operation;
  }
}

}  // namespace
