// The stage result windows over a battle stage: what each stage kind's result grants and lists,
// the close countdown and its toasts, the soul tower's roulette, and the demon hunt's score.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/battle/DemonWindow.h"
#include "game/meta/Roulette.h"
#include "game/scenes/MetaWindows.h"
#include "game/scenes/StageSelectLayer.h"
#include "game/scenes/ShellLayer.h"
#include "game/scenes/ShellTemplates.h"
#include "game/shell/SystemMsgMgr.h"
#include "game/shell/ClearRewardSlot.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

// Result windows over a running stage. A test calls Open first, then starts a result through
// ResultOpen or FlowResult, which grants the rewards and fills the slots at once, while the toasts
// wait in RewardMsgList until the window closes by its bar or by CloseClick.
class ResultWindowTest : public BattleWorld {
 protected:
  void Open(int stageLevel) {
    RegisterShellTemplates();
    Start(stageLevel);
    FreezeHero();
    shell_layer::BuildToasts(canvas);
  }
  // Toast rows on screen.
  static int ShownToasts() {
    // Counts active rows, so toasts still waiting for the close are left out, as are destroyed
    // rows that the parent still lists.
    int shown = 0;
    for (tv::GameObject* row : SystemMsgMgr::current->MsgPar->children())
      if (row->activeSelf() && !row->IsDestroyed()) ++shown;
    return shown;
  }
  // The texts in the order the slots were added; slots already destroyed by a clear are skipped,
  // so the texts of an earlier result don't mix in.
  std::vector<std::string> SlotTexts() const {
    std::vector<std::string> texts;
    for (tv::GameObject* slot : results->ResultSlotItem->children())
      if (!slot->IsDestroyed()) texts.push_back(slot->GetComponent<ClearRewardSlot>()->PriceText->text);
    return texts;
  }
};

TEST_F(ResultWindowTest, NormalBossClearGrantsTheBossRewardAndTenExperience) {
  Open(12);
  const double gold = PlayDataManager::GetGold(), clover = PlayDataManager::GetClover();
  const int exp = PlayDataManager::GetExp();
  const double expectGold = data->CoinReward(3), expectClover = data->CloverReward(3);
  results->ResultOpen(STAGETYPE::NORMAL);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetGold() - gold, expectGold);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetClover() - clover, expectClover);
  EXPECT_EQ(PlayDataManager::GetExp() - exp, 10);
  EXPECT_EQ(SlotTexts(), (std::vector<std::string>{"x" + data->fDoubleToStringNumber(expectGold),
                                                   "x" + data->fDoubleToStringNumber(expectClover)}));
  EXPECT_EQ(ShownToasts(), 0) << "the reward toasts wait for the close";
  Step();
  EXPECT_TRUE(Shown(results->WindowObject));
  // Together with the step above this ends just short of 4 s, and the 0.4 s below brings it to
  // about 4.2, so the close is pinned between the two.
  RunSeconds(3.8);
  EXPECT_TRUE(Shown(results->WindowObject));
  RunSeconds(0.4);
  EXPECT_FALSE(Shown(results->WindowObject)) << "the bar closes the window after about 4 s";
  // One toast for each slot, gold and clover; the ten experience points get neither.
  EXPECT_EQ(ShownToasts(), 2);
  EXPECT_TRUE(results->RewardMsgList.empty());
}

TEST_F(ResultWindowTest, FieldDungeonClearGrantsItsTableAndAdvancesProgress) {
  Open(7);
  Director().StageStart(STAGETYPE::FLOW, 5);
  // Clearing 0 to 4 in turn brings the progress up to level 5, the one being played, so that its
  // result can move it on to 6.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PlayDataManager::AddStageFlow(i));
  const double gold = PlayDataManager::GetGold(), stones = PlayDataManager::GetRevamp();
  results->ResultOpen(STAGETYPE::FLOW);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetGold() - gold, 6000.0);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetRevamp() - stones, 200.0);
  EXPECT_EQ(SlotTexts(), (std::vector<std::string>{"x6000", "x6000", "x200"}));
  EXPECT_EQ(PlayDataManager::GetStageFlow(), 6);
}

TEST_F(ResultWindowTest, FiveFoldSweepsNeverCompoundTheirAmounts) {
  Open(7);
  const double gold = PlayDataManager::GetGold(), stones = PlayDataManager::GetRevamp();
  results->FlowResult(5, true);
  results->ClearResult();
  results->FlowResult(5, true);
  // One sweep gives 6000 x 5 = 30000 gold and 200 x 5 = 1000 stones, so two give 60000 and 2000.
  // Were the second to multiply amounts already multiplied, it would add 150000 gold by itself.
  EXPECT_DOUBLE_EQ(PlayDataManager::GetGold() - gold, 60000.0);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetRevamp() - stones, 2000.0);
  Step();
  // The slots list the last sweep alone, 30000 written as 3000a, and not the sum of both.
  EXPECT_EQ(SlotTexts(), (std::vector<std::string>{"x3000a", "x3000a", "x1000"}));
}

