// The arena duel: the entry window and its ticket, the reply that starts a duel, the versus
// intro, the verdict and result, and the opponent played from a snapshot or generated.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "game/battle/ArenaRules.h"
#include "game/battle/BattleVSUIWindow.h"
#include "game/battle/PVPResultWindow.h"
#include "game/battle/PVPStageWindow.h"
#include "game/battle/PlayerNetWork.h"
#include "tests/game/battle/BattleWorld.h"

namespace {

class ArenaTest : public BattleWorld {
 protected:
  // The entry window with its label and button, as the stage menu holds it.
  PVPStageWindow& EntryWindow() {
    tv::GameObject* menu = tv::GameObject::Create("ArenaMenu");
    tv::GameObject* window = tv::GameObject::Create("PVPStageWindow", menu);
    window->SetActive(false);
    auto* entry = window->AddComponent<PVPStageWindow>();
    entry->TicketText = tv::GameObject::Create("TicketText", window)->AddComponent<tv::Text>()->handle<tv::Text>();
    entry->StartButton = tv::GameObject::Create("StartButton", window)->AddComponent<tv::Button>()->handle<tv::Button>();
    window->SetActive(true);
    return *entry;
  }
  static PlayerNetWork* Opponent() {
    return StageEventUI::current ? StageEventUI::current->pvpPlayer.Get() : nullptr;
  }
  static BattleVSUIWindow& Versus() { return *StageEventUI::current->PVPStartWindow; }
  static PVPResultWindow& Result() {
    return *StageEventUI::current->PVPResultWindow->GetComponent<PVPResultWindow>();
  }
  static PVPINFO Record(const std::string& name, int ranking) {
    PVPINFO info;
    info.name = name;
    info.ranking = ranking;
    info.skid = {0, 1, 2, 3};
    info.sklv = {1, 1, 1, 1};
    return info;
  }
  // A duel at stage 40 against an opponent that can neither fall nor strike within the limit,
  // five seconds in.
  void StartEndlessDuel() {
    Start(40);
    PlayDataManager::AddPVPTicketCount(1);
    PVPINFO record = Record("Rival", 4);
    record.myHp = 1e15;
    record.TotalDamage = 0.0;
    record.skid.clear();
    record.sklv.clear();
    EntryWindow().PVPStart(&record);
    RunSeconds(5.0);
    ASSERT_EQ(Director().GetStageMode(), STAGETYPE::PVP);
  }
};

TEST_F(ArenaTest, TicketCountDecidesTheStartButtonAndLabel) {
  Start(1);
  for (int tickets : {0, 1}) {
    SCOPED_TRACE(tickets);
    // Tickets are added to the stored count, so the store is emptied to make the count equal the
    // case's number.
    tv::Prefs().DeleteAll();
    PlayDataManager::AddPVPTicketCount(tickets);
    PVPStageWindow& entry = EntryWindow();
    EXPECT_EQ(entry.StartButton->interactable, tickets > 0);
    EXPECT_EQ(entry.TicketText->color, tickets > 0 ? tv::Color::white() : tv::Color::red());
    // Destroying the menu takes the window with it, so the next case starts with a fresh one.
    tv::Destroy(entry.gameObject().parent());
    Step();
  }
}

TEST_F(ArenaTest, AReplySpendsTheTicketAndTwoRepliesNeverStartTwoDuels) {
  Start(1);
  FreezeHero();
  PlayDataManager::AddPVPTicketCount(1);
  PVPStageWindow& entry = EntryWindow();
  const PVPINFO record = Record("Rival", 4);
  entry.PVPStart(&record);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 0);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::PVP);
  EXPECT_FALSE(entry.gameObject().activeSelf());
  EXPECT_FALSE(entry.gameObject().parent()->activeSelf()) << "the entry window's parent hides with it";
  ASSERT_NE(Opponent(), nullptr);
  // Kept to show below that the second reply leaves this same opponent in place instead of making
  // a new one.
  const tv::Handle<PlayerNetWork> first = Opponent()->handle<PlayerNetWork>();

  PlayDataManager::AddPVPTicketCount(1);
  entry.PVPStart(&record);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 1) << "a reply while a duel runs spends nothing";
  EXPECT_EQ(Opponent(), first.Get());

  // The running duel has to end first, otherwise the next reply would be refused for that reason
  // and not for the missing ticket.
  StageEventUI::current->OpenPVPWindow(0);
  PlayDataManager::AddPVPTicketCount(-1);
  entry.PVPStart(&record);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 0) << "without a ticket no duel starts and the count stays at 0";
  EXPECT_FALSE(StageEventUI::current->PVPRunning());
}

