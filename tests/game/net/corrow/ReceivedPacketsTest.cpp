#include "game/net/corrow/ReceivedPackets.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "game/net/corrow/CPacket.h"
#include "game/net/corrow/CPacketBufferManager.h"
#include "game/net/corrow/IPeer.h"

namespace Corrow {
namespace {

class SilentPeer : public IPeer {
 public:
  void on_message(Const<CPacket::Buffer>) override {}
  void on_removed() override {}
  bool send(const CPacket&) override { return false; }
  void disconnect() override {}
  void process_user_operation(CPacket&) override {}
};

// Received packets are kept for later frames once let go of; the connection they came from
// must not live on in them, nor may they come out of the pool of outgoing packets.
TEST(ReceivedPackets, LetGoOfPacketKeepsNeitherItsConnectionNorAPoolPacket) {
  CPacketBufferManager::initialize(512);
  auto connection = std::make_shared<SilentPeer>();
  const std::weak_ptr<IPeer> watch = connection;
  {
    PooledPacket frame = ReceivedPackets::take();
    frame->set_owner(std::move(connection));
    EXPECT_EQ(CPacketBufferManager::available(), 512u);
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(CPacketBufferManager::available(), 512u);
}

// Lives on a thread and lets go of its packet when the thread ends, after that thread's own
// spares are gone (it was made before them, so it goes after them).
struct HeldUntilThreadEnd {
  PooledPacket packet;
};

TEST(ReceivedPackets, PacketLetGoOfWhileItsThreadEndsIsStillTakenBack) {
  CPacket* held = nullptr;
  std::thread([&] {
    thread_local HeldUntilThreadEnd holder;
    holder.packet = ReceivedPackets::take();
    held = holder.packet.get();
  }).join();
  ASSERT_NE(held, nullptr);
  // The ended thread's spares and its late packet went to the shared stack, from which this
  // thread now takes what it needs.
  bool seen = false;
  std::vector<PooledPacket> taken;
  for (int i = 0; i < 256 && !seen; ++i) {
    taken.push_back(ReceivedPackets::take());
    seen = taken.back().get() == held;
  }
  EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace Corrow