TEST_F(ResultWindowTest, ANewResultRestartsTheCountdownAndACloseStopsIt) {
  Open(7);
  results->FlowResult(0, false);
  RunSeconds(3.0);
  results->FlowResult(1, false);  // a second sweep while the first bar runs
  RunSeconds(3.0);
  // Six seconds after the first result but three into the second: a countdown left over from the
  // first would have closed the window at four.
  EXPECT_TRUE(Shown(results->WindowObject)) << "the first bar does not close the second result";
  RunSeconds(1.2);
  EXPECT_FALSE(Shown(results->WindowObject));
  EXPECT_EQ(ShownToasts(), 6) << "both results' toasts appear, once each";

  RunSeconds(5.0);  // the toasts go
  results->FlowResult(2, false);
  RunSeconds(1.0);
  results->CloseClick();
  EXPECT_FALSE(Shown(results->WindowObject));
  EXPECT_EQ(ShownToasts(), 3);
  RunSeconds(1.0);
  results->FlowResult(3, false);
  // This ends five seconds after the third result opened. Its bar, if the pressed close had left
  // it running, would have shut the window two seconds into the fourth.
  RunSeconds(3.0);
  EXPECT_TRUE(Shown(results->WindowObject)) << "the pressed close stopped its bar";
}

TEST_F(ResultWindowTest, AToastDestroyedBeforeTheCloseIsSkipped) {
  Open(7);
  results->FlowResult(0, false);
  ASSERT_EQ(results->RewardMsgList.size(), 3u);
  // The list holds handles, so the destroyed toast leaves an empty entry that the close has to
  // step over; the other two still appear.
  tv::Destroy(results->RewardMsgList[0].Get());
  Step();
  results->CloseClick();
  EXPECT_EQ(ShownToasts(), 2);
}

TEST_F(ResultWindowTest, SoulTowerClearOpensTheRouletteForTheLevelBeaten) {
  Open(9);
  Roulette* roulette = meta_layer::BuildRoulette(canvas);
  // The result opens the roulette through this handle, so it is set before ResultOpen.
  results->rouletteWindow = roulette->handle<Roulette>();
  Hud().BossDungenSpawn(STAGETYPE::SOUL, 40);
  tv::SeededRandom first{99};
  // A fixed seed from here on makes the wheel repeatable. The comparison below holds if the result
  // passes level 40 to the roulette and draws nothing before the wheel does.
  tv::Random::SetSource(&first);
  results->ResultOpen(STAGETYPE::SOUL);
  EXPECT_EQ(PlayDataManager::GetSoulDunKill(), 1);
  EXPECT_TRUE(roulette->gameObject().activeSelf());
  EXPECT_TRUE(roulette->SpinBtn->IsInteractable());
  EXPECT_FALSE(Shown(results->WindowObject)) << "the roulette shows instead of the result";
  EXPECT_EQ(ResultSlots(), 0u);
  // A copy, because OpenReward fills the same RewardList again.
  const std::vector<RouletteData> wheel = roulette->RewardList;

  // The same draws for level 40 give the same wheel.
  tv::SeededRandom again{99};
  tv::Random::SetSource(&again);
  roulette->OpenReward(40);
  ASSERT_EQ(roulette->RewardList.size(), wheel.size());
  for (size_t i = 0; i < wheel.size(); ++i) {
    EXPECT_EQ(roulette->RewardList[i].type, wheel[i].type);
    EXPECT_EQ(roulette->RewardList[i].data, wheel[i].data);
  }
  // The source is set by address, and both local generators end with this body, so the fixture's
  // own is put back.
  tv::Random::SetSource(&seeded);
}

// The hunt nearly always ends with the hero's death: the hits landed since the score panel's
// last refresh still count towards the score, its red gems and the best score.
TEST_F(ResultWindowTest, AHuntEndedByTheHerosDeathScoresEveryHit) {
  Open(7);
  DemonResultWindow* window = stage_select::BuildDemonResultWindow(canvas);
  ASSERT_NE(window, nullptr);
  Director().StageStart(STAGETYPE::DEMON, 1);
  Hud().BossDemonSpawn();
  ASSERT_EQ(Director().SpawnObjectList.size(), 1u);
  tv::GameObject* demon = Director().SpawnObjectList[0].Get();
  // The demon stands idle, so the hero lives until the test strikes him and the score comes from
  // the test's hits alone.
  demon->GetComponent<EnemyAI>()->SetEnabled(false);
  Step();
  Health(demon).OnDamage(1000.0);
  RunSeconds(0.5);
  ASSERT_DOUBLE_EQ(PlayDataManager::GetCurretScore(), 1000.0) << "the panel's refresh took the first hit";
  // This hit and the hero's death follow each other with no frame between, so the panel can't
  // refresh; the end of the hunt must collect the 234 itself to reach 1234.
  Health(demon).OnDamage(234.0);
  HeroHealth().OnDamage(HeroHealth().GetMaxHp() * 2.0);
  ASSERT_TRUE(window->gameObject().activeSelf());
  EXPECT_DOUBLE_EQ(PlayDataManager::GetCurretScore(), 1234.0);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetBestScore(), 1234.0);
  // Long enough for the numbers to finish counting up and for the new best to appear after them.
  RunSeconds(3.0);
  EXPECT_EQ(window->CurrentScore->text, data->fDoubleToStringNumber(1234.0));
  EXPECT_EQ(window->HighScoreText->text, data->fDoubleToStringNumber(1234.0));
}

