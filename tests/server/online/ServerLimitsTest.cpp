// The servers' own limits with fake connections: a connection's bounded queue, the frames a
// poll takes from each connection, the time-out for a connection that never speaks, the caps
// on connections and the log lines held back in a flood.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/Log.h"
#include "game/net/corrow/PROTOCOL.h"
#include "server/online/ConnectionCounter.h"
#include "server/online/FrameQueue.h"
#include "server/online/GameServer.h"
#include "server/online/Handlers.h"
#include "server/online/LimitOptions.h"
#include "server/online/LogLimiter.h"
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

Buffer LoginRequest(std::string_view email) {
  Corrow::CPacket p;
  p.set_protocol(Corrow::FIRST_SN_REQ);
  p.push(email);
  p.push(std::int32_t{3});
  return Received(p);
}

std::int32_t SerialOf(const Buffer& reply) {
  Corrow::CPacket r = Read(reply);
  r.pop_protocol_id();
  r.pop_byte();
  return r.pop_int32();
}

class ServerLimitsTest : public DatabaseInFolder {
 protected:
  std::shared_ptr<FakeLink> Connect(GameServer& server, const std::string& name, std::uint64_t& id) {
    auto link = std::make_shared<FakeLink>(name, log);
    id = server.Accepted(link);
    return link;
  }

  servertest::SendLog log;
};

TEST_F(ServerLimitsTest, AConnectionPastItsQueueIsClosedAndItsFramesDroppedWhileTheOthersGoOn) {
  ServerLimits limits;
  limits.maxQueuedFrames = 4;
  GameServer login("login", db, LoginHandlers(), limits);
  std::uint64_t flooderId = 0, playerId = 0;
  auto flooder = Connect(login, "flooder", flooderId);
  auto player = Connect(login, "player", playerId);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(login.Received(flooderId, LoginRequest("f" + std::to_string(i) + "@x")));
  EXPECT_FALSE(login.Received(flooderId, LoginRequest("over@x")));
  EXPECT_FALSE(login.Received(flooderId, LoginRequest("later@x")));  // refused from then on
  EXPECT_TRUE(login.Received(playerId, LoginRequest("player@x")));
  LogCapture capture;
  login.Poll(1.0);
  EXPECT_TRUE(flooder->closed);
  EXPECT_TRUE(flooder->sent.empty());  // none of its frames made an account
  EXPECT_EQ(capture.Count("closed: more than 4 frames waiting"), 1);
  ASSERT_EQ(player->sent.size(), 1u);
  EXPECT_EQ(SerialOf(player->sent[0]), 1);
  EXPECT_FALSE(player->closed);
  // Its end arrives: it is forgotten, and a poll logs nothing more about it.
  login.Removed(flooderId);
  login.Poll(2.0);
  EXPECT_EQ(login.Connections().size(), 1u);
  EXPECT_EQ(capture.Count("frames waiting"), 1);
}

TEST_F(ServerLimitsTest, PastTheBytesBoundOverAllServersTheConnectionHoldingTheMostIsClosed) {
  // Two servers sharing one bound of 3 KB: one connection queues many frames, the others a few.
  auto budget = std::make_shared<InboxBudget>(3 * 1024);
  GameServer login("login", db, LoginHandlers(), {}, budget);
  GameServer chat("chat", db, ChatHandlers(), {}, budget);
  std::uint64_t bigId = 0, smallId = 0, playerId = 0;
  auto big = Connect(chat, "big", bigId);
  auto small = Connect(chat, "small", smallId);
  auto player = Connect(login, "player", playerId);
  EXPECT_TRUE(login.Received(playerId, LoginRequest("player@x")));
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(chat.Received(smallId, RawFrame({2, 0, 99, 0})));
  bool refused = false;
  for (int i = 0; i < 200 && !refused; ++i) refused = !chat.Received(bigId, LoginRequest("big@x"));
  EXPECT_TRUE(refused);  // the frame that passed the bound was the big one's own
  EXPECT_FALSE(chat.Received(bigId, RawFrame({2, 0, 99, 0})));  // and it is refused from then on
  EXPECT_LE(budget->held(), budget->maxBytes());
  LogCapture capture;
  login.Poll(1.0);
  chat.Poll(1.0);
  chat.Poll(2.0);
  EXPECT_TRUE(big->closed);
  EXPECT_FALSE(small->closed);
  EXPECT_EQ(capture.Count("passed 3072 bytes; its frames are dropped"), 1);
  ASSERT_EQ(player->sent.size(), 1u);  // the other server's connection was served
  EXPECT_EQ(budget->held(), 0u);       // everything taken or dropped
}

