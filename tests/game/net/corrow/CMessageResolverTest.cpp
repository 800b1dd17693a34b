#include "game/net/corrow/CMessageResolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "FakeNet.h"

namespace Corrow {
namespace {

using corrowtest::Bytes;
using corrowtest::Concat;
using corrowtest::Frame;

struct Collected {
  // Take each packet away, as the game's peer does, and drop it at once: the next frame is then
  // assembled in a packet from the pool that still holds the old bytes.
  bool takePackets = false;
  std::vector<Bytes> frames;      // each frame's own bytes
  std::vector<CPacket::Buffer> buffers;  // the whole buffer as handed over
};

// Feeds `chunks` to one resolver; false when a chunk broke the protocol.
bool Feed(CMessageResolver& resolver, const std::vector<Bytes>& chunks, Collected& out) {
  for (const Bytes& chunk : chunks) {
    // The chunk sits at an offset inside a larger receive buffer, as a receive record has it.
    Bytes record(3, 0xEE);
    record.insert(record.end(), chunk.begin(), chunk.end());
    const bool ok = resolver.on_receive(record, 3, static_cast<int>(chunk.size()), [&](PooledPacket& f) {
      EXPECT_EQ(f->position(), 2);  // reading starts at the protocol identifier
      const CPacket::Buffer& b = f->buffer();
      const int length = (b[0] | (b[1] << 8)) + 2;
      out.frames.emplace_back(b.begin(), b.begin() + length);
      out.buffers.push_back(b);
      if (out.takePackets) {
        PooledPacket taken = std::move(f);
      }
    });
    if (!ok) return false;
  }
  return true;
}

Bytes Filled(int n, std::uint8_t value) { return Bytes(static_cast<size_t>(n), value); }

TEST(CMessageResolver, DeliversEachFrameOnceWhereverTheStreamIsCut) {
  const Bytes first = Frame(13, {1, 2, 3, 4, 5});
  const Bytes second = Frame(300, Filled(290, 0x5A));  // identifier's high byte is non-zero
  const Bytes stream = Concat({first, second});
  for (size_t cut = 1; cut < stream.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    CMessageResolver resolver;
    Collected got;
    ASSERT_TRUE(Feed(resolver, {Bytes(stream.begin(), stream.begin() + cut), Bytes(stream.begin() + cut, stream.end())},
                     got));
    EXPECT_EQ(got.frames, (std::vector<Bytes>{first, second}));
  }
  CMessageResolver resolver;
  Collected got;
  std::vector<Bytes> singleBytes;
  for (std::uint8_t b : stream) singleBytes.push_back({b});
  ASSERT_TRUE(Feed(resolver, singleBytes, got));
  EXPECT_EQ(got.frames, (std::vector<Bytes>{first, second}));
}

TEST(CMessageResolver, ThreeAndAHalfFramesInOneChunk) {
  const Bytes a = Frame(1, {9, 9, 9});
  const Bytes b = Frame(2, {8});
  const Bytes c = Frame(3);
  const Bytes d = Frame(4, {7, 7, 7, 7, 7, 7});
  CMessageResolver resolver;
  Collected got;
  // First chunk: a's first two bytes. Second: the rest of a, all of b and c, the start of d.
  const Bytes secondChunk = Concat({Bytes(a.begin() + 2, a.end()), b, c, Bytes(d.begin(), d.begin() + 5)});
  ASSERT_TRUE(Feed(resolver, {Bytes(a.begin(), a.begin() + 2), secondChunk}, got));
  EXPECT_EQ(got.frames, (std::vector<Bytes>{a, b, c}));
  EXPECT_EQ(resolver.assembled(), 5);
  // A chunk smaller than what is already assembled still finishes the frame.
  ASSERT_TRUE(Feed(resolver, {Bytes(d.begin() + 5, d.end())}, got));
  EXPECT_EQ(got.frames.back(), d);
}

TEST(CMessageResolver, EveryFrameIsHandedOverZeroBeyondItsEnd) {
  const Bytes longFrame = Frame(5, Filled(600, 0xFF));
  const Bytes shortFrame = Frame(6, {1});
  const Bytes middleFrame = Frame(7, Filled(40, 0xFF));
  for (const bool takePackets : {false, true}) {
    SCOPED_TRACE(takePackets ? "packets taken" : "packets left in place");
    CMessageResolver resolver;
    Collected got;
    got.takePackets = takePackets;
    // The short frame arrives in two chunks, so part of it sits over the long frame's bytes.
    const Bytes stream = Concat({longFrame, shortFrame, middleFrame, shortFrame});
    const size_t cut = longFrame.size() + 1;
    ASSERT_TRUE(Feed(resolver,
                     {Bytes(stream.begin(), stream.begin() + cut), Bytes(stream.begin() + cut, stream.end())}, got));
    ASSERT_EQ(got.buffers.size(), 4u);
    const std::vector<Bytes> expected = {longFrame, shortFrame, middleFrame, shortFrame};
    for (size_t i = 0; i < got.buffers.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      Bytes whole = expected[i];
      whole.resize(1024, 0);
      EXPECT_EQ(Bytes(got.buffers[i].begin(), got.buffers[i].end()), whole);
    }
  }
}

TEST(CMessageResolver, FrameOfExactlyTheBufferSizeIsAccepted) {
  const Bytes full = Frame(7, Filled(1020, 0x11));
  ASSERT_EQ(full.size(), 1024u);
  CMessageResolver resolver;
  Collected got;
  ASSERT_TRUE(Feed(resolver, {Bytes(full.begin(), full.begin() + 1), Bytes(full.begin() + 1, full.end())}, got));
  EXPECT_EQ(got.frames, std::vector<Bytes>{full});
}

TEST(CMessageResolver, ImpossibleBodyLengthsBreakTheStreamWithoutOverrun) {
  struct Case {
    const char* name;
    std::uint8_t low, high;
    int length;
  };
  const std::vector<Case> cases = {
      {"1,025-byte frame", 0xFF, 0x03, 1023}, {"largest length", 0xFF, 0x7F, 32767},
      {"negative length", 0xFF, 0xFF, -1},    {"most negative length", 0x00, 0x80, -32768},
      {"no room for the identifier", 0x01, 0x00, 1}, {"empty body", 0x00, 0x00, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes good = Frame(3, {1});
    Bytes bad = {c.low, c.high};
    bad.resize(1024 - good.size(), 0xAB);
    CMessageResolver resolver;
    Collected got;
    EXPECT_FALSE(Feed(resolver, {Concat({good, bad})}, got));
    EXPECT_EQ(resolver.bad_length(), c.length);
    EXPECT_EQ(got.frames, std::vector<Bytes>{good});  // what came before is kept
    EXPECT_EQ(resolver.assembled(), 0);
  }
}

}  // namespace
}  // namespace Corrow
