// The ranking and chat servers' rules with fake connections: registration, requests before it,
// list frames that stay within one frame, boss scores, arena ratings and opponents, the reward
// table, and chat lines before and after the start info.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/GameServer.h"
#include "server/online/Handlers.h"
#include "tests/server/online/FakeLink.h"
#include "tests/server/DatabaseInFolder.h"

namespace tv::server {
namespace {

using servertest::Buffer;
using servertest::FakeLink;
using servertest::Read;

namespace fs = std::filesystem;

Buffer Frame(std::int16_t protocol, const std::function<void(Corrow::CPacket&)>& fill = {}) {
  Corrow::CPacket p;
  p.set_protocol(protocol);
  if (fill) fill(p);
  return servertest::Received(p);
}

Buffer Registration(std::int32_t sn, std::string_view name, std::uint8_t costume = 1) {
  return Frame(Corrow::RANK_FIRST_REQ, [&](Corrow::CPacket& p) {
    p.push(sn);
    p.push(name);
    p.push(costume);
    p.push_int16(0);
  });
}

// An arena result whose snapshot starts with `costume` and carries `hp`.
Buffer ArenaResult(bool won, std::uint8_t costume, double hp, bool whole = true) {
  return Frame(Corrow::RANK_PVP_REG_REQ, [&](Corrow::CPacket& p) {
    p.push(static_cast<std::uint8_t>(won ? 1 : 0));
    p.push(costume);
    p.push(std::uint8_t{3});
    p.push(std::uint8_t{4});
    p.push(2.5f);
    p.push(hp);
    for (int i = 0; i < (whole ? 7 : 2); ++i) p.push(1.5);
    if (whole)
      for (int i = 0; i < 8; ++i) p.push(static_cast<std::uint8_t>(i));
  });
}

class RankingChatHandlersTest : public DatabaseInFolder {
 protected:
  // A ranking connection of a new account, registered under `name`.
  std::pair<std::shared_ptr<FakeLink>, std::uint64_t> Player(const std::string& name, std::uint8_t costume = 1) {
    const std::int32_t sn = db.FindOrCreateAccount(name + "@example.com")->sn;
    auto link = std::make_shared<FakeLink>(name, log);
    const std::uint64_t id = ranking.Accepted(link);
    ranking.Received(id, Registration(sn, name, costume));
    ranking.Poll(0.0);
    link->sent.clear();
    return {link, id};
  }
  Corrow::CPacket Ask(std::pair<std::shared_ptr<FakeLink>, std::uint64_t>& player, const Buffer& frame) {
    player.first->sent.clear();
    ranking.Received(player.second, frame);
    ranking.Poll(1.0);
    EXPECT_EQ(player.first->sent.size(), 1u);
    Corrow::CPacket reply = Read(player.first->sent.empty() ? Buffer{} : player.first->sent.back());
    reply.pop_protocol_id();
    return reply;
  }

