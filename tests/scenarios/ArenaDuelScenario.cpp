// Two players' devices, one after the other, against the game servers on real loopback sockets,
// each played by the runner's arena habit through the shown screen. The first finds nobody in the
// arena, fights an opponent made from its own hero and so leaves its snapshot on the ranking
// server; the second is handed that snapshot as its opponent, fights it to a verdict at the fixed
// step for one of its two tickets, and the ranking server records the outcome.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "app/ArenaHabit.h"
#include "app/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/battle/ArenaRules.h"
#include "game/battle/ObjectSpawner.h"
#include "game/battle/PVPResultWindow.h"
#include "game/battle/PlayerNetWork.h"
#include "game/battle/StageEventUI.h"
#include "game/net/RankServer.h"
#include "game/scenes/GameScenes.h"
#include "game/shell/BottomBtn.h"
#include "game/state/PlayDataManager.h"
#include "platform/device/Device.h"
#include "platform/net/Traffic.h"
#include "platform/prefs/PrefStore.h"
#include "platform/services/SignIn.h"
#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"
#include "tests/scenarios/LoopbackServersScenario.h"
#include "tests/scenarios/SignedInDevice.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using tv::server::RankingBoard;

// A duel: the versus intro, at most 30 s of fight, then the result window is read and left.
constexpr double kDuelSeconds = 60.0;
// The habit's first look at the arena comes after a minute of play, then about every minute.
constexpr double kUntilTheHabitPresses = 130.0;
constexpr std::size_t kSnapshotBytes = 3 + 4 + 8 * 8 + 4 + 4;
constexpr std::int64_t kStartRating = 1000;

class ArenaDuelScenario : public scenario::LoopbackServersScenario {
 protected:
  void SetUp() override {
    tv::Random::SetSource(&random);
    StartServers("arena");
  }
  void TearDown() override {
    LoopbackServersScenario::TearDown();
    tv::Random::SetSource(nullptr);
  }

  // A device signed in to its own account on an earlier run, with a nickname, in the battle
  // scene with its ranking client registered.
  std::int32_t StartDevice(const std::string& email, const std::string& nickname) {
    runtime.reset();
    tv::Prefs().CloseWithoutSave();
    EXPECT_TRUE(tv::Prefs().Open(folder / (nickname + ".db")));
    tv::Settings settings = tv::Settings::Defaults();
    const tv::server::GameServerPorts ports = servers.ports();
    settings.serverPorts = {ports.login, ports.data, ports.ranking, ports.chat};
    settings.signinEmail = email;
    settings.clockUrl = "https://127.0.0.1:1/";  // no web clock: nothing leaves this machine
    tv::SetCurrentSettings(settings);
    tv::services::SignIn().SignOut();
    const std::int32_t sn = servers.database().FindOrCreateAccount(email)->sn;
    scenario::SignedInDevice(sn);
    PlayDataManager::SetUserName(nickname);
    PlayDataManager::FirstAllDataSet();
    runtime = std::make_unique<tv::Runtime>();
    habit.emplace(habitRandom);
    thumb = [this](double now) { habit->Tick(now); };
    simulated = 0.0;
    tv::SceneManager::LoadScene(kBootSceneName);
    EXPECT_TRUE(StepUntil([] { return tv::SceneManager::ActiveSceneName() == kGameSceneName; }, 20.0));
    EXPECT_TRUE(StepUntil([] { return RankServer::current && RankServer::current->IsConnect; }, 20.0))
        << "the ranking client registers";
    return sn;
  }
  void AfterFrame() override {
    simulated += tv::Runtime::kDefaultStep;
    thumb(simulated);
  }

