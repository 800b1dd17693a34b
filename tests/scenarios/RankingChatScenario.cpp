// Two players on one set of game servers over real loopback sockets, one after the other on
// this device: each registers with the ranking server and uploads results, the second sees both
// in the stage ranking, meets the first's arena snapshot as its opponent, takes the daily rank
// reward, and receives the first's chat line with the first's rank tag.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/core/Time.h"
#include "game/battle/PVPStageWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/net/ChatServer.h"
#include "game/net/ChattingManager.h"
#include "game/net/RankDayRewardWin.h"
#include "game/net/RankServer.h"
#include "game/net/RankServerMain.h"
#include "game/scenes/NetLayer.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/net/Traffic.h"
#include "platform/settings/Settings.h"
#include "server/online/GameServers.h"
#include "tests/game/meta/RewardTestWorld.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Profile {
  const char* email;
  const char* nickname;
  int maxStage;
  double bestBoss;
  int skin;
};

class RankingChatScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tv-rankchat-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ASSERT_TRUE(servers.Start(folder_, {}));
    tv::Settings s = tv::Settings::Defaults();
    const tv::server::GameServerPorts ports = servers.ports();
    s.serverPorts = {ports.login, ports.data, ports.ranking, ports.chat};
    tv::SetCurrentSettings(s);
    net_layer::RegisterNetTemplates();
    events_ = tv::GameObject::Create("StageEventUI")->AddComponent<StageEventUI>();
    tv::GameObject* canvas = tv::GameObject::Create("Canvas");
    rankingWindow_ = tv::GameObject::Create("RankingWindow", canvas);
    rankingWindow_->SetActive(false);
    net_layer::BuildOnlineWindows(canvas, rankingWindow_);
    tv::GameObject::Create("PVPStageWindow")->AddComponent<PVPStageWindow>();
  }
  void TearDown() override {
    LeaveDevice();
    servers.Stop();
    tv::net::WaitForTrafficSettled(5s);
    tv::SetCurrentSettings(tv::Settings::Defaults());
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }

  void Frame() {
    world.Step();
    ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
    servers.Poll(tv::Time::unscaledTimeAsDouble());
    ASSERT_TRUE(tv::net::WaitForTrafficSettled(5s));
  }
  void RunSeconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64.0 + 0.5); ++i) Frame();
  }

  // The player signs in on this device (as the login server would have told it) and the
  // connectivity loop makes the chat and ranking clients.
  std::int32_t Play(const Profile& p) {
    const std::int32_t sn = servers.database().FindOrCreateAccount(p.email)->sn;
    tv::Prefs().DeleteAll();
    world.data->BaseSetting();
    PlayDataManager::SetSN(sn);
    PlayDataManager::SetDataServerNum(0);
    PlayDataManager::SetUserName(p.nickname);
    PlayDataManager::SetCurrentSkinIndex(p.skin);
    SecurityPrefs::SetInt("StageMaxLv", p.maxStage);
    PlayDataManager::SetBestScore(p.bestBoss);
    PlayDataManager::FirstAllDataSet();
    chat_ = tv::GameObject::Create("ChatServer")->AddComponent<ChatServer>()->gameObject().handle();
    rank_ = tv::GameObject::Create("RankServer")->AddComponent<RankServer>()->gameObject().handle();
    return sn;
  }
  void LeaveDevice() {
    for (tv::Handle<tv::GameObject>* client : {&chat_, &rank_})
      if (*client) tv::Destroy(client->Get());
    Frame();
  }
  static void Say(const std::string& line) {
    ChattingManager::current->SendText->SetTextWithoutNotify(line);
    ChattingManager::current->SendMessageClick(line);
  }
  RankingManager* StageList() const { return RankServerMain::current->Rankobj[0].Get(); }

  rewardtest::World world;
  tv::server::GameServers servers;
  fs::path folder_;
  StageEventUI* events_ = nullptr;
  tv::GameObject* rankingWindow_ = nullptr;
  tv::Handle<tv::GameObject> chat_, rank_;
};

