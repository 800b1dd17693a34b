#include "game/net/corrow/ReceivedPackets.h"

#include <cstddef>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace Corrow {
namespace {

// Packets a thread takes from, or gives to, the shared stack at once.
constexpr std::size_t kBatch = 32;

using Packets = std::vector<std::unique_ptr<CPacket>>;

struct SharedSpares {
  std::mutex lock;
  Packets spares;
};

SharedSpares& Shared() {
  static SharedSpares* shared = new SharedSpares();  // never destroyed: threads give back at their exit
  return *shared;
}

// Moves up to `count` packets from the back of `from` to the back of `to`.
void MoveBack(Packets& from, Packets& to, std::size_t count) {
  const std::size_t n = count < from.size() ? count : from.size();
  to.insert(to.end(), std::make_move_iterator(from.end() - static_cast<std::ptrdiff_t>(n)),
            std::make_move_iterator(from.end()));
  from.resize(from.size() - n);
}

// A thread's own spares. The plain pointer stays valid while the thread ends, so a packet let
// go of after the spares are gone (a connection closed during exit) still finds its way to the
// shared stack.
thread_local Packets* t_spares = nullptr;

struct ThreadSpares {
  Packets spares;
  ThreadSpares() { t_spares = &spares; }
  ~ThreadSpares() {
    t_spares = nullptr;
    SharedSpares& shared = Shared();
    std::lock_guard hold(shared.lock);
    MoveBack(spares, shared.spares, spares.size());
  }
};

// The calling thread's spares; null once they are gone (made once per thread, never again).
Packets* Local() {
  if (t_spares == nullptr) {
    thread_local ThreadSpares spares;
  }
  return t_spares;
}

}  // namespace

PooledPacket ReceivedPackets::take() {
  Packets* const local = Local();
  if (local == nullptr) {
    SharedSpares& shared = Shared();
    std::lock_guard hold(shared.lock);
    Packets one;
    MoveBack(shared.spares, one, 1);
    return PooledPacket(one.empty() ? std::make_unique<CPacket>() : std::move(one.back()), true);
  }
  if (local->empty()) {
    SharedSpares& shared = Shared();
    {
      std::lock_guard hold(shared.lock);
      MoveBack(shared.spares, *local, kBatch);
    }
    if (local->empty()) {
      for (std::size_t i = 0; i < kBatch; ++i) local->push_back(std::make_unique<CPacket>());
    }
  }
  std::unique_ptr<CPacket> packet = std::move(local->back());
  local->pop_back();
  return PooledPacket(std::move(packet), true);
}

void ReceivedPackets::give_back(std::unique_ptr<CPacket> packet) {
  packet->set_owner(nullptr);  // a spare packet must not keep its connection alive
  Packets* const local = Local();
  if (local == nullptr) {
    SharedSpares& shared = Shared();
    std::lock_guard hold(shared.lock);
    shared.spares.push_back(std::move(packet));
    return;
  }
  local->push_back(std::move(packet));
  if (local->size() >= 2 * kBatch) {
    SharedSpares& shared = Shared();
    std::lock_guard hold(shared.lock);
    MoveBack(*local, shared.spares, kBatch);
  }
}

}  // namespace Corrow