  servertest::SendLog log;
  GameServer ranking{"ranking", db, RankingHandlers()};
  GameServer chat{"chat", db, ChatHandlers()};
};

TEST_F(RankingChatHandlersTest, RegistrationNeedsAKnownAccountAndComesBeforeEverythingElse) {
  auto link = std::make_shared<FakeLink>("x", log);
  const std::uint64_t id = ranking.Accepted(link);
  ranking.Received(id, Frame(Corrow::RANK_STAGE_REV_REQ));  // before registration: no answer
  ranking.Received(id, Registration(77, "Nobody"));
  ranking.Poll(0.0);
  ASSERT_EQ(link->sent.size(), 1u);
  Corrow::CPacket refused = Read(link->sent[0]);
  EXPECT_EQ(refused.pop_protocol_id(), Corrow::RANK_FIRST_REQ);
  EXPECT_EQ(refused.pop_byte(), 0);

  const std::int32_t sn = db.FindOrCreateAccount("real@example.com")->sn;
  ranking.Received(id, Registration(sn, "Real"));
  ranking.Poll(1.0);
  Corrow::CPacket accepted = Read(link->sent.back());
  accepted.pop_protocol_id();
  EXPECT_EQ(accepted.pop_byte(), 2);
  EXPECT_EQ(db.Nickname(sn), "Real");

  // Tied to its account now: registering another one on it is refused and renames nobody.
  const std::int32_t other = db.FindOrCreateAccount("other@example.com")->sn;
  ranking.Received(id, Registration(other, "Usurper"));
  ranking.Poll(2.0);
  Corrow::CPacket again = Read(link->sent.back());
  again.pop_protocol_id();
  EXPECT_EQ(again.pop_byte(), 0);
  EXPECT_NE(db.Nickname(other), "Usurper");
}

TEST_F(RankingChatHandlersTest, BossScoresKeepTheirFractionAndNonsenseIsIgnored) {
  auto a = Player("a");
  auto b = Player("b");
  for (double score : {100.5, std::numeric_limits<double>::quiet_NaN(), -3.0})
    ranking.Received(a.second, Frame(Corrow::RANK_BOSS_REG_REQ, [&](Corrow::CPacket& p) { p.push(score); }));
  ranking.Received(b.second, Frame(Corrow::RANK_BOSS_REG_REQ, [](Corrow::CPacket& p) { p.push(1e300); }));
  ranking.Poll(0.5);
  Corrow::CPacket list = Ask(a, Frame(Corrow::RANK_BOSS_REV_REQ));
  EXPECT_EQ(list.pop_int32(), 2);  // own place
  ASSERT_EQ(list.pop_int32(), 2);
  EXPECT_EQ(list.pop_string(), "b");
  EXPECT_EQ(list.pop_double(), 1e300);
  list.pop_byte();
  EXPECT_EQ(list.pop_string(), "a");
  EXPECT_EQ(list.pop_double(), 100.5);
}

TEST_F(RankingChatHandlersTest, ListsSendOnlyTheRowsThatFitInOneFrame) {
  // After the 4-byte header and the 4-byte count, 1,016 bytes are left for rows of a 2-byte
  // name count, the name, the stage and the costume. Best first: the long names, then a short
  // one that no longer fits.
  const struct {
    const char* what;
    std::vector<int> longNameBytes;  // ranked best first
    std::string shortName;
    int frameBytes;  // of the list sent: the long rows only
  } cases[] = {
      {"rows that fill the 1,024 bytes exactly", std::vector<int>(8, 120), "z", 1024},
      {"5 bytes left, a 7-byte row after them", {115, 120, 120, 120, 120, 120, 120, 120}, "", 1019},
  };
  for (const auto& c : cases) {
    ServerDatabase caseDb;
    ASSERT_TRUE(caseDb.Open(folder_ / c.what));
    GameServer server("ranking", caseDb, RankingHandlers());
    const auto join = [&](const std::string& name, std::int32_t stage) {
      const std::int32_t sn = caseDb.FindOrCreateAccount(name + std::to_string(stage) + "@example.com")->sn;
      auto link = std::make_shared<FakeLink>(name, log);
      const std::uint64_t id = server.Accepted(link);
      server.Received(id, Registration(sn, name, 1));
      if (stage >= 0)
        server.Received(id, Frame(Corrow::RANK_STAGE_REG_REQ, [&](Corrow::CPacket& f) { f.push(stage); }));
      return std::make_pair(link, id);
    };
    const int rows = static_cast<int>(c.longNameBytes.size());
    std::vector<std::string> names;
    for (int i = 0; i < rows; ++i) {
      names.push_back(std::string(static_cast<size_t>(c.longNameBytes[i] - 1), 'n') + std::to_string(i));
      join(names.back(), 100 - i);
    }
    join(c.shortName, 1);
    auto [me, meId] = join("me", -1);
    server.Poll(0.5);
    server.Received(meId, Frame(Corrow::RANK_STAGE_REV_REQ));
    server.Poll(1.0);
    ASSERT_EQ(me->sent.size(), 2u) << c.what;  // its registration, then the list
    EXPECT_EQ((me->sent[1][0] | (me->sent[1][1] << 8)) + 2, c.frameBytes) << c.what;
    Corrow::CPacket list = Read(me->sent[1]);
    list.pop_protocol_id();
    ASSERT_EQ(list.pop_int32(), rows) << c.what;
    for (int row = 0; row < rows; ++row) {
      EXPECT_EQ(list.pop_string(), names[static_cast<size_t>(row)]) << c.what;
      EXPECT_EQ(list.pop_int32(), 100 - row) << c.what;
      EXPECT_EQ(list.pop_byte(), 1) << c.what;
    }
  }
}

// A nickname of any length is kept at 149 bytes, cut where a character ends, so a list and an
// opponent reply that carry it still decode whole.
TEST_F(RankingChatHandlersTest, RegisteredNicknamesAreCutToTheRecordsBound) {
  const std::string twoByte = "\xC3\xA9";  // one character, two bytes
  const struct {
    const char* what;
    std::string name;
    std::string kept;
  } cases[] = {
      {"149 bytes", std::string(149, 'a'), std::string(149, 'a')},
      {"1,000 bytes", std::string(1000, 'b'), std::string(149, 'b')},
      {"a character across the bound", std::string(148, 'c') + twoByte, std::string(148, 'c')},
      {"a character ending on the bound", std::string(147, 'd') + twoByte + "e", std::string(147, 'd') + twoByte},
  };
  for (const auto& c : cases) {
    const std::int32_t sn = db.FindOrCreateAccount(std::string(c.what) + "@example.com")->sn;
    auto link = std::make_shared<FakeLink>(c.what, log);
    ranking.Received(ranking.Accepted(link), Registration(sn, c.name));
    ranking.Poll(0.0);
    ASSERT_EQ(link->sent.size(), 1u) << c.what;
    EXPECT_EQ(db.Nickname(sn), c.kept) << c.what;
  }
}

TEST_F(RankingChatHandlersTest, ArenaRatingsMoveAndTheOpponentIsTheClosestOtherSnapshot) {
  auto a = Player("a");
  Corrow::CPacket none = Ask(a, Frame(Corrow::RANK_PVP_START_REQ));
  EXPECT_EQ(none.pop_byte(), 1);  // nobody else has a snapshot

  auto b = Player("b");
  auto c = Player("c");
  // Each result below is for a duel its connection was offered.
  Ask(b, Frame(Corrow::RANK_PVP_START_REQ));
  Ask(b, Frame(Corrow::RANK_PVP_START_REQ));
  Ask(c, Frame(Corrow::RANK_PVP_START_REQ));
  ranking.Received(a.second, ArenaResult(true, 2, 900.0));
  ranking.Received(b.second, ArenaResult(true, 6, 700.0));
  ranking.Received(b.second, ArenaResult(true, 6, 700.0));
  ranking.Received(c.second, ArenaResult(false, 8, 500.0));
  ranking.Received(c.second, ArenaResult(true, 1, 1.0, false));  // short: ignored
  ranking.Poll(0.5);
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, 1)->score, 1020);
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, 2)->score, 1040);
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, 3)->score, 990);

  // a (1020) is as close to b (1040) as to c (990)? No: 20 against 30, so b.
  Corrow::CPacket offer = Ask(a, Frame(Corrow::RANK_PVP_START_REQ));
  EXPECT_EQ(offer.pop_byte(), 0);
  EXPECT_EQ(offer.pop_string(), "b");
  EXPECT_EQ(offer.pop_int32(), 1);  // b's arena place
  EXPECT_EQ(offer.pop_byte(), 6);
  EXPECT_EQ(offer.pop_byte(), 3);
  EXPECT_EQ(offer.pop_byte(), 4);
  EXPECT_EQ(offer.pop_float(), 2.5f);
  EXPECT_EQ(offer.pop_double(), 700.0);

  Corrow::CPacket list = Ask(c, Frame(Corrow::RANK_PVP_REV_REQ));
  EXPECT_EQ(list.pop_int32(), 3);
  EXPECT_EQ(list.pop_int32(), 990);
  EXPECT_EQ(list.pop_int32(), 3);
}

