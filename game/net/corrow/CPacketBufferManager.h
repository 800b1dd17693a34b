#pragma once
// The one pool of outgoing packets for the whole program: a last-in, first-out stack that
// grows by `pool_capacity` packets whenever it runs dry and never shrinks.
#include <cstddef>
#include <memory>

#include "game/net/corrow/CPacket.h"

namespace Corrow {

class CPacketBufferManager {
 public:
  // Replaces the stack by `capacity` fresh packets. Packets lent out stay valid and join the
  // new stack when they come back.
  static void initialize(int capacity);
  // The packet returned last (a fresh block of `pool_capacity` is made first when empty).
  static PooledPacket pop();
  // Returns a lent packet; the handle is consumed, so a packet cannot come back twice.
  static void push(PooledPacket packet);

  // Free packets in the stack.
  static size_t available();
  static int capacity();

 private:
  friend class PooledPacket;
  static void Return(std::unique_ptr<CPacket> packet);
};

}  // namespace Corrow
