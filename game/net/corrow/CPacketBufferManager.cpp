#include "game/net/corrow/CPacketBufferManager.h"

#include "game/net/corrow/ReceivedPackets.h"

#include <mutex>
#include <vector>

namespace Corrow {
namespace {

// Kept in one function-local object so that packets returned while the program shuts down
// still find the pool alive.
struct PoolState {
  std::mutex cs_buffer;
  std::vector<std::unique_ptr<CPacket>> pool;
  int pool_capacity = 0;
};

PoolState& State() {
  static PoolState* state = new PoolState();  // never destroyed: handles may outlive statics
  return *state;
}

// Caller holds cs_buffer.
void allocate(PoolState& s) {
  s.pool.reserve(s.pool.size() + static_cast<size_t>(s.pool_capacity));
  for (int i = 0; i < s.pool_capacity; ++i) s.pool.push_back(std::make_unique<CPacket>());
}

}  // namespace

void CPacketBufferManager::initialize(int capacity) {
  PoolState& s = State();
  // Servers build packets on their own threads while a client adapter may be initialising
  // the pool, so the replacement takes the lock too.
  std::vector<std::unique_ptr<CPacket>> old;
  {
    std::lock_guard lock(s.cs_buffer);
    old.swap(s.pool);
    s.pool_capacity = capacity > 0 ? capacity : 1;
    allocate(s);
  }
}

PooledPacket CPacketBufferManager::pop() {
  PoolState& s = State();
  std::lock_guard lock(s.cs_buffer);
  if (s.pool_capacity <= 0) s.pool_capacity = 512;
  if (s.pool.empty()) allocate(s);
  std::unique_ptr<CPacket> packet = std::move(s.pool.back());
  s.pool.pop_back();
  return PooledPacket(std::move(packet), false);
}

void CPacketBufferManager::push(PooledPacket packet) { packet.Return(); }

void CPacketBufferManager::Return(std::unique_ptr<CPacket> packet) {
  PoolState& s = State();
  std::lock_guard lock(s.cs_buffer);
  s.pool.push_back(std::move(packet));
}

size_t CPacketBufferManager::available() {
  PoolState& s = State();
  std::lock_guard lock(s.cs_buffer);
  return s.pool.size();
}

int CPacketBufferManager::capacity() {
  PoolState& s = State();
  std::lock_guard lock(s.cs_buffer);
  return s.pool_capacity;
}

void PooledPacket::ReturnToPool() {
  if (received_) {
    ReceivedPackets::give_back(std::move(packet_));
  } else {
    CPacketBufferManager::Return(std::move(packet_));
  }
}

}  // namespace Corrow