  static bool InDuel() {
    return ObjectSpawner::current && ObjectSpawner::current->GetStageMode() == STAGETYPE::PVP;
  }
  static PVPResultWindow* ShownResult() {
    tv::GameObject* window = StageEventUI::current ? StageEventUI::current->PVPResultWindow.Get() : nullptr;
    return window && window->activeInHierarchy() ? window->GetComponent<PVPResultWindow>() : nullptr;
  }
  static bool BackOnTheNormalStage() {
    return tv::SceneManager::ActiveSceneName() == kGameSceneName && ObjectSpawner::current &&
           ObjectSpawner::current->GetStageMode() == STAGETYPE::NORMAL && !ShownResult();
  }
  // The duel from the habit's press to the verdict: the opponent as it was set up, whether the
  // player won as the result says, and the hero's figures when the result was uploaded.
  struct Duel {
    std::string nameplate;
    std::optional<PVPINFO> opponent;
    double opponentHpLeft = 0.0;
    bool won = false;
    PVPINFO hero;
  };
  Duel FightToTheVerdict() {
    Duel duel;
    EXPECT_TRUE(StepUntil(InDuel, kUntilTheHabitPresses)) << "the habit enters the arena and presses start";
    const double start = simulated;
    if (PlayerNetWork* opponent = StageEventUI::current ? StageEventUI::current->pvpPlayer.Get() : nullptr) {
      duel.nameplate = opponent->GetPlayerName();
      duel.opponent = opponent->recvinfo;
    }
    EXPECT_TRUE(StepUntil(
        [&] {
          if (PlayerNetWork* opponent = StageEventUI::current ? StageEventUI::current->pvpPlayer.Get() : nullptr)
            duel.opponentHpLeft = opponent->GetCurrentHp();
          return ShownResult() != nullptr;
        },
        kDuelSeconds))
        << "the duel ends";
    // The versus intro's 3 s, then the fight until a death or the 30 s limit.
    EXPECT_GT(simulated - start, 3.0);
    EXPECT_LE(simulated - start, 3.0 + 30.0 + 1.0);
    if (duel.opponent) EXPECT_LT(duel.opponentHpLeft, duel.opponent->myHp) << "the hero fought the opponent";
    duel.hero = arena::OwnHeroSnapshot();
    PVPResultWindow* result = ShownResult();
    if (!result) return duel;
    const std::string title = result->TitleText->text;
    EXPECT_TRUE(title == "Victory" || title == "Defeat") << title;
    EXPECT_EQ(result->CurrentScore->text, title == "Victory" ? "+30" : "-9");
    duel.won = title == "Victory";
    return duel;
  }
  static std::int64_t RatingAfter(bool won) { return kStartRating + (won ? 20 : -10); }

  tv::SeededRandom random{20261226};
  std::mt19937_64 habitRandom{19};
  std::optional<tolvarin::ArenaHabit> habit;
  std::function<void(double)> thumb;  // what presses the screen after each frame
  double simulated = 0.0;
};

TEST_F(ArenaDuelScenario, TheSecondPlayerFightsTheFirstPlayersSnapshot) {
  tv::server::ServerDatabase& db = servers.database();

  // The first player wears the weapon of index 9; nobody has fought in the arena yet.
  const std::int32_t aria = StartDevice("aria@example.com", "Aria");
  ASSERT_TRUE(PlayDataManager::AddEquipItem(0, 9));
  PlayDataManager::current->SetEquipSlot(0, 9);
  PlayDataManager::AddPVPTicketCount(1);
  const Duel ariaDuel = FightToTheVerdict();
  EXPECT_EQ(ariaDuel.nameplate.rfind("?.", 0), 0u) << "a generated opponent: " << ariaDuel.nameplate;
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 0);
  ASSERT_TRUE(StepUntil([&] { return db.ArenaSnapshot(aria).has_value(); }, 2.0)) << "the snapshot is uploaded";
  ASSERT_EQ(db.ArenaSnapshot(aria)->size(), kSnapshotBytes);
  EXPECT_EQ((*db.ArenaSnapshot(aria))[1], 9) << "the weapon worn";
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, aria)->score, RatingAfter(ariaDuel.won));
  // The habit leaves the result; the scene reloads on the normal stage.
  EXPECT_TRUE(StepUntil(BackOnTheNormalStage, 20.0));

  // The second player, with two tickets, meets the first player's hero as it was uploaded.
  const std::int32_t bryn = StartDevice("bryn@example.com", "Bryn");
  ASSERT_NE(bryn, aria);
  PlayDataManager::AddPVPTicketCount(2);
  const Duel brynDuel = FightToTheVerdict();
  ASSERT_TRUE(brynDuel.opponent);
  const PVPINFO& met = *brynDuel.opponent;
  const PVPINFO& uploaded = ariaDuel.hero;
  EXPECT_EQ(met.name, "Aria");
  EXPECT_TRUE(brynDuel.nameplate.ends_with(".Aria")) << brynDuel.nameplate;
  EXPECT_EQ(met.skinIndex, uploaded.skinIndex);
  EXPECT_EQ(met.WeaponIndex, 9);
  EXPECT_EQ(met.shiedIndex, uploaded.shiedIndex);
  EXPECT_EQ(met.TotalSpeed, uploaded.TotalSpeed);
  EXPECT_EQ(met.myHp, uploaded.myHp);
  EXPECT_EQ(met.TotalDamage, uploaded.TotalDamage);
  EXPECT_EQ(met.nCri, uploaded.nCri);
  EXPECT_EQ(met.ndam, uploaded.ndam);
  EXPECT_EQ(met.skid, uploaded.skid);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 1) << "one ticket per duel";
  ASSERT_TRUE(StepUntil([&] { return db.RowOf(RankingBoard::Arena, bryn).has_value(); }, 2.0))
      << "the result reaches the ranking server";
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, bryn)->score, RatingAfter(brynDuel.won));
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, aria)->score, RatingAfter(ariaDuel.won)) << "the first player's row stays";
  EXPECT_FALSE(PlayDataManager::IsBanCheck());
}

