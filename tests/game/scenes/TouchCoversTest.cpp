// What the battle scene's locks and windows keep a press from: a tab under its quest lock, the
// ranking lists under their lock while the ranking client is down, a control behind an open
// window. Everything is pressed as a player's thumb would press it, through tv::Input.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Input.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "tests/game/scenes/SceneFixture.h"

namespace {

class TouchCoversTest : public scenetest::SceneFixture {
 protected:
  // At `quest`, with a nickname (from the nickname quest on, the name window lies over the menu
  // windows until it is answered).
  void OpenGame(int quest) {
    tv::Prefs().DeleteAll();
    SecurityPrefs::SetInt("QuestId", quest);
    SecurityPrefs::SetString("UserID", "Tester");
    Open(kGameSceneName);
    ASSERT_NE(Find("Window5"), nullptr) << "the game scene is built";
  }
  static bool InReach(const std::string& path) { return tv::Input::PressLands(*Find(path)); }
};

TEST_F(TouchCoversTest, ATabUnderItsQuestLockOpensNothingUntilTheLockGoes) {
  struct Case {
    const char* tab;
    const char* window;
    int quest;
    bool opens;
  };
  const Case cases[] = {
      {"SoulTabBtn", "SoulTowerWindow", 37, false}, {"SoulTabBtn", "SoulTowerWindow", 38, true},
      {"DemonTabBtn", "DemonWindow", 67, false},    {"DemonTabBtn", "DemonWindow", 68, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tab) + " at quest " + std::to_string(c.quest));
    OpenGame(c.quest);
    Press("StageHUD/BtnHide/DungeonMenuBtn");
    ASSERT_TRUE(Shown("Window5/StageFlowWindow")) << "the menu opens on the field dungeons";
    EXPECT_EQ(InReach(std::string("Window5/") + c.tab), c.opens);
    Press(std::string("Window5/") + c.tab);
    EXPECT_EQ(Shown(std::string("Window5/") + c.window), c.opens);
    EXPECT_EQ(Shown("Window5/StageFlowWindow"), !c.opens) << "a locked tab leaves the shown window as it was";
  }
}

TEST_F(TouchCoversTest, TheRankingListsCannotBeSwitchedUnderTheLockWhileTheRankingClientIsDown) {
  OpenGame(20);
  Find("Window9")->SetActive(true);
  runtime.Step();
  ASSERT_TRUE(Shown("Window9/ConnectLock")) << "no ranking server here";
  ASSERT_TRUE(Shown("Window9/RankingList0"));
  Press("Window9/RankingTab1");
  EXPECT_TRUE(Shown("Window9/RankingList0"));
  EXPECT_FALSE(Shown("Window9/RankingList1"));
  EXPECT_TRUE(InReach("Window9/CloseBtn")) << "the window can still be closed";
  // The lock's own button lies on it and can be pressed once it shows.
  runtime.RunFor(10.1);
  ASSERT_TRUE(Shown("Window9/ConnectLock/ReConnectBtn"));
  EXPECT_TRUE(InReach("Window9/ConnectLock/ReConnectBtn"));
  // With the lock gone (as when the client is back), the tabs work.
  Find("Window9/ConnectLock")->SetActive(false);
  Press("Window9/RankingTab1");
  EXPECT_TRUE(Shown("Window9/RankingList1"));
  EXPECT_FALSE(Shown("Window9/RankingList0"));
}

TEST_F(TouchCoversTest, AControlBehindAnOpenWindowCannotBePressedThroughIt) {
  OpenGame(20);
  // The chapter window opens over the stage's HUD, whose dungeon button lies behind it.
  Press("StageHUD/BtnHide/StageMenuBtn");
  ASSERT_TRUE(Shown("StageWindow"));
  EXPECT_FALSE(InReach("StageHUD/BtnHide/DungeonMenuBtn"));
  Press("StageHUD/BtnHide/DungeonMenuBtn");
  EXPECT_FALSE(Shown("Window5"));
  Press("StageWindow/CloseBtn");
  ASSERT_FALSE(Shown("StageWindow"));
  Press("StageHUD/BtnHide/DungeonMenuBtn");
  EXPECT_TRUE(Shown("Window5"));

  // Two menu windows open: the one drawn beneath (made earlier) cannot be used through the other.
  Press("BottomBtn/MenuBtn0");
  ASSERT_TRUE(Shown("Window0"));
  EXPECT_FALSE(InReach("Window0/CloseBtn")) << "the growth window lies under the dungeon menu";
  EXPECT_TRUE(InReach("Window5/CloseBtn"));
}

}  // namespace
