#include "server/online/NewAccountPace.h"

namespace tv::server {

bool NewAccountPace::Allow(const std::string& address, double now) {
  Made& made = byAddress_[address];
  while (!made.times.empty() && now - made.times.front() >= kWindowSeconds) {
    made.times.pop_front();
    made.refusalLogged = false;
  }
  if (static_cast<int>(made.times.size()) >= perMinute_) return false;
  made.times.push_back(now);
  // Addresses that made nothing for a minute are forgotten, so the map stays as small as the
  // set of addresses that signed in lately.
  for (auto it = byAddress_.begin(); it != byAddress_.end();) {
    const bool stale = it->second.times.empty() || now - it->second.times.back() >= kWindowSeconds;
    it = stale && it->first != address ? byAddress_.erase(it) : std::next(it);
  }
  return true;
}

bool NewAccountPace::FirstRefusal(const std::string& address) {
  Made& made = byAddress_[address];
  if (made.refusalLogged) return false;
  made.refusalLogged = true;
  return true;
}

}  // namespace tv::server