// The hunt's 360 s clock ends with the hero: a result left open long past the limit keeps the
// cleared demon map, with no normal stage restarted behind it and no kills counted for the quest.
TEST_F(ResultWindowTest, AHuntResultLeftOpenPastTheLimitKeepsTheStageStill) {
  Open(7);
  ASSERT_NE(stage_select::BuildDemonResultWindow(canvas), nullptr);
  Director().StageStart(STAGETYPE::DEMON, 1);
  Hud().BossDemonSpawn();
  // The demon's own attacks end the hunt here. The loop stops at the death and gives up after 30
  // s, so a demon that never kills fails the assertion below instead of hanging the test.
  for (int second = 0; second < 30 && !HeroHealth().m_Die; ++second) RunSeconds(1.0);
  ASSERT_TRUE(HeroHealth().m_Die) << "the demon strikes the hero down";
  // Taken after the death, so a kill counted later, while the result stays open, shows as a
  // difference.
  const int questKills = Hud().GetQuestKillCount();
  ASSERT_TRUE(Shown(StageEventUI::current->DemonResultWindow));
  EXPECT_FALSE(Shown(Hud().BossTimerObj));
  // Longer than the whole 360 s limit, so a clock still running would have run out whenever it
  // began.
  RunSeconds(410.0);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::DEMON) << "no stage restarted";
  EXPECT_EQ(Director().LiveMonsterCount(), 0);
  EXPECT_EQ(Hud().GetQuestKillCount(), questKills);
  EXPECT_EQ(Hud().MonsterKillCount, 0);
  EXPECT_TRUE(Shown(StageEventUI::current->DemonResultWindow));
  EXPECT_TRUE(Hero().IsStopped());
}

// A score with the best stored before it, and the red gems the window must grant for it.
struct DemonCase {
  double score, oldBest, redGems;
};
// WithParamInterface adds just the parameter to the fixture; TestWithParam would bring in a second
// testing::Test base.
class DemonResult : public ResultWindowTest, public testing::WithParamInterface<DemonCase> {};

TEST_P(DemonResult, TurnsTheScoreIntoRedGemsAndKeepsTheBest) {
  const DemonCase& c = GetParam();
  Open(7);
  // Both scores are stored before the window is activated, since activation is what reads them,
  // grants the gems and saves the best.
  PlayDataManager::SetBestScore(c.oldBest);
  PlayDataManager::SetCurrentScore(c.score);
  const double redGems = PlayDataManager::GetRedGem();
  DemonResultWindow* window = stage_select::BuildDemonResultWindow(canvas);
  ASSERT_NE(window, nullptr);
  tv::GameObject* windowObject = StageEventUI::current->DemonResultWindow.Get();
  ASSERT_EQ(&window->gameObject(), windowObject);
  windowObject->SetActive(true);
  if (c.score > 0.0) EXPECT_EQ(window->RedGemRewardText->text, "0") << "the count has only begun";
  EXPECT_EQ(window->HighScoreText->text, data->fDoubleToStringNumber(c.oldBest));
  // The grant and the stored best are complete on activation, while the texts still count up and
  // show the old best.
  EXPECT_DOUBLE_EQ(PlayDataManager::GetRedGem() - redGems, c.redGems);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetBestScore(), std::max(c.score, c.oldBest));
  RunSeconds(1.7);  // a hundred steps of one frame each
  EXPECT_EQ(window->CurrentScore->text, data->fDoubleToStringNumber(c.score));
  EXPECT_EQ(window->RedGemRewardText->text, data->fDoubleToStringNumber(c.redGems));
  EXPECT_EQ(window->HighScoreText->text, data->fDoubleToStringNumber(c.oldBest)) << "a new best shows a second later";
  RunSeconds(1.0);
  EXPECT_EQ(window->HighScoreText->text, data->fDoubleToStringNumber(std::max(c.score, c.oldBest)));

  // Shown again in the same scene life: no second grant.
  windowObject->SetActive(false);
  windowObject->SetActive(true);
  EXPECT_DOUBLE_EQ(PlayDataManager::GetRedGem() - redGems, c.redGems);
}

// The gems are 100 plus the score / 10000: 2500000 gives 100 + 250 = 350 and 5000 gives 100.5. The
// scores stand above, level with and below the old best, and a score of zero still earns the 100.
INSTANTIATE_TEST_SUITE_P(Scores, DemonResult,
                         testing::Values(DemonCase{0.0, 0.0, 100.0}, DemonCase{2500000.0, 100.0, 350.0},
                                         DemonCase{5000.0, 5000.0, 100.5},  // equal is not a new best
                                         DemonCase{40000.0, 90000.0, 104.0}));

}  // namespace
