// The stage selection windows across a play: a cleared field dungeon moves its window on to the
// next one, a sweep pays the dungeon selected, and the demon hunt is fought on its own map.
#include <gtest/gtest.h>

#include "game/battle/DemonWindow.h"
#include "tests/game/battle/StageWindowsWorld.h"

namespace {

class StageWindowsFlowTest : public StageWindowsWorld {};

TEST_F(StageWindowsFlowTest, ClearingAFieldDungeonMovesTheWindowOnToTheNextOne) {
  Open(4, 2, 20, 6);
  ASSERT_EQ(Flow().CurrentSelectIndex, 2) << "the window opens on the next dungeon to clear";
  Flow().EnergyStartClick(0);
  ASSERT_EQ(Director().GetStageMode(), STAGETYPE::FLOW);
  for (int kill = 0; kill < 10; ++kill) Hud().AddKill();
  EXPECT_EQ(PlayDataManager::GetStageFlow(), 3);
  EXPECT_EQ(Flow().CurrentSelectIndex, 3);
  EXPECT_FALSE(On(Flow().Buybtnlist[1])) << "dungeon 3 is not cleared yet: no sweep";
  // The dungeon just cleared can now be swept.
  Flow().StageClick(2);
  EXPECT_TRUE(On(Flow().Buybtnlist[1]));
}

TEST_F(StageWindowsFlowTest, ASweepPaysTheSelectedDungeonsReward) {
  struct Case {
    int dungeon;
    int button;
    double gold;  // and as much clover
  };
  // Dungeon s pays 1000 x (s + 1) gold and clover; the five-fold sweep five times that.
  for (const Case c : {Case{3, 1, 4000.0}, Case{1, 2, 10000.0}, Case{4, 1, 5000.0}}) {
    SCOPED_TRACE(c.dungeon);
    if (!menu) Open(4, 5, 100, 20);
    Flow().StageClick(c.dungeon);
    const double gold = PlayDataManager::GetGold(), clover = PlayDataManager::GetClover();
    Flow().EnergyStartClick(c.button);
    EXPECT_DOUBLE_EQ(PlayDataManager::GetGold() - gold, c.gold);
    EXPECT_DOUBLE_EQ(PlayDataManager::GetClover() - clover, c.gold);
    EXPECT_EQ(PlayDataManager::GetStageFlow(), 5) << "a sweep leaves the progress";
  }
}

TEST_F(StageWindowsFlowTest, TheDemonHuntIsFoughtOnMap199) {
  Open(4, 0, 20, 0);
  ASSERT_TRUE(PlayDataManager::AddDevilTicketCount(1 - PlayDataManager::GetDevilTicketCount()));
  tv::GameObject* window = Window("DemonWindow");
  window->SetActive(true);
  window->GetComponent<DemonWindow>()->OnStartClick();
  ASSERT_EQ(Director().GetStageMode(), STAGETYPE::DEMON);
  RunSeconds(2.0);  // the map changes behind its cover
  ASSERT_TRUE(maps->Mapobj);
  EXPECT_EQ(maps->Mapobj->name, "199") << "made from \"Map/199\"";
}

TEST_F(StageWindowsFlowTest, AMiddlePageShowsBothArrows) {
  Open(4, 0, 20, 0);
  ASSERT_EQ(Flow().StageList.size(), 3u);
  Flow().StageMove(true);
  EXPECT_EQ(Flow().CurrentStageIndex, 1);
  EXPECT_TRUE(Flow().ArrowBtn[0]->activeSelf()) << "a next page exists";
  EXPECT_TRUE(Flow().ArrowBtn[1]->activeSelf());
}

TEST_F(StageWindowsFlowTest, ReopeningTheWindowRefreshesTheSelectedDungeonsButtons) {
  Open(4, 5, 20, 0);
  Flow().StageClick(3);
  ASSERT_FALSE(On(Flow().Buybtnlist[1])) << "no dungeon pass";
  menu->SetActive(false);
  ASSERT_TRUE(PlayDataManager::AddSkipTicketCount(1));
  menu->SetActive(true);
  EXPECT_EQ(Flow().CurrentSelectIndex, 3);
  EXPECT_TRUE(On(Flow().Buybtnlist[1])) << "the pass bought meanwhile shows";
}

}  // namespace
