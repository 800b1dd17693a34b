// The ranking client without a server: the requests it builds from the player state, and what
// each reply does to the player state and the windows.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>

#include "base/Log.h"
#include "game/battle/PVPStageWindow.h"
#include "game/battle/StageEventUI.h"
#include "game/net/RankDayRewardWin.h"
#include "game/net/RankRequests.h"
#include "game/net/RankServer.h"
#include "game/net/RankServerMain.h"
#include "game/net/ServerReplies.h"
#include "game/net/corrow/PROTOCOL.h"
#include "game/state/SecurityPrefs.h"
#include "tests/game/meta/RewardTestWorld.h"
#include "tests/game/net/FakeNetwork.h"
#include "tests/game/net/ReplyFrames.h"

namespace {

using nettest::Received;

class RankClientTest : public ::testing::Test {
 protected:
  RankClientTest() {
    // Installed before the client is created, so its connect goes to the fake and never completes.
    // The tests hand replies to the client themselves.
    ServerMain::UseNetwork(&network);
    PlayDataManager::SetDataServerNum(0);
    rank = tv::GameObject::Create("RankServer")->AddComponent<RankServer>();
  }
  // Detaches the fake while it still exists, since members are destroyed after this body.
  ~RankClientTest() override { ServerMain::UseNetwork(nullptr); }

  // A ranking window with `slots` rows per list.
  RankServerMain* MakeWindow(int slots) {
    // Builds one page for each list type. The type is also the position in `Rankobj` and in
    // `lists`: 0 is the stage list, 1 the boss list and 2 the arena list.
    auto* router = tv::GameObject::Create("Ranking")->AddComponent<RankServerMain>();
    for (int type = 0; type < 3; ++type) {
      tv::GameObject* page = tv::GameObject::Create("List", &router->gameObject());
      page->SetActive(false);
      auto* list = page->AddComponent<RankingManager>();
      list->servertype = type;
      // The player's own row is kept apart from `rankArray`, so ShownRows() does not count it.
      list->PlayerInfo = MakeRow(page)->handle<RankFrame>();
      list->PlayerRankText = shelltest::MakeText("Place", page)->handle<tv::Text>();
      // The number of rows is the most a list can show, whatever a reply holds.
      for (int i = 0; i < slots; ++i) list->rankArray.push_back(MakeRow(page)->handle<RankFrame>());
      router->Rankobj.push_back(list->handle<RankingManager>());
      lists[type] = list;
    }
    return router;
  }
  static RankFrame* MakeRow(tv::GameObject* parent) {
    auto* frame = tv::GameObject::Create("Row", parent)->AddComponent<RankFrame>();
    frame->NameText = shelltest::MakeText("Name", &frame->gameObject())->handle<tv::Text>();
    frame->PointText = shelltest::MakeText("Point", &frame->gameObject())->handle<tv::Text>();
    return frame;
  }
  static int ShownRows(const RankingManager* list) {
    int shown = 0;
    // Looks at the row's own switch, not at whether it is visible, because the pages in these
    // tests are switched off.
    for (const auto& row : list->rankArray) shown += row->gameObject().activeSelf() ? 1 : 0;
    return shown;
  }