// The whole runner's player, with its other habits taking turns, fights a duel for its ticket.
TEST_F(ArenaDuelScenario, TheRunnersPlayerSpendsItsTicketOnADuel) {
  const std::int32_t sn = StartDevice("cato@example.com", "Cato");
  tolvarin::Player player(7);
  thumb = [&player](double now) { player.Tick(now); };
  PlayDataManager::AddPVPTicketCount(1);
  const Duel duel = FightToTheVerdict();
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 0);
  ASSERT_TRUE(StepUntil([&] { return servers.database().RowOf(RankingBoard::Arena, sn).has_value(); }, 2.0));
  EXPECT_EQ(servers.database().RowOf(RankingBoard::Arena, sn)->score, RatingAfter(duel.won));
  EXPECT_TRUE(StepUntil(BackOnTheNormalStage, 20.0)) << "the player leaves the result";
}

// Holding no ticket, the arena habit buys duel tickets in the shop with its gems, then fights.
TEST_F(ArenaDuelScenario, WithoutATicketTheHabitBuysSomeWithItsGemsAndFights) {
  const std::int32_t sn = StartDevice("dara@example.com", "Dara");
  // Far enough along the quest chain for the shop's menu entry to show.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(PlayDataManager::AddQuest());
  ASSERT_TRUE(BottomBtn::current);
  BottomBtn::current->CalcLevel();
  ASSERT_TRUE(PlayDataManager::AddGem(250));
  ASSERT_EQ(PlayDataManager::GetPVPTicketCount(), 0);
  ASSERT_TRUE(StepUntil([] { return PlayDataManager::GetPVPTicketCount() > 0; }, kUntilTheHabitPresses))
      << "the habit buys tickets";
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 3);
  EXPECT_EQ(PlayDataManager::GetGem(), 50) << "the day's first buy costs 200 gems";
  const Duel duel = FightToTheVerdict();
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 2);
  ASSERT_TRUE(StepUntil([&] { return servers.database().RowOf(RankingBoard::Arena, sn).has_value(); }, 2.0));
  EXPECT_EQ(servers.database().RowOf(RankingBoard::Arena, sn)->score, RatingAfter(duel.won));
  // With 50 gems the next buy (400) is out of reach: the tickets it holds are spent, no more bought.
  EXPECT_TRUE(StepUntil([] { return PlayDataManager::GetPVPTicketCount() == 0; }, 3 * kUntilTheHabitPresses));
  StepUntil([] { return false; }, kUntilTheHabitPresses);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 0);
  EXPECT_EQ(PlayDataManager::GetGem(), 50);
}

}  // namespace