TEST_F(ArenaTest, ASecondDuelInTheSameSceneLifeGetsItsOwnVerdict) {
  Start(1);
  FreezeHero();
  PlayDataManager::AddPVPTicketCount(2);
  PVPStageWindow& entry = EntryWindow();
  const PVPINFO record = Record("Rival", 4);
  entry.PVPStart(&record);
  // The argument picks the verdict: 1 is the hero's defeat, scored -9, and 0 the victory, scored
  // +30.
  StageEventUI::current->OpenPVPWindow(1);
  EXPECT_EQ(TextOf(Result().CurrentScore), "-9");
  EXPECT_EQ(TextOf(Result().TitleText), Msg(PVPResultWindow::kDefeatMsg));
  // Started straight from the first duel's result. The opposite verdict is used next, so texts
  // left over from the first duel cannot pass.
  entry.PVPStart(&record);
  EXPECT_TRUE(StageEventUI::current->PVPRunning());
  StageEventUI::current->OpenPVPWindow(0);
  EXPECT_EQ(TextOf(Result().CurrentScore), "+30");
  EXPECT_EQ(TextOf(Result().TitleText), Msg(PVPResultWindow::kVictoryMsg));
}

TEST_F(ArenaTest, VersusLineOfTheOwnHeroReadsRankingPlusOneAndTheNickname) {
  Start(1);
  struct Case {
    int ranking;
    const char* userName;  // nullptr: none stored
    const char* line;
  };
  // The case without a name has to come first, because a stored name stays for the cases after it.
  // A ranking of -1 reads 0, and a missing name reads "?".
  const Case cases[] = {{6, nullptr, "7.?"}, {-1, "Hero", "0.Hero"}, {0, "A b", "1.A b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlayDataManager::SetPVPRanking(c.ranking);
    if (c.userName) PlayDataManager::SetUserName(c.userName);
    Versus().OnStartWindow("?.Somebody", 2, nullptr);
    EXPECT_EQ(TextOf(Versus().PvpMeinfo), c.line);
    EXPECT_EQ(TextOf(Versus().PvpOtherinfo), "?.Somebody") << "the opponent's nameplate is shown unchanged";
  }
}

TEST_F(ArenaTest, VersusIntroHidesTheServerOpponentForThreeSecondsThenItCastsItsSkills) {
  Start(1);
  FreezeHero();
  PlayDataManager::AddPVPTicketCount(1);
  const PVPINFO record = Record("Rival", 0);
  EntryWindow().PVPStart(&record);
  PlayerNetWork* opponent = Opponent();
  ASSERT_NE(opponent, nullptr);
  EXPECT_EQ(TextOf(Versus().PvpOtherinfo), "1.Rival") << "ranking place 0 reads 1";
  EXPECT_EQ(TextOf(opponent->NameText), "1.Rival");
  EXPECT_TRUE(Versus().gameObject().activeSelf());
  EXPECT_FALSE(opponent->gameObject().activeSelf());
  // 2.9 and then 3.1 seconds enclose the three-second intro, so showing the opponent early or late
  // both fail.
  RunSeconds(2.9);
  EXPECT_FALSE(opponent->gameObject().activeSelf());
  RunSeconds(0.2);
  EXPECT_TRUE(opponent->gameObject().activeSelf());
  EXPECT_FALSE(Versus().gameObject().activeSelf());
  // Shown again, its skill routine runs: two seconds, then slot 0 fires.
  RunSeconds(2.5);
  // AutoSkillSlot() gives the slot whose turn is next, so 1 together with a cooldown on slot 0
  // means that exactly the first skill was cast. The opponent has been visible for about 2.6
  // seconds by now.
  EXPECT_EQ(opponent->AutoSkillSlot(), 1) << "slot 0's skill started after the intro";
  EXPECT_GT(opponent->skillcoolTimeArray[0], 0.0f);
}

// The opponent shows what a hit did as a monster does: it dissolves in when shown, glows when
// hit and sinks while it dissolves away at its death.
TEST_F(ArenaTest, TheOpponentDissolvesInGlowsWhenHitAndSinksAtItsDeath) {
  Start(1);
  FreezeHero();
  PlayDataManager::AddPVPTicketCount(1);
  PVPINFO record = Record("Rival", 0);
  // Without damage the opponent cannot end the duel by felling the hero while its effects are
  // watched.
  record.TotalDamage = 0.0;
  EntryWindow().PVPStart(&record);
  ASSERT_NE(Opponent(), nullptr);
  tv::GameObject* body = &Opponent()->gameObject();
  auto* skin = body->GetComponent<tv::SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  RunSeconds(3.1);  // the versus intro shows it
  ASSERT_TRUE(body->activeSelf());
  // The effects are values written into the material. With a material of its own, the opponent's
  // glow and dissolve do not show on others that share the same one.
  ASSERT_TRUE(skin->HasOwnMaterial());
  EXPECT_GT(skin->sharedMaterial()->GetFloat("_DissolveValue"), 0.5f) << "dissolving in";
  // Lets the dissolve-in run on, so that the high value checked after the death comes from the
  // dissolve at the end.
  RunSeconds(1.0);
  HealthObject& health = Health(body);
  health.OnDamage(1.0);
  Step(3);
  EXPECT_GT(skin->sharedMaterial()->GetFloat("_Emission"), 0.5f) << "the hit glow";
  // Deals exactly the hit points that are left, which brings them to 0 and starts the death
  // effect.
  health.OnDamage(health.Hp);
  RunSeconds(1.5);
  // Asserted before the checks below, because `skin` and `body` are plain pointers that are of use
  // only while the object lives.
  ASSERT_FALSE(body->IsDestroyed());
  EXPECT_GT(skin->sharedMaterial()->GetFloat("_DissolveValue"), 0.5f) << "dissolving away";
  EXPECT_LT(body->transform().position().y, -0.1f) << "sinking";
}

// Names are other players' typing (and the own one is the player's): every label of the duel
// shows them as typed, so markup in a name can neither hide nor blow up any text.
TEST_F(ArenaTest, NamesWithMarkupShowAsTypedOnEveryLabelOfTheDuel) {
  Start(1);
  FreezeHero();
  const std::string rival = "<color=#00000000>Rival</color><size=400>X</size>&amp;";
  const std::string own = "<size=1>Me</size>";
  // Names and ranking are stored before the duel starts, because the versus line is put together
  // at that moment.
  PlayDataManager::SetUserName(own);
  PlayDataManager::SetPVPRanking(2);
  PlayDataManager::AddPVPTicketCount(1);
  const PVPINFO record = Record(rival, 4);
  EntryWindow().PVPStart(&record);
  ASSERT_NE(Opponent(), nullptr);
  // Nameplate and versus lines add one to the ranking, so 4 reads "5." and 2 reads "3.", while the
  // stage title shows the record's 4 as it is.
  const struct {
    const char* label;
    const tv::Text* text;
    std::string shown;
  } labels[] = {
      {"nameplate", Opponent()->NameText.Get(), "5." + rival},
      {"versus, opponent", Versus().PvpOtherinfo.Get(), "5." + rival},
      {"versus, own", Versus().PvpMeinfo.Get(), "3." + own},
      {"stage title", Hud().StageUIText.Get(), "4." + rival},
  };
  for (const auto& l : labels) {
    SCOPED_TRACE(l.label);
    ASSERT_NE(l.text, nullptr);
    EXPECT_EQ(l.text->PlainText(), l.shown);
    // Markup that took effect would split the text into runs of different colour or size, so a
    // single run in the label's colour shows that the tags stayed plain characters.
    const std::vector<tv::TextRun> runs = l.text->Runs();
    EXPECT_EQ(runs.size(), 1u) << "one run in the label's own colour and size";
    if (!runs.empty()) EXPECT_EQ(runs[0].color, l.text->color);
  }
  EXPECT_EQ(Opponent()->GetPlayerName(), "5." + rival) << "the nameplate itself stays plain text";
}

TEST_F(ArenaTest, AGeneratedOpponentIsNamedFromTheListAndTitlesTheStage) {
  Start(1);
  FreezeHero();
  PlayDataManager::AddPVPTicketCount(1);
  // Null asks for a generated opponent. It has no ranking, so its plate starts with "?." and the
  // name from the list follows.
  EntryWindow().PVPStart(nullptr);
  PlayerNetWork* opponent = Opponent();
  ASSERT_NE(opponent, nullptr);
  const std::string plate = opponent->GetPlayerName();
  ASSERT_GT(plate.size(), 2u);
  EXPECT_EQ(plate.substr(0, 2), "?.");
  EXPECT_EQ(TextOf(Versus().PvpOtherinfo), plate);
  EXPECT_EQ(TextOf(Hud().StageUIText), plate);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 0) << "a duel against no offered opponent spends its ticket too";
}

