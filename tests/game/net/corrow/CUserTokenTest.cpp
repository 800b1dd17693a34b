/*
 * Runs a connection token against a scripted stream, where the test itself completes each receive
 * and send, so the state between two completions can be checked. Delivered bytes travel through
 * the token to a recording peer, while sent packets go through the token's queue to the stream,
 * which notes what was started, written and withdrawn. A connection's end reaches the peer through
 * the completion of the outstanding receive, so tests that close the stream still have to complete
 * that receive.
 */
#include "game/net/corrow/CUserToken.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeNet.h"
#include "base/Log.h"
#include "game/net/corrow/CNetworkService.h"

namespace Corrow {
namespace {

using corrowtest::Bytes;
using corrowtest::Concat;
using corrowtest::FakeStream;
using corrowtest::Frame;
using corrowtest::RecordingPeer;

class Connection : public ::testing::Test {
 protected:
  void SetUp() override { Open(); }
  // Also called in the middle of a test that reopens the connection. End() asserts that a receive
  // is outstanding, hence the check for one after a protocol error has already stopped the loop.
  void TearDown() override {
    // Ends the connection so that the token lets go of its peer.
    if (!token->removed() && stream->pendingReceive) stream->End();
    stream->pendingSend = nullptr;  // a send never completed holds its token
  }
  // Replaces stream, peer and token together, so counters such as removed and queued start again
  // from zero.
  void Open() {
    stream = std::make_shared<FakeStream>();
    peer = std::make_shared<RecordingPeer>();
    token = CNetworkService::on_connect_completed(stream, [&](const std::shared_ptr<CUserToken>& t) { t->set_peer(peer); });
  }
  // Every such frame is 8 bytes: 2 of length, 2 of protocol and 4 of value. CompleteSend(8)
  // therefore means a complete write.
  static CPacket Message(std::int16_t protocol, std::int32_t value) {
    CPacket p;
    p.set_protocol(protocol);
    p.push(value);
    return p;
  }

  std::shared_ptr<FakeStream> stream;
  std::shared_ptr<RecordingPeer> peer;
  std::shared_ptr<CUserToken> token;
  tv::LogCapture log;
};

TEST_F(Connection, ReceivedFramesReachThePeerAndCountAsHandled) {
  const Bytes a = Frame(4, {1, 2});
  const Bytes b = Frame(5);
  // The 6 bytes of a and 3 of b's 4 go first; the last byte follows in a chunk of its own.
  stream->Deliver(Concat({a, Bytes(b.begin(), b.begin() + 3)}));
  stream->Deliver(Bytes(b.begin() + 3, b.end()));
  EXPECT_EQ(peer->FrameBytes(), (std::vector<Bytes>{a, b}));
  EXPECT_EQ(stream->handled, a.size() + b.size());
  EXPECT_EQ(stream->receivesStarted, 3);  // one outstanding receive at a time, always re-armed
}

TEST_F(Connection, PeerIsAttachedBeforeTheFirstReceive) {
  auto early = std::make_shared<FakeStream>();
  // The fake stream delivers this inside AsyncReceive, before on_connect_completed returns, so a
  // peer set after that call would miss the frame.
  early->preloaded.push_back(Frame(11, {3}));  // completes the very first receive at once
  auto earlyPeer = std::make_shared<RecordingPeer>();
  auto t = CNetworkService::on_connect_completed(early, [&](const std::shared_ptr<CUserToken>& tk) { tk->set_peer(earlyPeer); });
  EXPECT_EQ(earlyPeer->FrameBytes(), std::vector<Bytes>{Frame(11, {3})});
  early->End();
}

TEST_F(Connection, BadBodyLengthClosesOnceAndLogs) {
  stream->Deliver(Concat({Frame(2), Bytes{0xFF, 0x03, 0, 0}}));  // then a 1,025-byte frame
  EXPECT_EQ(peer->frames.size(), 1u);
  EXPECT_TRUE(stream->closed);
  EXPECT_EQ(peer->removed, 1);
  EXPECT_FALSE(stream->pendingReceive);  // the receive loop has ended
  EXPECT_TRUE(log.Contains("body length 1023"));
}

TEST(ConnectionLog, ItsOwnLinesGoWhereItsOwnerSays) {
  // A server passes them through its limiter; the program's log sees none of them.
  tv::LogCapture log;
  auto stream = std::make_shared<FakeStream>();
  std::vector<std::pair<std::string, std::string>> lines;  // kind, line
  auto token = CNetworkService::on_connect_completed(stream, [&](const std::shared_ptr<CUserToken>& t) {
    t->set_log([&lines](tv::LogLevel, std::string_view kind, const std::string& line) {
      lines.emplace_back(kind, line);
    });
    t->set_peer(std::make_shared<RecordingPeer>());
  });
  // The two length bytes are enough for the refusal; no body has to arrive.
  stream->Deliver(Bytes{0xFF, 0x7F});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].first, "frame length");
  EXPECT_NE(lines[0].second.find("body length 32767"), std::string::npos);
  EXPECT_TRUE(stream->closed);
  EXPECT_FALSE(log.Contains("body length"));
}

