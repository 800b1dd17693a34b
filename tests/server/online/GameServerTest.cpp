/*
 * Drives the game server by hand, with fake links and a made-up clock, so no test waits on real
 * time or sockets. Each test accepts links, hands frames to the server under the connection
 * numbers it got back, and calls Poll with a time; replies and pings are then read from the link,
 * or from the log all links share when the order across connections matters. Times passed to Poll
 * go forward within a test.
 */
#include "server/online/GameServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/Handlers.h"
#include "tests/server/online/FakeLink.h"
#include "tests/server/DatabaseInFolder.h"

namespace tv::server {
namespace {

using servertest::Buffer;
using servertest::FakeLink;
using servertest::RawFrame;
using servertest::Read;
using servertest::Received;

namespace fs = std::filesystem;

Buffer LoginRequest(std::string_view email, std::int32_t language = 3) {
  Corrow::CPacket p;
  p.set_protocol(Corrow::FIRST_SN_REQ);
  p.push(email);
  p.push(language);
  return Received(p);
}

// The fields stand in the order the reply carries them: one byte, then two 32-bit numbers.
struct LoginReply {
  int hasSave;
  std::int32_t sn;
  std::int32_t group;
  bool operator==(const LoginReply&) const = default;
};

LoginReply ReadLoginReply(const Buffer& frame) {
  Corrow::CPacket r = Read(frame);
  EXPECT_EQ(r.pop_protocol_id(), Corrow::FIRST_SN_REQ);
  // Each pop moves the read position on, so the byte must be taken before the serial number, and
  // that before the group.
  LoginReply reply{r.pop_byte(), 0, 0};
  reply.sn = r.pop_int32();
  reply.group = r.pop_int32();
  return reply;
}

// The log and the database belong to the fixture and each server is local to its test, so the
// server goes first and its references stay valid.
class GameServerTest : public DatabaseInFolder {
 protected:
  std::shared_ptr<FakeLink> Connect(GameServer& server, const std::string& name, std::uint64_t* id = nullptr) {
    auto link = std::make_shared<FakeLink>(name, log);
    const std::uint64_t assigned = server.Accepted(link);
    if (id) *id = assigned;
    return link;
  }

