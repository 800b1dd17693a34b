#pragma once
// How many accounts each address may have made in the last minute: the login server asks
// before it makes one, so a single client cannot fill the account table.
#include <deque>
#include <map>
#include <string>

namespace tv::server {

class NewAccountPace {
 public:
  static constexpr double kWindowSeconds = 60.0;

  explicit NewAccountPace(int perMinute) : perMinute_(perMinute) {}

  // True, and counted, when `address` made fewer than the limit in the minute before `now`.
  bool Allow(const std::string& address, double now);
  // True the first time Allow refused `address` in its current minute; a flood is logged once.
  bool FirstRefusal(const std::string& address);

 private:
  struct Made {
    std::deque<double> times;  // oldest first, all within the window
    bool refusalLogged = false;
  };
  const int perMinute_;
  std::map<std::string, Made> byAddress_;
};

}  // namespace tv::server
