// The online windows of "1.Game" as its builder makes them: the chat window, the three ranking
// lists in the lobby's ranking window, the daily rank-reward window among the stage windows, and
// the nickname window, which a player at quest 18 without a name answers with the controls.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/net/ChattingManager.h"
#include "game/net/NameWindow.h"
#include "game/net/RankDayRewardWin.h"
#include "game/net/RankServerMain.h"
#include "game/net/RankingManager.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/BottomBtn.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/device/Device.h"
#include "platform/prefs/PrefStore.h"

namespace {

constexpr int kNicknameQuest = 18;

class GameSceneOnlineTest : public ::testing::Test {
 protected:
  GameSceneOnlineTest() {
    tv::Prefs().DeleteAll();
    tv::Device::SetSystemLanguage(tv::SystemLanguage::English);
    RegisterGameScenes();
  }
  ~GameSceneOnlineTest() override { tv::Device::ClearSystemLanguageOverride(); }

  void OpenGameScene() {
    tv::SceneManager::LoadScene(kGameSceneName);
    runtime.Step();
    for (tv::Component* c : tv::AllComponents())
      if (c->gameObject().name == "Canvas" && !c->gameObject().parent()) canvas = &c->gameObject();
    ASSERT_NE(canvas, nullptr);
  }
  template <class T>
  T* At(const std::string& path) {
    tv::GameObject* object = canvas->Find(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  tv::Runtime runtime;
  tv::GameObject* canvas = nullptr;
};

TEST_F(GameSceneOnlineTest, TheSceneHoldsTheChatTheRankingListsTheDailyRewardAndTheNameWindow) {
  OpenGameScene();
  ASSERT_TRUE(ChattingManager::current);
  EXPECT_EQ(At<ChattingManager>("ChattingManager"), ChattingManager::current.Get());
  EXPECT_TRUE(ChattingManager::current->SendText);

  // The lobby's ranking window routes each list reply to its own page.
  auto* router = At<RankServerMain>("Window9");
  ASSERT_NE(router, nullptr);
  ASSERT_EQ(router->Rankobj.size(), 3u);
  for (int type = 0; type < 3; ++type) {
    const RankingManager* list = router->Rankobj[static_cast<size_t>(type)].Get();
    ASSERT_NE(list, nullptr) << type;
    EXPECT_EQ(list->servertype, type);
    EXPECT_EQ(list->rankArray.size(), 20u);
    EXPECT_EQ(&list->gameObject(), canvas->Find("Window9/RankingList" + std::to_string(type)));
  }

  EXPECT_NE(At<RankDayRewardWin>("StageEventUI/RankDayRewardWin"), nullptr);

  auto* names = At<NameWindow>("UserNameWindow");
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names->nameinput.Get(), At<tv::InputField>("UserNameWindow/nameinput"));
  EXPECT_EQ(names->CompObj.Get(), canvas->Find("UserNameWindow/CompObj"));
  EXPECT_EQ(names->CompMsg.Get(), At<tv::Text>("UserNameWindow/CompObj/CompMsg"));
}

TEST_F(GameSceneOnlineTest, APlayerAtTheNicknameQuestRegistersANameWithTheWindowsControls) {
  SecurityPrefs::SetInt("QuestId", kNicknameQuest);
  OpenGameScene();
  tv::GameObject* window = canvas->Find("UserNameWindow");
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->activeSelf()) << "no name yet: the window asks for one";

  auto* input = At<tv::InputField>("UserNameWindow/nameinput");
  ASSERT_TRUE(input && input->IsInteractable());
  tv::Input::Type(*input, "<size=60>Ann");
  tv::Input::Click(*At<tv::Button>("UserNameWindow/RegisterBtn"));
  runtime.Step();
  tv::GameObject* panel = canvas->Find("UserNameWindow/CompObj");
  ASSERT_TRUE(panel->activeSelf());
  // The question shows the name as typed: its markup is text.
  const tv::Text* question = At<tv::Text>("UserNameWindow/CompObj/CompMsg");
  EXPECT_EQ(question->PlainText().substr(0, 14), "[<size=60>Ann]");

  // "No" leaves the name unset; "Yes" stores it and the window goes.
  tv::Input::Click(*At<tv::Button>("UserNameWindow/CompObj/NoBtn"));
  runtime.Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(PlayDataManager::GetUserName(), "?");
  tv::Input::Click(*At<tv::Button>("UserNameWindow/RegisterBtn"));
  tv::Input::Click(*At<tv::Button>("UserNameWindow/CompObj/YesBtn"));
  runtime.Step();
  EXPECT_EQ(PlayDataManager::GetUserName(), "<size=60>Ann");
  EXPECT_FALSE(window->activeSelf());

  // With a name the bottom menu no longer asks.
  BottomBtn::current->CalcLevel();
  runtime.Step();
  EXPECT_EQ(canvas->Find("UserNameWindow"), nullptr);
}

}  // namespace