// A result counts once for each opponent reply its connection was sent; others leave the
// rating as it is (the snapshot is still the one others meet).
TEST_F(RankingChatHandlersTest, AnArenaResultCountsOnlyForADuelItWasOffered) {
  auto a = Player("a");
  ranking.Received(a.second, ArenaResult(true, 2, 900.0));
  ranking.Poll(0.5);
  EXPECT_FALSE(db.RowOf(RankingBoard::Arena, 1)) << "no duel was offered";
  EXPECT_TRUE(db.ArenaSnapshot(1));

  Ask(a, Frame(Corrow::RANK_PVP_START_REQ));
  for (int i = 0; i < 5; ++i) ranking.Received(a.second, ArenaResult(true, 2, 900.0));
  ranking.Poll(1.0);
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, 1)->score, 1020) << "one offer, one result";

  // An offer on another connection of the same account does not count here.
  auto again = std::make_shared<FakeLink>("a2", log);
  const std::uint64_t againId = ranking.Accepted(again);
  ranking.Received(againId, Registration(1, "a"));
  ranking.Received(againId, ArenaResult(true, 2, 900.0));
  ranking.Poll(2.0);
  EXPECT_EQ(db.RowOf(RankingBoard::Arena, 1)->score, 1020);
}

TEST_F(RankingChatHandlersTest, TheDailyRewardFollowsThePlaces) {
  struct Case {
    int players;  // ranked ahead of the asker, plus one
    std::int16_t gems;
  };
  std::vector<std::pair<std::shared_ptr<FakeLink>, std::uint64_t>> players;
  for (int i = 0; i < 11; ++i) {
    players.push_back(Player("p" + std::to_string(i)));
    ranking.Received(players.back().second,
                     Frame(Corrow::RANK_BOSS_REG_REQ, [&](Corrow::CPacket& p) { p.push(1000.0 - i); }));
  }
  auto unranked = Player("late");
  ranking.Poll(0.5);
  for (const Case& c : {Case{1, 100}, Case{2, 50}, Case{3, 50}, Case{4, 30}, Case{10, 30}, Case{11, 10}}) {
    Corrow::CPacket reward = Ask(players[c.players - 1], Frame(Corrow::DAY_RANK_REWARD_REQ));
    EXPECT_EQ(reward.pop_int32(), c.players);
    EXPECT_EQ(reward.pop_int32(), 0);
    EXPECT_EQ(reward.pop_int16(), c.gems) << c.players;
    EXPECT_EQ(reward.pop_int16(), 0);
  }
  Corrow::CPacket none = Ask(unranked, Frame(Corrow::DAY_RANK_REWARD_REQ));
  EXPECT_EQ(none.pop_int32(), 0);
  none.pop_int32();
  EXPECT_EQ(none.pop_int16(), 0);
}