TEST_F(Connection, EndOfConnectionRemovesThePeerOnceAndEmptiesTheQueue) {
  EXPECT_TRUE(token->send(Message(6, 1)));
  EXPECT_TRUE(token->send(Message(6, 2)));
  stream->End();
  EXPECT_EQ(peer->removed, 1);
  EXPECT_EQ(token->queued_frames(), 0u);
  // Both frames count as withdrawn, 16 bytes in all, including the one whose send had started but
  // not completed.
  EXPECT_EQ(stream->withdrawn, stream->queued);  // nothing of it was written
  token->disconnect();
  stream->CompleteSend(8);  // a late completion of the first send changes nothing
  EXPECT_EQ(peer->removed, 1);
  EXPECT_FALSE(token->send(Message(6, 3)));
}

TEST_F(Connection, DisconnectEndsTheLoopThroughTheAbortedReceive) {
  token->disconnect();
  EXPECT_TRUE(stream->closed);
  EXPECT_EQ(peer->removed, 0);  // the receive completion, not disconnect, reports the end
  stream->End(std::make_error_code(std::errc::operation_canceled));
  EXPECT_EQ(peer->removed, 1);
}

TEST_F(Connection, FramesLeaveOneAtATimeInOrder) {
  CPacket first = Message(12, 0x01010101);
  EXPECT_TRUE(token->send(first));
  first.push(std::int32_t{99});  // the queue holds its own copy
  first.set_protocol(1);
  EXPECT_TRUE(token->send(Message(13, 0x02020202)));
  // The second frame stays queued until the first one's send completes.
  ASSERT_EQ(stream->sendsStarted.size(), 1u);
  EXPECT_EQ(stream->sendsStarted[0], Frame(12, {1, 1, 1, 1}));
  stream->CompleteSend(8);
  ASSERT_EQ(stream->sendsStarted.size(), 2u);
  EXPECT_EQ(stream->sendsStarted[1], Frame(13, {2, 2, 2, 2}));
  stream->CompleteSend(8);
  EXPECT_EQ(token->queued_frames(), 0u);
}

TEST_F(Connection, ShortWriteSendsTheRestBeforeTheNextFrame) {
  EXPECT_TRUE(token->send(Message(12, 0x01010101)));
  EXPECT_TRUE(token->send(Message(13, 0x02020202)));
  const Bytes first = Frame(12, {1, 1, 1, 1});
  // Of 8 bytes, 3 are written and the other 5 are sent again; then 4 go out, then the last 1. Only
  // after that does the second frame start.
  stream->CompleteSend(3);
  ASSERT_EQ(stream->sendsStarted.size(), 2u);
  EXPECT_EQ(stream->sendsStarted[1], Bytes(first.begin() + 3, first.end()));
  stream->CompleteSend(4);
  stream->CompleteSend(1);
  stream->CompleteSend(8);
  EXPECT_EQ(stream->written, Concat({first, Frame(13, {2, 2, 2, 2})}));
  EXPECT_EQ(token->queued_frames(), 0u);
}

TEST_F(Connection, FailedSendClosesTheConnection) {
  struct Case {
    const char* name;
    bool refuseStart;
    std::error_code completion;
  };
  const std::vector<Case> cases = {
      {"send cannot start", true, {}},
      {"send completes with an error", false, std::make_error_code(std::errc::broken_pipe)},
      {"send writes nothing", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs a fresh connection, because the previous one is closed by its failure.
    TearDown();
    Open();
    stream->refuseSends = c.refuseStart;
    const bool queued = token->send(Message(5, 1));
    if (!c.refuseStart) {
      EXPECT_TRUE(queued);
      // The last case reports 0 bytes and no error; this must count as a failure too, since the
      // frame would make no progress.
      stream->CompleteSend(0, c.completion);
    } else {
      EXPECT_FALSE(queued);
    }
    EXPECT_TRUE(stream->closed);
    EXPECT_FALSE(token->send(Message(5, 2)));
    stream->End();
    EXPECT_EQ(peer->removed, 1);
    EXPECT_EQ(stream->withdrawn, stream->queued);  // none of it was written
  }
}

TEST_F(Connection, FullSendQueueDropsTheConnection) {
  // No send completes here, so the frame being sent still takes up a place in the queue.
  for (std::size_t i = 0; i < CUserToken::MAX_QUEUED_FRAMES; ++i) ASSERT_TRUE(token->send(Message(5, 1)));
  EXPECT_FALSE(stream->closed);
  EXPECT_FALSE(token->send(Message(5, 1)));
  EXPECT_TRUE(stream->closed);
  EXPECT_TRUE(log.Contains("send queue is full"));
}

}  // namespace
}  // namespace Corrow