  servertest::SendLog log;
};

TEST_F(GameServerTest, LoginAnswersWithTheAccountAndItsGroup) {
  GameServer login("login", db, LoginHandlers());
  double now = 0.0;
  // Each sign-in on its own connection, as the client makes them.
  const auto signIn = [&](std::string_view email) {
    std::uint64_t id = 0;
    auto link = Connect(login, std::string(email), &id);
    login.Received(id, LoginRequest(email));
    login.Poll(now += 1.0);
    EXPECT_EQ(link->sent.size(), 1u) << email;
    // The expectation above does not stop the test, so an unanswered sign-in gives an all-zero
    // reply here rather than calling back() on an empty vector.
    return link->sent.empty() ? LoginReply{} : ReadLoginReply(link->sent.back());
  };
  EXPECT_EQ(signIn("first@example.com"), (LoginReply{0, 1, 0}));
  EXPECT_EQ(signIn("second@example.com"), (LoginReply{0, 2, 1}));
  EXPECT_EQ(signIn("first@example.com"), (LoginReply{0, 1, 0}));

  ASSERT_TRUE(db.StoreSaveRecord(2, servertest::Buffer{}));
  EXPECT_EQ(signIn("second@example.com"), (LoginReply{1, 2, 1}));  // a stored record is announced
}

TEST_F(GameServerTest, MalformedOrUnknownFramesAreLoggedAndTheConnectionGoesOn) {
  // A frame that cannot be read is no sign-in, so the good one after it is answered; a
  // sign-in with an unusable e-mail is the connection's one sign-in.
  const struct {
    const char* name;
    // The first two bytes are the body length and the next two the identifier, low byte first: {2,
    // 0, 0x7F, 0x7F} is a body of 2 with identifier 0x7F7F, or 32639. In the second case 0xFE,
    // 0xFF reads as a count of -2.
    Buffer frame;
    const char* logged;
    bool goodOneAnswered;
  } cases[] = {
      // body 8: id 0, a string count of 100 bytes in a body that has 4 after it
      {"string count past the body", RawFrame({8, 0, 0, 0, 100, 0, 'a', 'b', 'c', 'd'}), "malformed frame 0", true},
      {"negative string count", RawFrame({6, 0, 0, 0, 0xFE, 0xFF, 'a', 'b'}), "malformed frame 0", true},
      {"no e-mail at all", RawFrame({2, 0, 0, 0}), "without a usable e-mail", false},
      {"an e-mail too long", LoginRequest(std::string(300, 'x')), "without a usable e-mail", false},
      {"an identifier without a handler", RawFrame({2, 0, 13, 0}), "no handler for frame 13", true},
      {"an identifier past the last", RawFrame({2, 0, 0x7F, 0x7F}), "no handler for frame 32639", true},
  };
  // All cases share one server and database: the first creates the good account as number 1, and
  // later answered cases must find it again.
  GameServer login("login", db, LoginHandlers());
  double now = 0.0;
  for (const auto& c : cases) {
    LogCapture capture;
    std::uint64_t id = 0;
    auto link = Connect(login, c.name, &id);
    login.Received(id, c.frame);
    login.Received(id, LoginRequest("good@example.com"));
    login.Poll(now += 0.1);
    EXPECT_TRUE(capture.Contains(c.logged)) << c.name;
    EXPECT_FALSE(capture.Contains("good@example.com")) << c.name;  // e-mails never reach the log
    // This stops the test on a mismatch, which keeps back() below from reading an empty vector.
    ASSERT_EQ(link->sent.size(), c.goodOneAnswered ? 1u : 0u) << c.name;  // only the good frame is answered
    if (c.goodOneAnswered) EXPECT_EQ(ReadLoginReply(link->sent.back()).sn, 1) << c.name;
    EXPECT_FALSE(link->closed) << c.name;
  }
}

TEST_F(GameServerTest, ConnectionsAreHandledInAcceptOrderWhateverTheArrivalOrder) {
  GameServer login("login", db, LoginHandlers());
  std::uint64_t first = 0, second = 0, third = 0;
  Connect(login, "first", &first);
  Connect(login, "second", &second);
  Connect(login, "third", &third);
  login.Received(third, LoginRequest("c@example.com"));
  login.Received(second, LoginRequest("b@example.com"));
  login.Received(first, LoginRequest("a@example.com"));
  login.Poll(0.0);
  ASSERT_EQ(log.frames.size(), 3u);
  const std::pair<std::string, std::int32_t> expected[] = {{"first", 1}, {"second", 2}, {"third", 3}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(log.frames[i].first, expected[i].first);
    EXPECT_EQ(ReadLoginReply(log.frames[i].second).sn, expected[i].second);
  }
}

TEST_F(GameServerTest, EveryConnectionHearsSomethingAtLeastEveryFiveSeconds) {
  GameServer data("data", db, DataHandlers());
  auto quiet = Connect(data, "quiet");
  auto other = Connect(data, "other");
  std::vector<double> quietTimes;
  size_t seen = 0;
  // One simulated minute at 64 polls a second, both ends included. Sixty-fourths are exact in a
  // double, so frame 320 is exactly 5.0 and no ping slips a poll through rounding.
  for (int frame = 0; frame <= 64 * 60; ++frame) {
    const double now = frame / 64.0;
    data.Poll(now);
    while (seen < quiet->sent.size()) {
      EXPECT_EQ(Read(quiet->sent[seen]).pop_protocol_id(), Corrow::PING_REQ);
      quietTimes.push_back(now);
      ++seen;
    }
  }
  ASSERT_EQ(quietTimes.size(), 12u);  // at 5, 10, ... 60 seconds
  double last = 0.0;
  for (double t : quietTimes) {
    // A ping can go out only during a poll, so a gap may exceed the interval by up to one poll
    // step.
    EXPECT_LE(t - last, ServerLimits{}.pingEvery + 1.0 / 64.0);
    last = t;
  }
  EXPECT_EQ(other->sent.size(), 12u);
}

TEST_F(GameServerTest, AReplyPutsTheNextPingOff) {
  GameServer login("login", db, LoginHandlers());
  std::uint64_t id = 0;
  auto link = Connect(login, "a", &id);
  login.Poll(0.0);
  login.Received(id, LoginRequest("a@example.com"));
  // The reply at 4.0 restarts the five-second wait, making the ping due at 9.0. Counted from the
  // first poll it would have been due at 5.0 and would show up at 8.9.
  login.Poll(4.0);
  login.Poll(8.9);
  ASSERT_EQ(link->sent.size(), 1u);  // the reply at 4 s, no ping yet
  login.Poll(9.0);
  ASSERT_EQ(link->sent.size(), 2u);
  EXPECT_EQ(Read(link->sent[1]).pop_protocol_id(), Corrow::PING_REQ);
}

TEST_F(GameServerTest, AnEndedConnectionIsForgottenAndHearsNothingMore) {
  GameServer chat("chat", db, ChatHandlers());
  std::uint64_t goneId = 0;
  auto gone = Connect(chat, "gone", &goneId);
  auto stays = Connect(chat, "stays");
  chat.Poll(0.0);
  // The frame and the removal both come before the next poll, so that one poll has to deal with a
  // request from a connection that has already ended.
  chat.Received(goneId, RawFrame({2, 0, Corrow::CHAT_STARTINFO_REQ, 0}));  // its last frame, then its end
  chat.Removed(goneId);
  chat.Poll(1.0);
  EXPECT_EQ(chat.Connections().size(), 1u);
  chat.Broadcast(NewFrame(Corrow::CHAT_CHATSEND_REQ));
  // Nineteen seconds after the last poll, the remaining link still gets a single ping: missed
  // intervals are not made up for.
  chat.Poll(20.0);
  EXPECT_TRUE(gone->sent.empty());
  EXPECT_EQ(stays->sent.size(), 2u);  // the broadcast and a ping
  chat.CloseAll();
  EXPECT_TRUE(stays->closed);
}

}  // namespace
}  // namespace tv::server