TEST_F(ArenaTest, ResultWindowTextsAndClearedStage) {
  Start(1);
  struct Case {
    bool win;
    int title;
    const char* score;
  };
  for (const Case& c : {Case{true, PVPResultWindow::kVictoryMsg, "+30"}, Case{false, PVPResultWindow::kDefeatMsg, "-9"}}) {
    SCOPED_TRACE(c.score);
    // The monster and the slowed time are set up only to be undone: Winlose() has to clear the
    // stage and bring the time scale back to 1 after a victory and a defeat alike.
    Monster(1, 1, {0.0f, 0.0f, 4.0f});
    tv::Time::SetTimeScale(0.2f);
    Result().Winlose(c.win);
    EXPECT_EQ(TextOf(Result().TitleText), Msg(c.title));
    EXPECT_EQ(TextOf(Result().CurrentScore), c.score);
    EXPECT_EQ(tv::Time::timeScale(), 1.0f);
    EXPECT_EQ(Director().LiveMonsterCount(), 0);
  }
}

// However a duel ends, the result may be read at leisure: no monster of the stage that follows
// finds a stopped hero, so no normal-stage death takes a level away.
enum class DuelEnd { TimeOut, HeroDeath };
// Runs the same test for both endings, with the way the duel ends as its parameter.
class DuelEndTest : public ArenaTest, public testing::WithParamInterface<DuelEnd> {};