TEST_F(RankingChatScenario, TwoPlayersRankTogetherMeetInTheArenaAndChat) {
  tv::server::ServerDatabase& db = servers.database();

  // The first player: stage 12, a boss score of exactly 100 (not ranked), one arena win.
  const std::int32_t aria = Play({"aria@example.com", "Aria", 12, 100.0, 2});
  RunSeconds(5.0);
  ASSERT_TRUE(RankServer::current);
  EXPECT_TRUE(RankServer::current->IsConnect);
  EXPECT_EQ(PlayDataManager::GetStageRanking(), 1);
  EXPECT_FALSE(db.RowOf(tv::server::RankingBoard::Boss, aria));
  // The place reply re-sent the chat start info with the new place.
  ASSERT_EQ(servers.chat().Connections().size(), 1u);
  EXPECT_EQ(servers.chat().Connections()[0]->chatRank, 1);
  // Offered a duel (nobody to meet: no ticket, so none starts), then its result.
  RankServer::current->RANK_PVP_START_REQ_SEND();
  RunSeconds(0.5);
  RankServer::current->RANK_PVP_REG_REQ_SEND(true);
  Say("hello <color=red>all");
  RunSeconds(1.0);
  EXPECT_EQ(db.RowOf(tv::server::RankingBoard::Arena, aria)->score, 1020);
  // Neither a boss nor an arena place when the day's reward was asked for: no gems.
  ASSERT_TRUE(events_->Rankdayrewardwin);
  EXPECT_EQ(events_->Rankdayrewardwin->BossGemText->text, "x0");
  events_->Rankdayrewardwin->OnCloseClick();
  LeaveDevice();
  // The next player's session has its own reward window.
  net_layer::BuildDayRewardWindow();

  // The second player: stage 30, boss 100.5.
  const std::int32_t bryn = Play({"bryn@example.com", "Bryn", 30, 100.5, 5});
  const int startGems = PlayDataManager::GetGem();
  RunSeconds(5.0);
  ASSERT_TRUE(RankServer::current);
  EXPECT_TRUE(RankServer::current->IsConnect);
  EXPECT_EQ(PlayDataManager::GetStageRanking(), 1);
  ASSERT_TRUE(db.RowOf(tv::server::RankingBoard::Boss, bryn));
  EXPECT_EQ(db.RowOf(tv::server::RankingBoard::Boss, aria), std::nullopt);

  // The first player's line arrived in the start batch, with the rank it had when it spoke,
  // shown as typed.
  const auto& lines = ChattingManager::current->ChatPart->children();
  bool heard = false;
  for (const tv::GameObject* line : lines) {
    const tv::Text* text = line->GetComponent<ChatBtn>()->MsgText.Get();
    if (text->PlainText() == "[1st]hello <color=red>all") {
      heard = true;
      EXPECT_EQ(text->text.rfind("<color=red>[1st]</color>", 0), 0u);
    }
  }
  EXPECT_TRUE(heard);

  // The daily rank reward: first in the boss ranking, no arena place yet.
  EXPECT_EQ(PlayDataManager::GetGem(), startGems + 100);
  EXPECT_TRUE(PlayDataManager::GetShophave(RankServer::kDayRewardShopBit));

  // The stage ranking shows both players, best first, beside the own row.
  rankingWindow_->SetActive(true);
  RunSeconds(0.5);
  RankingManager* stage = StageList();
  ASSERT_TRUE(stage->rankArray[1]->gameObject().activeSelf());
  EXPECT_FALSE(stage->rankArray[2]->gameObject().activeSelf());
  EXPECT_EQ(stage->rankArray[0]->NameText->text, "Bryn");
  EXPECT_EQ(stage->rankArray[0]->PointText->text, "30");
  EXPECT_EQ(stage->rankArray[1]->NameText->text, "Aria");
  EXPECT_EQ(stage->rankArray[1]->PointText->text, "12");
  EXPECT_EQ(stage->PlayerRankText->text, "1");

  // Asked twice while the first request is pending, the server answers once: one duel starts
  // and takes one of the two tickets.
  PlayDataManager::AddPVPTicketCount(2);
  RankServer::current->RANK_PVP_START_REQ_SEND();
  RankServer::current->RANK_PVP_START_REQ_SEND();  // pending: not sent twice
  RunSeconds(0.5);
  ASSERT_NE(PVPStageWindow::current.Get(), nullptr);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 1);

  // The second player's own line comes back through the relay with its tag.
  Say("hi Aria");
  RunSeconds(0.5);
  EXPECT_EQ(lines.back()->GetComponent<ChatBtn>()->MsgText->PlainText(), "[1st]hi Aria");
}

}  // namespace
