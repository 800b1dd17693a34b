/*
 * Keeps a count per address and a total under one mutex; Admit raises both or neither and Release
 * lowers both, so the total stays the sum of the others.
 */
#include "server/online/ConnectionCounter.h"

namespace tv::server {

ConnectionCounter::Admission ConnectionCounter::Admit(const std::string& address) {
  std::lock_guard lock(mutex_);
  if (open_ >= maxTotal_) return Admission::AllFull;
  // Looked up with find, so a refused address leaves no entry behind.
  const auto found = byAddress_.find(address);
  if ((found == byAddress_.end() ? 0 : found->second) >= maxPerAddress_) return Admission::AddressFull;
  ++byAddress_[address];
  ++open_;
  return Admission::Admitted;
}

void ConnectionCounter::Release(const std::string& address) {
  std::lock_guard lock(mutex_);
  const auto found = byAddress_.find(address);
  // A release with no admission to match changes nothing, which keeps the total from drifting
  // below the real count.
  if (found == byAddress_.end() || found->second <= 0) return;
  if (--found->second == 0) byAddress_.erase(found);
  --open_;
}

int ConnectionCounter::open() const {
  std::lock_guard lock(mutex_);
  return open_;
}

std::string AddressOf(std::string_view remoteText) {
  const std::size_t colon = remoteText.rfind(':');
  return std::string(colon == std::string_view::npos ? remoteText : remoteText.substr(0, colon));
}

}  // namespace tv::server