TEST_F(RankingChatHandlersTest, ChatLinesNeedTheStartInfoAndAreRelayedToEveryone) {
  auto a = std::make_shared<FakeLink>("a", log);
  auto b = std::make_shared<FakeLink>("b", log);
  const std::uint64_t aId = chat.Accepted(a);
  const std::uint64_t bId = chat.Accepted(b);
  chat.Poll(0.0);  // both connections are known before anyone speaks
  const auto say = [](std::string_view line) {
    return Frame(Corrow::CHAT_CHATSEND_REQ, [&](Corrow::CPacket& p) { p.push(line); });
  };
  chat.Received(aId, say("too early"));
  chat.Received(aId, Frame(Corrow::CHAT_STARTINFO_REQ, [](Corrow::CPacket& p) {
    p.push(std::string_view("Aria"));
    p.push(std::int32_t{12});
  }));
  chat.Received(aId, say("hello"));
  chat.Received(aId, say(""));
  chat.Received(aId, say(std::string(1016, 'x')));  // fits its request, not the relay
  chat.Poll(0.5);
  ASSERT_EQ(b->sent.size(), 1u);
  Corrow::CPacket relay = Read(b->sent[0]);
  EXPECT_EQ(relay.pop_protocol_id(), Corrow::CHAT_CHATSEND_REQ);
  EXPECT_EQ(relay.pop_int32(), 12);
  EXPECT_EQ(relay.pop_string(), "hello");
  ASSERT_EQ(a->sent.size(), 2u);  // its start batch (empty) and its own line
  ASSERT_EQ(db.RecentChatLines(10).size(), 1u);
  EXPECT_EQ(db.RecentChatLines(10)[0].nickname, "Aria");

  chat.Received(bId, Frame(Corrow::CHAT_STARTINFO_REQ, [](Corrow::CPacket& p) {
    p.push(std::string_view("Bryn"));
    p.push(std::int32_t{-1});
  }));
  chat.Poll(1.0);
  Corrow::CPacket batch = Read(b->sent.back());
  EXPECT_EQ(batch.pop_protocol_id(), Corrow::CHAT_STARTINFO_REQ);
  ASSERT_EQ(batch.pop_byte(), 1);
  EXPECT_EQ(batch.pop_int32(), 12);
  EXPECT_EQ(batch.pop_string(), "hello");
}