TEST(FrameQueue, KeepsFramesAsTheirBytesAndHandsThemOutWhole) {
  FrameQueue queue;
  const Buffer frames[] = {RawFrame({2, 0, 99, 0}), RawFrame({5, 0, 4, 0, 'a', 'b', 'c'}), RawFrame({0, 0})};
  for (int round = 0; round < 3000; ++round) {
    for (const Buffer& frame : frames) queue.Push(frame);
  }
  EXPECT_EQ(queue.frames(), 9000u);
  EXPECT_LT(queue.heldBytes(), 2u * 3000u * (4 + 7 + 2));  // no allocation of its own per frame
  for (int round = 0; round < 3000; ++round) {
    for (const Buffer& frame : frames) {
      Buffer out;
      out.fill(0xEE);
      queue.PopInto(out);
      ASSERT_EQ(out, frame) << round;  // zero past its end, as it arrived
    }
  }
  EXPECT_TRUE(queue.empty());
  EXPECT_LE(queue.heldBytes(), 4096u);
}

// The login server, answering every sign-in a connection asks for (the real one answers one a
// connection): each frame then shows in a reply, in the order it was handled.
HandlerTable SignInEveryFrame() {
  HandlerTable table = LoginHandlers();
  table[Corrow::FIRST_SN_REQ] = [signIn = table[Corrow::FIRST_SN_REQ]](ServerRequest& request) {
    request.connection.counts.signInAsked = false;
    signIn(request);
  };
  return table;
}

TEST_F(ServerLimitsTest, APollTakesABoundedNumberOfFramesFromEachConnectionInTheirOrder) {
  ServerLimits limits;
  limits.framesPerPoll = 2;
  GameServer login("login", db, SignInEveryFrame(), limits);
  std::uint64_t busyId = 0, otherId = 0;
  auto busy = Connect(login, "busy", busyId);
  auto other = Connect(login, "other", otherId);
  for (int i = 0; i < 5; ++i) login.Received(busyId, LoginRequest("b" + std::to_string(i) + "@x"));
  login.Received(otherId, LoginRequest("o@x"));
  login.Removed(busyId);  // its end is held back until its last frame is handled
  login.Poll(0.1);
  ASSERT_EQ(busy->sent.size(), 2u);
  ASSERT_EQ(other->sent.size(), 1u);
  EXPECT_EQ(SerialOf(other->sent[0]), 3);  // served in the first poll, after two of the busy one's
  login.Poll(0.2);
  EXPECT_EQ(busy->sent.size(), 4u);
  EXPECT_EQ(login.Connections().size(), 2u);
  // The last frame is handled with the end it came before: the connection hears nothing more.
  login.Poll(0.3);
  EXPECT_EQ(busy->sent.size(), 4u);
  EXPECT_EQ(login.Connections().size(), 1u);
  EXPECT_EQ(db.FindOrCreateAccount("b4@x")->sn, 6);
  // Its frames kept their order across the polls: b0..b3 got 1, 2, 4, 5.
  const std::int32_t expected[] = {1, 2, 4, 5};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(SerialOf(busy->sent[i]), expected[i]) << i;
}

TEST_F(ServerLimitsTest, AConnectionThatSendsNoWholeFrameInTimeIsClosed) {
  ServerLimits limits;
  limits.firstFrameSeconds = 10.0;
  GameServer login("login", db, LoginHandlers(), limits);
  std::uint64_t silentId = 0, speakerId = 0;
  login.Poll(100.0);
  auto silent = Connect(login, "silent", silentId);
  auto speaker = Connect(login, "speaker", speakerId);
  login.Poll(101.0);  // both accepted at 101 s
  login.Received(speakerId, LoginRequest("s@x"));
  login.Poll(102.0);
  LogCapture capture;
  login.Poll(110.9);
  EXPECT_FALSE(silent->closed);
  login.Poll(111.0);
  EXPECT_TRUE(silent->closed);
  EXPECT_FALSE(speaker->closed);
  login.Poll(200.0);
  EXPECT_FALSE(speaker->closed);  // once it has spoken, quiet is its right
  EXPECT_EQ(capture.Count("no whole frame within 10 s"), 1);
}

