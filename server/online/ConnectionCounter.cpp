/*
 * Admission, release and eviction all change two records under one mutex: the list of places and
 * the count per address. Admit adds to both; Uncount takes from both, reached through Release or
 * when Admit gives up the longest silent place. The place's counted flag ensures that this happens
 * once, whichever comes first.
 */
#include "server/online/ConnectionCounter.h"

#include <algorithm>

namespace tv::server {

ConnectionCounter::Admitted ConnectionCounter::Admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  Admitted out;
  const auto found = byAddress_.find(address);
  // Tested before the total, so an address at its cap is refused without costing another
  // connection its place.
  if ((found == byAddress_.end() ? 0 : found->second) >= maxPerAddress_) {
    out.result = Admission::AddressFull;
    return out;
  }
  if (static_cast<int>(places_.size()) >= maxTotal_) {
    // The longest silent of those that can be closed yet (a connection still being set up
    // cannot, and has just been heard of anyway).
    std::shared_ptr<ConnectionPlace> silent;
    std::uint64_t silentSince = 0;
    for (const auto& place : places_) {
      const std::uint64_t heard = place->lastHeard.load(std::memory_order_relaxed);
      if (place->close && (!silent || heard < silentSince)) {
        silent = place;
        silentSince = heard;
      }
    }
    if (!silent) {
      out.result = Admission::AllFull;
      return out;
    }
    // The evicted place stops counting now, so its later Release does nothing. The local
    // shared_ptr keeps it alive for the two reads below.
    Uncount(*silent);
    out.closeToMakeRoom = silent->close;
    out.madeRoomFrom = silent->address;
  }
  out.result = Admission::Admitted;
  out.place = std::make_shared<ConnectionPlace>();
  out.place->address = address;
  out.place->lastHeard.store(++ticks_, std::memory_order_relaxed);
  places_.push_back(out.place);
  ++byAddress_[address];
  return out;
}

void ConnectionCounter::SetClose(const std::shared_ptr<ConnectionPlace>& place, std::function<void()> close) {
  std::lock_guard lock(mutex_);
  if (place->counted) place->close = std::move(close);
}

void ConnectionCounter::Release(const std::shared_ptr<ConnectionPlace>& place) {
  std::lock_guard lock(mutex_);
  if (place->counted) Uncount(*place);
}

void ConnectionCounter::Uncount(ConnectionPlace& place) {
  place.counted = false;
  // The erase needs the place to be in the list, which counted guarantees. It drops the list's
  // reference, so callers hold their own.
  places_.erase(std::find_if(places_.begin(), places_.end(), [&](const auto& p) { return p.get() == &place; }));
  const auto found = byAddress_.find(place.address);
  if (found != byAddress_.end() && --found->second <= 0) byAddress_.erase(found);
}

int ConnectionCounter::open() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(places_.size());
}

std::string AddressOf(std::string_view remoteText) {
  const std::size_t colon = remoteText.rfind(':');
  return std::string(colon == std::string_view::npos ? remoteText : remoteText.substr(0, colon));
}

}  // namespace tv::server