  rewardtest::World world;
  nettest::FakeNetwork network;
  RankServer* rank = nullptr;
  // Filled by MakeWindow(); null in tests that run without a ranking window.
  RankingManager* lists[3] = {};
};

// Costumes up to 8 are sent as they are, and 9 or more become 0. The weight keeps its low 16 bits
// as a signed number: 70000 - 65536 = 4464, and 65535 reads as -1.
TEST_F(RankClientTest, RegistrationCarriesTheCostumeBelowNineAndTheLowSixteenBitsOfThePurchaseWeight) {
  struct Case {
    int skin;
    int cashBuy;
    std::uint8_t sentCostume;
    std::int16_t sentWeight;
  };
  for (const Case& c : {Case{3, 120, 3, 120}, Case{8, 0, 8, 0}, Case{9, 70000, 0, 4464}, Case{12, 65535, 0, -1}}) {
    SCOPED_TRACE(c.skin);
    PlayDataManager::SetSN(42);
    PlayDataManager::SetUserName("Aria");
    PlayDataManager::SetCurrentSkinIndex(c.skin);
    SecurityPrefs::SetInt("cashbuy", c.cashBuy);
    // The request takes its values from the player state when it is built, so the state has to be
    // set first.
    Corrow::PooledPacket request = rank_requests::FirstRequest();
    // Read back as the receiver would get it. The order of the reads below is the wire order, and
    // one read of the wrong width would shift all that follow.
    Corrow::CPacket read = nettest::AsReceived(*request);
    EXPECT_EQ(read.pop_int32(), 42);
    EXPECT_EQ(read.pop_string(), "Aria");
    EXPECT_EQ(read.pop_byte(), c.sentCostume);
    EXPECT_EQ(read.pop_int16(), c.sentWeight);
  }
}

TEST_F(RankClientTest, ArenaRecordKeepsCostumeNineAndSendsAnEmptyPadSlotAs255) {
  // The same costume that a registration sends as 0; the arena record has to carry 9.
  PlayDataManager::SetCurrentSkinIndex(9);
  PlayDataManager::SetEquipSkill(0, 4);
  // -1 marks an empty slot. In one unsigned byte it becomes 255.
  PlayDataManager::SetEquipSkill(1, -1);
  PlayDataManager::SetEquipSkill(2, 19);
  PlayDataManager::SetEquipSkill(3, -1);
  Corrow::PooledPacket request = rank_requests::ArenaRecordRequest(true);
  Corrow::CPacket read = nettest::AsReceived(*request);
  EXPECT_EQ(read.pop_byte(), 1);  // won
  EXPECT_EQ(read.pop_byte(), 9);  // costume as worn
  EXPECT_EQ(read.pop_byte(), PlayDataManager::GetEquipSlot(0));
  EXPECT_EQ(read.pop_byte(), PlayDataManager::GetEquipSlot(1));
  // The comparison is exact, so the sum is formed in a fixed way: the product as a double, cut to
  // a float, and only then 2 added.
  const float speed = static_cast<float>(0.1 * world.data->GetTotalState(POWERTYPE::ATKSPEED_HERO)) + 2.0f;
  EXPECT_EQ(read.pop_float(), speed);
  EXPECT_EQ(read.pop_double(), world.data->GetPlayerTotalHp());
  EXPECT_EQ(read.pop_double(), world.data->GetTotalState(POWERTYPE::BASEDAM_HERO) *
                                   world.data->GetTotalState(POWERTYPE::BASEDAMPER_HERO));
  // Six more values lie between the damage and the skills. They are not checked here but must be
  // read to reach the bytes behind them.
  for (int i = 0; i < 6; ++i) read.pop_double();
  EXPECT_EQ(read.pop_byte(), 4);
  EXPECT_EQ(read.pop_byte(), 255);
  EXPECT_EQ(read.pop_byte(), 19);
  EXPECT_EQ(read.pop_byte(), 255);
  // The levels follow in the order of the four slots. An empty slot sends whatever the lookup
  // gives for skill -1.
  EXPECT_EQ(read.pop_byte(), PlayDataManager::GetSkillLvItem(4));
  EXPECT_EQ(read.pop_byte(), PlayDataManager::GetSkillLvItem(-1));
}

TEST_F(RankClientTest, RegistrationRepliesOtherThanTwoLeaveTheClientUnregistered) {
  // The refusals come first, on a client that is not registered yet. The loop variable is a byte,
  // so each result is pushed as one byte.
  for (std::uint8_t result : {0, 1, 3}) {
    Corrow::CPacket reply = Received(Corrow::RANK_FIRST_REQ, [&](Corrow::CPacket& p) { p.push(result); });
    rank->on_recv(reply);
    EXPECT_FALSE(rank->IsConnect);
  }
  Corrow::CPacket yes = Received(Corrow::RANK_FIRST_REQ, [](Corrow::CPacket& p) { p.push(std::uint8_t{2}); });
  rank->on_recv(yes);
  EXPECT_TRUE(rank->IsConnect);
  EXPECT_TRUE(rank->Connecting);
}

TEST_F(RankClientTest, StageListWithNoRowsStillRefreshesTheOwnRowAndPlace) {
  MakeWindow(20);
  PlayDataManager::SetUserName("Aria");
  // With -1 stored as the own place, the place line reads "Unregistered".
  PlayDataManager::SetStageRanking(-1);
  // Leaves one row shown, so that a count of zero afterwards proves the reply cleared the list.
  lists[0]->OnRecv(0, 1, "old", std::int32_t{5});
  // A stage list starts with its row count and carries no own place, unlike the boss and arena
  // lists. The place shown comes from the player state.
  Corrow::CPacket reply = Received(Corrow::RANK_STAGE_REV_REQ, [](Corrow::CPacket& p) { p.push(std::int32_t{0}); });
  rank->on_recv(reply);
  EXPECT_EQ(ShownRows(lists[0]), 0);
  EXPECT_EQ(lists[0]->PlayerInfo->NameText->text, "Aria");
  EXPECT_EQ(lists[0]->PlayerRankText->text, "Unregistered");
}

TEST_F(RankClientTest, ListRepliesStoreTheOwnValuesFillTheSlotsAndDropTheSurplus) {
  MakeWindow(20);
  Corrow::CPacket stage = Received(Corrow::RANK_STAGE_REV_REQ, [](Corrow::CPacket& p) {
    // 25 rows for 20 slots: p0 to p19 are shown and p20 to p24 are read but dropped.
    p.push(std::int32_t{25});
    for (int i = 0; i < 25; ++i) {
      p.push(std::string_view("p" + std::to_string(i)));
      p.push(std::int32_t{100 - i});
      // An unusual costume number does not keep its row from being shown.
      p.push(std::uint8_t{200});
    }
  });
  rank->on_recv(stage);
  EXPECT_EQ(ShownRows(lists[0]), 20);
  EXPECT_EQ(lists[0]->rankArray[19]->NameText->text, "p19");

  Corrow::CPacket boss = Received(Corrow::RANK_BOSS_REV_REQ, [](Corrow::CPacket& p) {
    // A boss list begins with the player's own place, followed by the row count. The values in its
    // rows are doubles, where the stage list has 32-bit numbers.
    p.push(std::int32_t{4});
    p.push(std::int32_t{1});
    p.push(std::string_view("<color=red>Boss"));
    p.push(-5.0);
    p.push(std::uint8_t{0});
  });
  rank->on_recv(boss);
  EXPECT_EQ(PlayDataManager::GetBossRanking(), 4);
  EXPECT_EQ(lists[1]->PlayerRankText->text, "4");
  // Another player's name shows as typed and restyles nothing; a negative value shows "0".
  EXPECT_EQ(lists[1]->rankArray[0]->NameText->PlainText(), "<color=red>Boss");
  EXPECT_EQ(lists[1]->rankArray[0]->PointText->text, "0");

  Corrow::CPacket arena = Received(Corrow::RANK_PVP_REV_REQ, [](Corrow::CPacket& p) {
    // An arena list has two own values, place and rating, before the count. With no rows both are
    // still stored.
    p.push(std::int32_t{2});
    p.push(std::int32_t{1040});
    p.push(std::int32_t{0});
  });
  rank->on_recv(arena);
  EXPECT_EQ(PlayDataManager::GetPVPRanking(), 2);
  EXPECT_EQ(PlayDataManager::GetPVPRating(), 1040);
  EXPECT_EQ(ShownRows(lists[2]), 0);
}

// A list reply cut short, or one announcing more rows than it holds, is refused whole: the
// rows shown and the own values stored stay as they were.
TEST_F(RankClientTest, ListRepliesCutShortOrClaimingMoreRowsChangeNothing) {
  MakeWindow(20);
  // Values no reply below carries as a whole, so any partial storing would show.
  PlayDataManager::SetBossRanking(9);
  PlayDataManager::SetPVPRanking(4);
  PlayDataManager::SetPVPRating(1500);
  // The announced count and the rows really written are set apart, so a reply can promise 5 rows
  // and hold 2. The values are captured by copy because the returned function runs after this call
  // has ended.
  const auto stageRows = [](std::int32_t announced, int held) {
    return [=](Corrow::CPacket& p) {
      p.push(announced);
      for (int i = 0; i < held; ++i) {
        p.push(std::string_view("p" + std::to_string(i)));
        p.push(std::int32_t{100 - i});
        p.push(std::uint8_t{1});
      }
    };
  };
  struct Case {
    const char* what;
    std::int16_t protocol;
    int list;
    std::function<void(Corrow::CPacket&)> fill;
  };
  const Case cases[] = {
      {"5 stage rows announced, 2 held", Corrow::RANK_STAGE_REV_REQ, 0, stageRows(5, 2)},
      {"the most rows an int32 announces, none held", Corrow::RANK_STAGE_REV_REQ, 0,
       stageRows(std::numeric_limits<std::int32_t>::max(), 0)},
      {"no count", Corrow::RANK_STAGE_REV_REQ, 0, {}},
      {"the last boss row without its costume", Corrow::RANK_BOSS_REV_REQ, 1,
       [](Corrow::CPacket& p) {
         p.push(std::int32_t{1});
         p.push(std::int32_t{2});
         for (int i = 0; i < 2; ++i) {
           p.push(std::string_view("b"));
           p.push(500.0);
           // Only the first row gets its costume. That row is complete, yet it must not be shown
           // either, since the reply is refused as a whole.
           if (i == 0) p.push(std::uint8_t{1});
         }
       }},
      {"a boss name running past the frame", Corrow::RANK_BOSS_REV_REQ, 1,
       [](Corrow::CPacket& p) {
         p.push(std::int32_t{1});
         p.push(std::int32_t{1});
         // Stands where the name's length belongs and claims 300 bytes, far more than the frame
         // has left.
         p.push_int16(std::int16_t{300});
         p.push(std::string_view("short"));
       }},
      {"the arena place without the rating", Corrow::RANK_PVP_REV_REQ, 2, [](Corrow::CPacket& p) { p.push(std::int32_t{2}); }},
      {"an arena row with half its rating", Corrow::RANK_PVP_REV_REQ, 2,
       [](Corrow::CPacket& p) {
         p.push(std::int32_t{2});
         p.push(std::int32_t{1040});
         p.push(std::int32_t{1});
         p.push(std::string_view("a"));
         // Two of the four bytes of the rating. The own place and rating before it are complete
         // and still must not be stored.
         p.push_int16(std::int16_t{7});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts each case from an empty list with the one row "old", so a cleared list and a partly
    // filled one both fail the checks.
    lists[c.list]->Init();
    lists[c.list]->OnRecv(0, 1, "old", std::int32_t{5});
    tv::LogCapture log;
    Corrow::CPacket reply = Received(c.protocol, c.fill);
    nettest::DeliverAsTheHandOverDoes(*rank, reply);
    EXPECT_EQ(ShownRows(lists[c.list]), 1);
    EXPECT_EQ(lists[c.list]->rankArray[0]->NameText->text, "old");
    // All three own values are checked in every case, so a reply read as the wrong kind would also
    // be noticed.
    EXPECT_EQ(PlayDataManager::GetBossRanking(), 9);
    EXPECT_EQ(PlayDataManager::GetPVPRanking(), 4);
    EXPECT_EQ(PlayDataManager::GetPVPRating(), 1500);
    EXPECT_TRUE(log.Contains("was refused"));
  }
}

TEST_F(RankClientTest, AListReplyWithoutAWindowStoresTheOwnPlaceAndIsLoggedOtherwise) {
  tv::LogCapture log;
  // There is no MakeWindow() here. The missing window costs only the display of the list: the own
  // place 9 is stored all the same, and the log tells why nothing was shown.
  Corrow::CPacket boss = Received(Corrow::RANK_BOSS_REV_REQ, [](Corrow::CPacket& p) {
    p.push(std::int32_t{9});
    p.push(std::int32_t{0});
  });
  rank->on_recv(boss);
  EXPECT_EQ(PlayDataManager::GetBossRanking(), 9);
  EXPECT_TRUE(log.Contains("without a ranking window"));
}

TEST_F(RankClientTest, OwnStagePlaceIsStoredOnlyFromAWholeReply) {
  Corrow::CPacket reply = Received(Corrow::RANK_STAGE_RANKCHECK_REQ, [](Corrow::CPacket& p) { p.push(std::int32_t{7}); });
  rank->on_recv(reply);
  EXPECT_EQ(PlayDataManager::GetStageRanking(), 7);
  // Cut short it would read as place 0.
  for (const std::function<void(Corrow::CPacket&)>& fill :
       {std::function<void(Corrow::CPacket&)>{}, std::function<void(Corrow::CPacket&)>{[](Corrow::CPacket& p) {
          // Two of the four bytes. The stored place must stay 7, becoming neither 0 nor 3.
          p.push_int16(std::int16_t{3});
        }}}) {
    tv::LogCapture log;
    Corrow::CPacket cut = Received(Corrow::RANK_STAGE_RANKCHECK_REQ, fill);
    rank->on_recv(cut);
    EXPECT_EQ(PlayDataManager::GetStageRanking(), 7);
    EXPECT_TRUE(log.Contains("was refused"));
  }
}

// A ranking client whose requests all go out (and are counted) without a connection.
class SendingRank : public RankServer {
 public:
  int dayRewardRequests = 0;

 protected:
  // Returning true makes the client believe the request has gone out, so it waits for the reply
  // although no connection exists. The packet itself is dropped.
  bool Send(Corrow::PooledPacket packet) override {
    if (packet->protocol_id() == Corrow::DAY_RANK_REWARD_REQ) ++dayRewardRequests;
    return true;
  }
};

// Reply 19 needs a request that is waiting for it; the fake network never connects, so the
// pending request is set up through a registered client on a connection the test pretends.
class ArenaReplyTest : public RankClientTest {
 protected:
  // Writes an opponent record in the order in which ReadOpponent() reads it. The parameters are
  // the fields whose limits are tested; the others are fixed. The byte that says whether an
  // opponent follows is not part of it and has to be pushed first.
  static void PushRecord(Corrow::CPacket& p, std::uint8_t skin, double hp, double damage, std::uint8_t skill) {
    p.push(std::string_view("Rival<b>"));
    p.push(std::int32_t{3});
    p.push(skin);
    p.push(std::uint8_t{5});
    p.push(std::uint8_t{200});
    p.push(2.5f);
    p.push(hp);
    p.push(damage);
    // Six equal values, of which the test checks one.
    for (int i = 0; i < 6; ++i) p.push(0.25);
    // Only the first slot varies. The others hold an ordinary skill, the mark for an empty slot,
    // and 19, a number that must come through unchanged.
    for (std::uint8_t s : {skill, std::uint8_t{1}, std::uint8_t{255}, std::uint8_t{19}}) p.push(s);
    for (std::uint8_t lv : {1, 2, 3, 4}) p.push(lv);
  }
};

TEST_F(ArenaReplyTest, OpponentRecordIsReadAndCheckedFieldByField) {
  struct Case {
    std::uint8_t skin;
    double hp;
    double damage;
    std::uint8_t skill;
    std::uint8_t wantSkin;
    double wantHp;
    double wantDamage;
    std::uint8_t wantSkill;
  };
  // A default record supplies the values expected wherever a received number is refused.
  const PVPINFO d;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The first record passes unchanged. In the second, costume 30 becomes 8, zero health and
  // negative damage fall back to the defaults, and skill 20 becomes 255, an empty slot. The third
  // shows that NaN and infinity fall back too, and that 254 is no skill either.
  for (const Case& c : {Case{4, 500.0, 80.0, 7, 4, 500.0, 80.0, 7}, Case{30, 0.0, -1.0, 20, 8, d.myHp, d.TotalDamage, 255},
                        Case{0, nan, inf, 254, 0, d.myHp, d.TotalDamage, 255}}) {
    SCOPED_TRACE(static_cast<int>(c.skin));
    Corrow::CPacket reply = Received(Corrow::RANK_PVP_START_REQ, [&](Corrow::CPacket& p) {
      // 0 announces that a record follows; the tests below send 1 for a reply without an opponent.
      p.push(std::uint8_t{0});
      PushRecord(p, c.skin, c.hp, c.damage, c.skill);
    });
    // ReadOpponent() starts behind the protocol number, so the test has to take that off first.
    reply.pop_protocol_id();
    ReplyReader reader(reply);
    const std::optional<PVPINFO> read = replies::ReadOpponent(reader);
    // Two separate questions: whether every field was there to read, and whether the reply named
    // an opponent at all.
    ASSERT_TRUE(reader.ok());
    ASSERT_TRUE(read.has_value());
    const PVPINFO& info = *read;
    EXPECT_EQ(info.name, "Rival<b>");
    EXPECT_EQ(info.ranking, 3);
    EXPECT_EQ(info.skinIndex, c.wantSkin);
    EXPECT_EQ(info.WeaponIndex, 5);
    EXPECT_EQ(info.shiedIndex, 28);  // 200 is past the equipment table
    EXPECT_EQ(info.TotalSpeed, 2.5f);
    EXPECT_EQ(info.myHp, c.wantHp);
    EXPECT_EQ(info.TotalDamage, c.wantDamage);
    EXPECT_EQ(info.pdam, 0.25);
    EXPECT_EQ(info.skid, (std::vector<std::uint8_t>{c.wantSkill, 1, 255, 19}));
    EXPECT_EQ(info.sklv, (std::vector<std::uint8_t>{1, 2, 3, 4}));
  }
}

TEST_F(ArenaReplyTest, AnOpponentNobodyAskedForStartsNoDuel) {
  tv::GameObject::Create("PVPStageWindow")->AddComponent<PVPStageWindow>();
  // With exactly one ticket, a duel started by mistake shows up as a count of 0.
  PlayDataManager::AddPVPTicketCount(1);
  tv::LogCapture log;
  // This is a complete reply, and the next test shows it starting a duel when a request is
  // waiting. Here only the missing request can stop it.
  Corrow::CPacket reply = Received(Corrow::RANK_PVP_START_REQ, [](Corrow::CPacket& p) { p.push(std::uint8_t{1}); });
  rank->on_recv(reply);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 1) << "no duel started, no ticket spent";
  EXPECT_TRUE(log.Contains("not asked for"));
}

// An opponent record cut short starts no duel (it would start one against zeros); the request
// counts as answered, so the player may ask again.
TEST_F(ArenaReplyTest, AnOpponentCutShortStartsNoDuelAndANewRequestMayGo) {
  // The fixture's client cannot send, so it gives way to one whose requests count as sent.
  tv::Destroy(&rank->gameObject());
  auto* sending = tv::GameObject::Create("RankServer")->AddComponent<SendingRank>();
  // Set by hand in place of a registration reply with result 2.
  sending->IsConnect = true;
  tv::GameObject::Create("PVPStageWindow")->AddComponent<PVPStageWindow>();
  PlayDataManager::AddPVPTicketCount(1);
  const std::function<void(Corrow::CPacket&)> cut[] = {
      [](Corrow::CPacket&) {},
      [](Corrow::CPacket& p) { p.push(std::uint8_t{0}); },
      [](Corrow::CPacket& p) {
        p.push(std::uint8_t{0});
        p.push(std::string_view("Rival"));
        p.push(std::int32_t{3});
      },
      [](Corrow::CPacket& p) {
        // A complete record serves as the source. Its bytes from position 4 up to the one before
        // the last are copied singly, which gives a reply short by exactly one byte.
        Corrow::CPacket whole;
        whole.set_protocol(Corrow::RANK_PVP_START_REQ);
        whole.push(std::uint8_t{0});
        PushRecord(whole, 1, 500.0, 80.0, 2);
        // Everything but the last skill level.
        for (int i = 4; i < whole.position() - 1; ++i) p.push(whole.buffer()[static_cast<size_t>(i)]);
      },
  };
  for (size_t i = 0; i < std::size(cut); ++i) {
    SCOPED_TRACE(i);
    sending->RANK_PVP_START_REQ_SEND();
    // Without a waiting request the reply would be turned away as not asked for, and the case
    // would not test the short record.
    ASSERT_TRUE(sending->IsPVPStartPending());
    tv::LogCapture log;
    Corrow::CPacket reply = Received(Corrow::RANK_PVP_START_REQ, cut[i]);
    nettest::DeliverAsTheHandOverDoes(*sending, reply);
    EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 1) << "no duel started, no ticket spent";
    EXPECT_TRUE(log.Contains("was refused"));
    // The refusal also ends the wait. Otherwise the next round could not send its request.
    EXPECT_FALSE(sending->IsPVPStartPending());
  }
  // A whole reply still starts the duel.
  sending->RANK_PVP_START_REQ_SEND();
  // No opponent record is needed for a duel: the single byte 1 starts one, and the only ticket is
  // spent.
  Corrow::CPacket none = Received(Corrow::RANK_PVP_START_REQ, [](Corrow::CPacket& p) { p.push(std::uint8_t{1}); });
  sending->on_recv(none);
  EXPECT_EQ(PlayDataManager::GetPVPTicketCount(), 0);
}

class DayRewardTest : public RankClientTest {
 protected:
  DayRewardTest() {
    // The base constructor has already made a plain client. It is replaced, and `rank` is pointed
    // at the new one so that tests can use either name for it.
    tv::Destroy(&rank->gameObject());
    sending = tv::GameObject::Create("RankServer")->AddComponent<SendingRank>();
    rank = sending;
    events = tv::GameObject::Create("StageEventUI")->AddComponent<StageEventUI>();
    tv::GameObject* object = tv::GameObject::Create("RankDayRewardWin", &events->gameObject());
    // Hidden from the start, because the reply has to open the window.
    object->SetActive(false);
    reward = object->AddComponent<RankDayRewardWin>();
    reward->BossRankText = shelltest::MakeText("Boss", object)->handle<tv::Text>();
    reward->PvpRankText = shelltest::MakeText("Pvp", object)->handle<tv::Text>();
    reward->BossGemText = shelltest::MakeText("BossGem", object)->handle<tv::Text>();
    reward->PvpGemText = shelltest::MakeText("PvpGem", object)->handle<tv::Text>();
    // The client reaches the reward window through the stage windows, so this handle decides
    // whether a reward can be shown and paid.
    events->Rankdayrewardwin = reward->handle<RankDayRewardWin>();
  }
  // Wire order: two places of 32 bits, then two gem amounts of 16 bits, 12 bytes in all.
  static Corrow::CPacket Reward(std::int32_t boss, std::int32_t pvp, std::int16_t bossGem, std::int16_t pvpGem) {
    return Received(Corrow::DAY_RANK_REWARD_REQ, [=](Corrow::CPacket& p) {
      p.push(boss);
      p.push(pvp);
      p.push_int16(bossGem);
      p.push_int16(pvpGem);
    });
  }
  SendingRank* sending = nullptr;
  StageEventUI* events = nullptr;
  RankDayRewardWin* reward = nullptr;
};

TEST_F(DayRewardTest, TheRewardFillsTheWindowGrantsOnceAndMarksTheDay) {
  const int gems = PlayDataManager::GetGem();
  // The request has to come first: a reward that nobody asked for is ignored.
  rank->DAY_RANK_REWARD_REQ_SEND();
  ASSERT_EQ(sending->dayRewardRequests, 1);
  Corrow::CPacket reply = Reward(3, 0, 50, 30);
  rank->on_recv(reply);
  EXPECT_TRUE(reward->gameObject().activeSelf());
  EXPECT_EQ(reward->BossRankText->text, "Boss ranking 3th");
  // Place 0 reads as unregistered, but the amount sent with it is still paid.
  EXPECT_EQ(reward->PvpRankText->text, "PVP Ranking Unregistered");
  EXPECT_EQ(reward->BossGemText->text, "x50");
  EXPECT_EQ(reward->PvpGemText->text, "x30");
  // Both amounts are paid together: 50 + 30 = 80.
  EXPECT_EQ(PlayDataManager::GetGem(), gems + 80);
  EXPECT_TRUE(PlayDataManager::GetShophave(RankServer::kDayRewardShopBit));
  EXPECT_EQ(world.Plays("QUEST"), 1);

  // The same reply again finds the window paid: nothing more is granted.
  Corrow::CPacket again = Reward(3, 0, 50, 30);
  rank->on_recv(again);
  EXPECT_EQ(PlayDataManager::GetGem(), gems + 80);

  world.toasts->shownMsgs.clear();
  // Counted before closing, because the check below is on the increase: closing adds two rows.
  const size_t before = world.toastRows->children().size();
  reward->OnCloseClick();
  world.Step();
  // Closing destroys the window, which leaves this handle empty after the frame.
  EXPECT_FALSE(events->Rankdayrewardwin);
  EXPECT_EQ(world.toastRows->children().size(), before + 2);
}

TEST_F(DayRewardTest, TheRewardAskedForIsPaidEvenWhenTheDayWasMarkedMeanwhile) {
  rank->DAY_RANK_REWARD_REQ_SEND();
  // The day is marked between the request and the reply. The mark must not cancel a reward that
  // was already asked for, so 100 + 50 gems are still paid.
  PlayDataManager::SetShophave(RankServer::kDayRewardShopBit);
  const int gems = PlayDataManager::GetGem();
  Corrow::CPacket reply = Reward(1, 2, 100, 50);
  rank->on_recv(reply);
  EXPECT_EQ(PlayDataManager::GetGem(), gems + 150);
}

TEST_F(DayRewardTest, ARewardNobodyAskedForPaysNothing) {
  const int gems = PlayDataManager::GetGem();
  tv::LogCapture log;
  Corrow::CPacket reply = Reward(1, 2, 100, 50);
  rank->on_recv(reply);
  EXPECT_EQ(PlayDataManager::GetGem(), gems);
  EXPECT_FALSE(reward->gameObject().activeSelf());
  // The day must stay unmarked here, or this stray reply would cost the player the real reward.
  EXPECT_FALSE(PlayDataManager::GetShophave(RankServer::kDayRewardShopBit));
  EXPECT_TRUE(log.Contains("not asked for"));
  // Nor does a second reply to one request.
  rank->DAY_RANK_REWARD_REQ_SEND();
  // The first reply uses up the request, so an identical second one finds nothing waiting for it.
  Corrow::CPacket first = Reward(1, 2, 100, 50);
  rank->on_recv(first);
  EXPECT_EQ(PlayDataManager::GetGem(), gems + 150);
  // A log of its own, because the first one already holds the message looked for.
  tv::LogCapture secondLog;
  Corrow::CPacket second = Reward(1, 2, 100, 50);
  rank->on_recv(second);
  EXPECT_TRUE(secondLog.Contains("not asked for"));
}

TEST_F(DayRewardTest, ARewardCutShortPaysNothingAndTheDayStaysOpen) {
  const int gems = PlayDataManager::GetGem();
  const std::function<void(Corrow::CPacket&)> cut[] = {
      [](Corrow::CPacket& p) {
        p.push(std::int32_t{3});
        p.push(std::int32_t{5});
      },
      [](Corrow::CPacket& p) {
        p.push(std::int32_t{3});
        p.push(std::int32_t{5});
        // The boss amount is complete, but nothing of it may be paid: this reply has 11 of its 12
        // bytes, the one above only 8.
        p.push_int16(std::int16_t{50});
        p.push(std::uint8_t{30});  // half of the arena amount
      },
  };
  for (const auto& fill : cut) {
    // Asked anew in each round, so the reply is refused for its length and not for coming unasked.
    rank->DAY_RANK_REWARD_REQ_SEND();
    tv::LogCapture log;
    Corrow::CPacket reply = Received(Corrow::DAY_RANK_REWARD_REQ, fill);
    rank->on_recv(reply);
    EXPECT_EQ(PlayDataManager::GetGem(), gems);
    EXPECT_FALSE(reward->gameObject().activeSelf());
    // The texts are untouched as well, so the window is not filled before the whole reply has been
    // read.
    EXPECT_EQ(reward->BossGemText->text, "");
    EXPECT_FALSE(PlayDataManager::GetShophave(RankServer::kDayRewardShopBit));
    EXPECT_TRUE(log.Contains("was refused"));
  }
  // The second request could go out only because the first refusal ended the wait and left the day
  // unmarked.
  EXPECT_EQ(sending->dayRewardRequests, 2) << "the day's reward may be asked for again";
}

TEST_F(DayRewardTest, WithoutTheWindowNothingIsGrantedAndTheDayStaysOpen) {
  // Only the reward window goes; the stage windows stay, with an empty handle to it. Paying
  // without showing the reward is ruled out, and so is marking the day.
  tv::Destroy(&reward->gameObject());
  world.Step();
  const int gems = PlayDataManager::GetGem();
  rank->DAY_RANK_REWARD_REQ_SEND();
  Corrow::CPacket reply = Reward(1, 2, 100, 50);
  rank->on_recv(reply);
  EXPECT_EQ(PlayDataManager::GetGem(), gems);
  EXPECT_FALSE(PlayDataManager::GetShophave(RankServer::kDayRewardShopBit));

  // No stage windows at all: logged, nothing changes.
  tv::Destroy(&events->gameObject());
  world.Step();
  tv::LogCapture log;
  // A new request is possible because the reply before it left the day open.
  rank->DAY_RANK_REWARD_REQ_SEND();
  Corrow::CPacket late = Reward(1, 2, 100, 50);
  rank->on_recv(late);
  EXPECT_EQ(PlayDataManager::GetGem(), gems);
  EXPECT_TRUE(log.Contains("without the stage windows"));
}

}  // namespace
