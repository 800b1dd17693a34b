/*
 * Checks how packet handles draw on the shared pool of packets: CPacket::create takes one out, and
 * destroying the handle or leaving its scope puts it back. The pool is static state shared by the
 * tests, so the fixture calls initialize(512) before each one, and the counts read from
 * available() start from 512 whatever an earlier test left behind.
 */
#include "game/net/corrow/CPacketBufferManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/net/corrow/CPacket.h"

namespace Corrow {
namespace {

class PacketPool : public ::testing::Test {
 protected:
  void SetUp() override { CPacketBufferManager::initialize(512); }
};

// The pool works as a stack. Here b goes back first and a second, so a's packet lies on top and is
// handed out next; while again holds it, the following create reaches b's packet.
TEST_F(PacketPool, CreateHandsOutThePacketDestroyedLast) {
  PooledPacket a = CPacket::create(1);
  PooledPacket b = CPacket::create(2);
  CPacket* const first = a.get();
  CPacket* const second = b.get();
  CPacket::destroy(std::move(b));
  CPacket::destroy(std::move(a));
  PooledPacket again = CPacket::create(3);
  EXPECT_EQ(again.get(), first);
  EXPECT_EQ(again->protocol_id(), 3);
  EXPECT_EQ(again->position(), 4);
  EXPECT_EQ(CPacket::create(4).get(), second);
}

TEST_F(PacketPool, GrowsByItsCapacityWhenEmpty) {
  std::vector<PooledPacket> out;
  for (int i = 0; i < 512; ++i) out.push_back(CPacket::create(1));
  EXPECT_EQ(CPacketBufferManager::available(), 0u);
  out.push_back(CPacket::create(1));
  // Growth adds another 512 packets and one of them is handed out at once: 512 - 1 = 511.
  EXPECT_EQ(CPacketBufferManager::available(), 511u);
  out.clear();
  EXPECT_EQ(CPacketBufferManager::available(), 1024u);  // never shrinks
}

TEST_F(PacketPool, EachPacketComesBackExactlyOnce) {
  PooledPacket p = CPacket::create(1);
  PooledPacket moved = std::move(p);
  EXPECT_FALSE(p);
  CPacket::destroy(std::move(p));  // an empty handle returns nothing
  EXPECT_EQ(CPacketBufferManager::available(), 511u);
  CPacket::destroy(std::move(moved));
  EXPECT_EQ(CPacketBufferManager::available(), 512u);
  {
    PooledPacket scoped = CPacket::create(2);
    EXPECT_EQ(CPacketBufferManager::available(), 511u);
  }
  EXPECT_EQ(CPacketBufferManager::available(), 512u);
}

// discard() empties the handle without returning its packet, so the count stays at 511.
TEST_F(PacketPool, DiscardedPacketDoesNotComeBack) {
  PooledPacket p = CPacket::create(1);
  p.discard();
  EXPECT_FALSE(p);
  EXPECT_EQ(CPacketBufferManager::available(), 511u);
}

TEST_F(PacketPool, PacketsLentOutJoinTheNewStackAfterInitialisation) {
  PooledPacket out = CPacket::create(6);
  CPacket* const lent = out.get();
  CPacketBufferManager::initialize(512);
  out->push(std::int32_t{5});  // still valid
  CPacket::destroy(std::move(out));
  // The 512 packets of the new stack plus the one lent from the old.
  EXPECT_EQ(CPacketBufferManager::available(), 513u);
  EXPECT_EQ(CPacket::create(1).get(), lent);
}

TEST_F(PacketPool, ReusedPacketStartsAtTheIdentifier) {
  {
    PooledPacket p = CPacket::create(7);
    p->push(std::string_view("left over"));
  }
  PooledPacket p = CPacket::create(8);
  p->record_size();
  // The text pushed by the previous user is gone: only the four leading bytes remain, with the
  // identifier starting at index 2.
  ASSERT_EQ(p->frame().size(), 4u);
  EXPECT_EQ(p->frame()[2], 8);
}

}  // namespace
}  // namespace Corrow