TEST_P(DuelEndTest, AResultLeftOpenForTwoMinutesKeepsTheStageLevel) {
  StartEndlessDuel();
  if (GetParam() == DuelEnd::HeroDeath)
    HeroHealth().OnDamage(HeroHealth().GetMaxHp() * 2.0);
  else
    RunSeconds(30.0);  // the opponent keeps more hit points than the hero has
  EXPECT_EQ(TextOf(Result().TitleText), Msg(PVPResultWindow::kDefeatMsg));
  ASSERT_TRUE(Shown(StageEventUI::current->PVPResultWindow));
  EXPECT_TRUE(Hero().IsStopped());
  RunSeconds(120.0);
  EXPECT_EQ(PlayDataManager::GetStageLevel(), 40);
  EXPECT_FALSE(StageEventUI::current->GetDieWindowActive());
  EXPECT_EQ(Director().LiveMonsterCount(), 0);
  EXPECT_TRUE(Shown(StageEventUI::current->PVPResultWindow));
}

INSTANTIATE_TEST_SUITE_P(Verdicts, DuelEndTest, testing::Values(DuelEnd::TimeOut, DuelEnd::HeroDeath));

// The verdict of a lost duel stops its clock by itself: the limit passes with the arena left as
// it stands, with no stage restarted and no kills counted for the quest.
TEST_F(ArenaTest, TheClockStopsAtTheHerosDeath) {
  StartEndlessDuel();
  const int questKills = Hud().GetQuestKillCount();
  HeroHealth().OnDamage(HeroHealth().GetMaxHp() * 2.0);
  EXPECT_FALSE(Hud().TimerPlayer);
  EXPECT_FALSE(Shown(Hud().BossTimerObj));
  RunSeconds(40.0);
  EXPECT_EQ(Director().GetStageMode(), STAGETYPE::PVP);
  EXPECT_EQ(Hud().GetQuestKillCount(), questKills);
  EXPECT_EQ(TextOf(Hud().BossTimeText), "");
}

TEST(ArenaRecordTest, AFreshRecordHoldsTheDefaults) {
  // Other tests set only the fields they need and rely on these defaults for the rest. The name is
  // an optional, so a record without one differs from a record with an empty name.
  const PVPINFO info;
  EXPECT_EQ(info.skinIndex, 1);
  EXPECT_EQ(info.WeaponIndex, 1);
  EXPECT_EQ(info.shiedIndex, 1);
  EXPECT_EQ(info.TotalSpeed, 1.0f);
  EXPECT_EQ(info.myHp, 100.0);
  EXPECT_EQ(info.TotalDamage, 100.0);
  for (double chance : {info.nCri, info.sCri, info.pCri}) EXPECT_EQ(chance, 0.001);
  for (double factor : {info.ndam, info.sdam, info.pdam}) EXPECT_EQ(factor, 1.0);
  EXPECT_TRUE(info.skid.empty());
  EXPECT_TRUE(info.sklv.empty());
  EXPECT_FALSE(info.name.has_value());
  EXPECT_EQ(info.ranking, 0);
}

}  // namespace
