// The ranking client's requests as they leave on its connection: nothing but the registration
// before the server confirms it, then the first uploads in their order and pace, and the daily
// rank reward asked for only by an account that may have it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/net/RankServer.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/ClientStream.h"

namespace {

using PDM = PlayDataManager;
using Ids = std::vector<std::int16_t>;

class RankFlowTest : public ::testing::Test {
 protected:
  RankFlowTest() {
    ServerMain::UseNetwork(&network);
    PDM::SetSN(77);
    PDM::SetUserName("Aria");
    PDM::SetDataServerNum(0);
    PDM::SetBestScore(250.0);  // above the boss score that goes up
  }
  ~RankFlowTest() override { ServerMain::UseNetwork(nullptr); }

  // A ranking client whose connection is up, and one second on: its registration has gone.
  void Connect() {
    rank = tv::GameObject::Create("RankServer")->AddComponent<RankServer>();
    world.Step();
    connection.Open(network);
    ASSERT_TRUE(connection.open());
    Run(1.1);
  }
  // Frames of play; each send finishes as it starts. Records when each new frame went.
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 64.0 + 0.5); ++i) {
      world.Step();
      connection.FlushSends();
      const Ids ids = connection.SentIds();
      for (size_t k = sentAt.size(); k < ids.size(); ++k) sentAt.push_back(clock);
      clock += 1.0 / 64.0;
    }
  }
  void Register() {
    connection.Deliver(Corrow::RANK_FIRST_REQ, {2});
    Run(0.05);
    ASSERT_TRUE(rank->IsConnect);
  }
  // Every request whose only condition is the registration, each with what it carries.
  std::vector<std::pair<std::int16_t, std::function<void()>>> RegisteredOnly() {
    return {
        {Corrow::RANK_STAGE_REG_REQ, [this] { rank->RANK_STAGE_REG_REQ_SEND(); }},
        {Corrow::RANK_STAGE_REV_REQ, [this] { rank->RANK_STAGE_REV_REQ_SEND(); }},
        {Corrow::RANK_STAGE_RANKCHECK_REQ, [this] { rank->RANK_STAGE_RANKCHECK_REQ_SEND(); }},
        {Corrow::RANK_BOSS_REG_REQ, [this] { rank->RANK_BOSS_REG_REQ_SEND(); }},
        {Corrow::RANK_BOSS_REV_REQ, [this] { rank->RANK_BOSS_REV_REQ_SEND(); }},
        {Corrow::RANK_PVP_REG_REQ, [this] { rank->RANK_PVP_REG_REQ_SEND(true); }},
        {Corrow::RANK_PVP_REV_REQ, [this] { rank->RANK_PVP_REV_REQ_SEND(); }},
        {Corrow::RANK_PVP_START_REQ, [this] { rank->RANK_PVP_START_REQ_SEND(); }},
    };
  }

  rewardtest::World world;
  corrowtest::FakeNetwork network;
  nettest::ClientStream connection;
  RankServer* rank = nullptr;
  std::vector<double> sentAt;  // seconds since the connection opened, per frame sent
  double clock = 0.0;
};

TEST_F(RankFlowTest, BeforeTheServerConfirmsOnlyTheRegistrationGoesThenEveryRequestDoes) {
  Connect();
  ASSERT_EQ(connection.SentIds(), Ids{Corrow::RANK_FIRST_REQ});
  for (const auto& [id, send] : RegisteredOnly()) {
    send();
    Run(0.05);
    EXPECT_EQ(connection.SentIds().size(), 1u) << "request " << id << " went before the registration";
  }
  // A refusal keeps the client unregistered: still nothing goes.
  connection.Deliver(Corrow::RANK_FIRST_REQ, {0});
  Run(4.0);
  for (const auto& [id, send] : RegisteredOnly()) send();
  Run(0.05);
  EXPECT_EQ(connection.SentIds(), Ids{Corrow::RANK_FIRST_REQ});

  Register();
  Run(4.0);  // the first uploads
  const size_t before = connection.SentIds().size();
  for (const auto& [id, send] : RegisteredOnly()) {
    send();
    Run(0.05);
    const Ids ids = connection.SentIds();
    EXPECT_EQ(ids.back(), id) << "request " << id << " did not go once registered";
  }
  EXPECT_EQ(connection.SentIds().size(), before + RegisteredOnly().size());
}

TEST_F(RankFlowTest, FirstUploadsGoInTheirOrderASecondApart) {
  Connect();
  const double registeredAt = clock;
  Register();
  Run(5.0);
  const Ids expected = {Corrow::RANK_FIRST_REQ, Corrow::RANK_STAGE_REG_REQ, Corrow::RANK_STAGE_RANKCHECK_REQ,
                        Corrow::RANK_BOSS_REG_REQ, Corrow::DAY_RANK_REWARD_REQ};
  ASSERT_EQ(connection.SentIds(), expected);
  // The registration's reply arrives in the frame after it is delivered; the uploads follow it
  // at once and then a second apart.
  const double first = sentAt[1];
  EXPECT_NEAR(first - registeredAt, 0.0, 0.05);
  EXPECT_NEAR(sentAt[2] - first, 1.0, 0.02);
  EXPECT_NEAR(sentAt[3] - first, 2.0, 0.02);
  EXPECT_NEAR(sentAt[4] - first, 3.0, 0.02);
  // The stage upload carries the best stage reached.
  EXPECT_EQ(connection.Frames()[1].size(), 8u);
}

TEST_F(RankFlowTest, TheDailyRewardIsAskedForOnlyByAnAccountThatMayHaveIt) {
  struct Case {
    const char* what;
    bool suspended;
    bool takenToday;
    bool asks;
  };
  const Case cases[] = {
      {"free to ask", false, false, true},
      {"suspended", true, false, false},
      {"already taken today", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.suspended) SecurityPrefs::SetInt("Ban", 0);
    if (c.takenToday) PDM::SetShophave(RankServer::kDayRewardShopBit);
    connection = nettest::ClientStream();
    Connect();
    Register();
    Run(5.0);
    const Ids ids = connection.SentIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Corrow::DAY_RANK_REWARD_REQ), c.asks ? 1 : 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Corrow::RANK_BOSS_REG_REQ), 1) << "the uploads before it still go";
    tv::Destroy(&rank->gameObject());
    world.Step();
    SecurityPrefs::DeleteKey("Ban");
    SecurityPrefs::SetLong("ShopHave", 0);
  }
}

}  // namespace
