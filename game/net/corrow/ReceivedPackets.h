#pragma once
// Where received frames are assembled: packets of their own, apart from the pool of outgoing
// packets, handed out and taken back without a lock in the common case.
//
// A frame is assembled on a socket thread and let go of on the main thread, so packets flow
// from one thread to another. Each thread keeps its own few spare packets and trades them with
// a shared stack in batches under one lock, so that a frame costs no lock of its own. Packets
// are never freed: their number follows the most frames ever waiting at once.
#include <memory>

#include "game/net/corrow/CPacket.h"

namespace Corrow {

class ReceivedPackets {
 public:
  // A packet to assemble a frame in; its buffer holds whatever an earlier frame left.
  static PooledPacket take();

 private:
  friend class PooledPacket;
  static void give_back(std::unique_ptr<CPacket> packet);
};

}  // namespace Corrow