TEST_F(ServerLimitsTest, APollBoundedOverAllGoesOnWithTheConnectionsThatHadToWait) {
  ServerLimits limits;
  limits.framesPerPoll = 2;
  limits.framesPerPollInAll = 2;
  GameServer login("login", db, SignInEveryFrame(), limits);
  std::vector<std::shared_ptr<FakeLink>> links;
  std::vector<std::uint64_t> ids(3);
  for (int i = 0; i < 3; ++i) {
    links.push_back(Connect(login, "c" + std::to_string(i), ids[i]));
    for (int f = 0; f < 4; ++f) login.Received(ids[i], LoginRequest("c" + std::to_string(i * 4 + f) + "@x"));
  }
  // Frames handled by each connection after each poll: 2 a poll, shared by those waiting, and
  // a poll that ran out starts with the connection that had to wait.
  const std::vector<std::vector<size_t>> expected = {{1, 1, 0}, {2, 1, 1}, {2, 2, 2}, {3, 3, 2}, {4, 3, 3}, {4, 4, 4}};
  for (size_t poll = 0; poll < expected.size(); ++poll) {
    login.Poll(0.1 * static_cast<double>(poll + 1));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(links[i]->sent.size(), expected[poll][i]) << "poll " << poll << " c" << i;
  }
}

TEST_F(ServerLimitsTest, AConnectionSilentPastItsLimitIsClosed) {
  ServerLimits limits;
  limits.silenceSeconds = 60.0;
  GameServer data("data", db, LoginHandlers(), limits);
  std::uint64_t quietId = 0, talkerId = 0;
  auto quiet = Connect(data, "quiet", quietId);
  auto talker = Connect(data, "talker", talkerId);
  data.Received(quietId, RawFrame({2, 0, 1, 0}));
  data.Received(talkerId, RawFrame({2, 0, 1, 0}));
  data.Poll(100.0);
  LogCapture capture;
  for (double now = 110.0; now < 200.0; now += 10.0) {
    data.Received(talkerId, RawFrame({2, 0, 1, 0}));  // a ping is a frame too
    data.Poll(now);
    EXPECT_EQ(quiet->closed, now >= 160.0) << now;
  }
  EXPECT_FALSE(talker->closed);
  EXPECT_EQ(capture.Count("nothing sent for 60 s"), 1);
}

TEST(ConnectionCounter, RefusesPastTheAddressCapAndCountsEndsBack) {
  ConnectionCounter counter(2, 3);
  using A = ConnectionCounter::Admission;
  const struct {
    const char* address;
    A expected;
  } steps[] = {
      {"10.0.0.1", A::Admitted}, {"10.0.0.1", A::Admitted}, {"10.0.0.1", A::AddressFull},
      {"10.0.0.2", A::Admitted},
      {"10.0.0.3", A::AllFull},  // no connection can be closed yet to make room
  };
  std::vector<std::shared_ptr<ConnectionPlace>> places;
  for (const auto& step : steps) {
    ConnectionCounter::Admitted admitted = counter.Admit(step.address);
    EXPECT_EQ(admitted.result, step.expected) << step.address;
    EXPECT_EQ(admitted.place != nullptr, step.expected == A::Admitted) << step.address;
    if (admitted.place) places.push_back(admitted.place);
  }
  EXPECT_EQ(counter.open(), 3);
  counter.Release(places[0]);
  counter.Release(places[0]);  // an end counts once
  EXPECT_EQ(counter.open(), 2);
  EXPECT_EQ(counter.Admit("10.0.0.3").result, A::Admitted);
  EXPECT_EQ(counter.Admit("10.0.0.3").result, A::AllFull);
  EXPECT_EQ(AddressOf("127.0.0.1:40000"), "127.0.0.1");
  EXPECT_EQ(AddressOf("[::1]:40000"), "[::1]");
}

TEST(ConnectionCounter, WhenAllPlacesAreTakenTheLongestSilentMakesRoom) {
  ConnectionCounter counter(10, 3);
  std::vector<std::string> closed;
  std::vector<std::shared_ptr<ConnectionPlace>> places;
  for (const char* address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"}) {
    places.push_back(counter.Admit(address).place);
    counter.SetClose(places.back(), [&closed, address] { closed.push_back(address); });
  }
  // The first two speak after the third was admitted: the third is now the longest silent.
  counter.Heard(*places[1]);
  counter.Heard(*places[0]);
  ConnectionCounter::Admitted admitted = counter.Admit("10.0.0.9");
  ASSERT_TRUE(admitted.place);
  EXPECT_EQ(admitted.madeRoomFrom, "10.0.0.3");
  ASSERT_TRUE(admitted.closeToMakeRoom);
  admitted.closeToMakeRoom();
  EXPECT_EQ(closed, std::vector<std::string>{"10.0.0.3"});
  EXPECT_EQ(counter.open(), 3);
  counter.Release(places[2]);  // its end comes later: its place was already given up
  EXPECT_EQ(counter.open(), 3);
  // The next to go is the one heard longest ago; the newcomer without its close yet is spared.
  EXPECT_EQ(counter.Admit("10.0.0.8").madeRoomFrom, "10.0.0.2");
}