// A client that introduces itself gets the newest of the last 50 lines that fit in one frame
// (a count byte, then rank and line each), oldest first.
TEST_F(RankingChatHandlersTest, TheStartBatchCarriesTheNewestLinesThatFit) {
  const struct {
    const char* what;
    int lines;
    size_t lineBytes;
    int sent;  // the newest ones
  } cases[] = {
      {"more lines than a batch holds", 60, 3, 50},
      {"lines too long for all to fit", 10, 200, 4},  // 4 entries of 206 bytes in 1,019
      {"two lines a byte too long together", 2, 504, 1},  // 2 entries of 510 bytes
  };
  for (const auto& c : cases) {
    ServerDatabase caseDb;
    ASSERT_TRUE(caseDb.Open(folder_ / c.what));
    GameServer server("chat", caseDb, ChatHandlers());
    for (int i = 0; i < c.lines; ++i) {
      std::string line = std::to_string(i);
      line.resize(c.lineBytes, '.');
      ASSERT_TRUE(caseDb.AddChatLine(1, "Aria", i, line)) << c.what;
    }
    auto link = std::make_shared<FakeLink>("a", log);
    server.Received(server.Accepted(link), Frame(Corrow::CHAT_STARTINFO_REQ, [](Corrow::CPacket& p) {
      p.push(std::string_view("Bryn"));
      p.push(std::int32_t{3});
    }));
    server.Poll(0.0);
    ASSERT_EQ(link->sent.size(), 1u) << c.what;
    Corrow::CPacket batch = Read(link->sent[0]);
    batch.pop_protocol_id();
    ASSERT_EQ(batch.pop_byte(), c.sent) << c.what;
    for (int i = c.lines - c.sent; i < c.lines; ++i) {
      EXPECT_EQ(batch.pop_int32(), i) << c.what;
      EXPECT_EQ(batch.pop_string().rfind(std::to_string(i), 0), 0u) << c.what;
    }
  }
}

// The server keeps the client's pace of a line every 3 seconds: lines sooner are dropped and
// logged once, and a connection that goes on sending them is closed.
TEST_F(RankingChatHandlersTest, ChatLinesSoonerThanThePaceAreDroppedAndAFloodIsClosed) {
  auto a = std::make_shared<FakeLink>("a", log);
  auto b = std::make_shared<FakeLink>("b", log);
  const std::uint64_t aId = chat.Accepted(a);
  const std::uint64_t bId = chat.Accepted(b);
  const auto say = [](std::string_view line) {
    return Frame(Corrow::CHAT_CHATSEND_REQ, [&](Corrow::CPacket& p) { p.push(line); });
  };
  const Buffer start = Frame(Corrow::CHAT_STARTINFO_REQ, [](Corrow::CPacket& p) {
    p.push(std::string_view("Aria"));
    p.push(std::int32_t{12});
  });
  chat.Received(aId, start);
  chat.Received(aId, say("first"));
  chat.Poll(10.0);
  b->sent.clear();
  {
    tv::LogCapture capture;
    chat.Received(aId, say("too soon"));
    chat.Poll(11.0);
    chat.Received(aId, say("still too soon"));
    chat.Poll(12.0);
    EXPECT_EQ(capture.Count("sooner than every 3 s"), 1);
  }
  chat.Received(aId, say("in pace"));  // 3 s after the line kept, less what delivery may take
  chat.Poll(12.6);
  ASSERT_EQ(b->sent.size(), 1u);
  Corrow::CPacket relay = Read(b->sent[0]);
  relay.pop_protocol_id();
  relay.pop_int32();
  EXPECT_EQ(relay.pop_string(), "in pace");
  EXPECT_FALSE(a->closed);

  tv::LogCapture capture;
  for (int i = 0; i < 10; ++i) chat.Received(aId, say("flood"));
  chat.Poll(13.0);
  EXPECT_TRUE(a->closed);
  EXPECT_TRUE(capture.Contains("keeps sending lines too soon; closed"));
  EXPECT_EQ(b->sent.size(), 1u) << "nothing of the flood was relayed";
  EXPECT_EQ(db.RecentChatLines(10).size(), 2u);

  // Another connection's pace is its own.
  chat.Received(bId, start);
  chat.Received(bId, say("hello"));
  chat.Poll(13.1);
  EXPECT_EQ(db.RecentChatLines(10).size(), 3u);
}

}  // namespace
}  // namespace tv::server