TEST(LogLimiter, WritesTheFirstFewThenOneASecondWithTheCountHeldBack) {
  LogLimiter limiter(3, 1.0);
  const struct {
    const char* kind;
    double now;
    const char* expected;  // nullptr: held back
  } steps[] = {
      {"a", 0.0, "line"},
      {"a", 0.1, "line"},
      {"a", 0.2, "line"},
      {"a", 0.3, nullptr},
      {"b", 0.3, "line"},  // another kind has its own count
      {"a", 1.1, nullptr},  // under a second since the last line of its kind written
      {"a", 1.2, "line (2 more like it held back)"},
      {"a", 1.3, nullptr},
      {"a", 5.0, "line (1 more like it held back)"},
      {"a", 9.0, "line"},
  };
  for (const auto& step : steps) {
    const std::optional<std::string> out = limiter.Pass(step.kind, "line", step.now);
    if (step.expected) {
      EXPECT_EQ(out, std::optional<std::string>(step.expected)) << step.kind << " at " << step.now;
    } else {
      EXPECT_FALSE(out) << step.kind << " at " << step.now;
    }
  }
}

TEST_F(ServerLimitsTest, AFloodOfUnknownFramesWritesAFewLines) {
  ServerLimits limits;
  limits.framesPerPoll = 100000;
  limits.framesPerPollInAll = 100000;
  limits.maxQueuedFrames = 100000;
  GameServer login("login", db, LoginHandlers(), limits);
  std::uint64_t id = 0;
  auto link = Connect(login, "a", id);
  LogCapture capture;
  for (int poll = 0; poll < 3; ++poll) {
    for (int i = 0; i < 10000; ++i) login.Received(id, RawFrame({2, 0, 99, 0}));
    login.Poll(poll * 0.5);
  }
  // 5 at once, then one at 1.0 s, which says how many it held back.
  EXPECT_EQ(capture.Count("no handler for frame 99"), LogLimiter::kFirstFew + 1);
  EXPECT_TRUE(capture.Contains("(19995 more like it held back)"));
}

TEST(LimitOptions, SetTheirLimitOrSayWhatTheyTake) {
  const struct {
    const char* name;
    const char* value;
    LimitOption expected;
  } cases[] = {
      {"--ping-every", "0.05", LimitOption::Set},  // the shortest
      {"--ping-every", "1", LimitOption::Set},
      {"--first-frame-seconds", "2.5", LimitOption::Set},
      {"--max-queued-frames", "100", LimitOption::Set},
      {"--frames-per-poll", "1", LimitOption::Set},  // the least that lets anything through
      {"--frames-per-poll", "8", LimitOption::Set},
      {"--max-connections", "20", LimitOption::Set},
      {"--max-connections-per-address", "10", LimitOption::Set},
      {"--max-queued-bytes", "1048576", LimitOption::Set},
      {"--frames-per-poll-in-all", "500", LimitOption::Set},
      {"--silence-seconds", "0", LimitOption::Set},  // no limit
      {"--silence-seconds", "90", LimitOption::Set},
      {"--silence-seconds", "-1", LimitOption::BadValue},
      {"--max-queued-bytes", "100", LimitOption::BadValue},  // not even one frame
      {"--ping-every", "0", LimitOption::BadValue},       // a ping every poll
      {"--ping-every", "soon", LimitOption::BadValue},
      {"--max-queued-frames", "0", LimitOption::BadValue},  // every frame would close its connection
      {"--max-connections", "-3", LimitOption::BadValue},
      {"--frames-per-poll", "1.5", LimitOption::BadValue},
      {"--max-frames", "3", LimitOption::Unknown},
  };
  ServerLimits limits;
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(SetLimitOption(c.name, c.value, limits, error), c.expected) << c.name << " " << c.value;
    EXPECT_EQ(error.empty(), c.expected != LimitOption::BadValue) << error;
  }
  // What was set, and nothing the bad values tried.
  EXPECT_EQ(limits.pingEvery, 1.0);
  EXPECT_EQ(limits.firstFrameSeconds, 2.5);
  EXPECT_EQ(limits.maxQueuedFrames, 100u);
  EXPECT_EQ(limits.framesPerPoll, 8u);
  EXPECT_EQ(limits.maxConnections, 20);
  EXPECT_EQ(limits.maxConnectionsPerAddress, 10);
  EXPECT_EQ(limits.maxQueuedBytes, 1048576u);
  EXPECT_EQ(limits.framesPerPollInAll, 500u);
  EXPECT_EQ(limits.silenceSeconds, 90.0);
}

}  // namespace
}  // namespace tv::server
