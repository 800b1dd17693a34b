#pragma once
// The open connections of the game servers, counted by the address they come from, so that a
// connection past the cap for its address or the cap over all is refused at once rather than
// holding a descriptor that players need.
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace tv::server {

class ConnectionCounter {
 public:
  ConnectionCounter(int maxPerAddress, int maxTotal) : maxPerAddress_(maxPerAddress), maxTotal_(maxTotal) {}

  enum class Admission { Admitted, AddressFull, AllFull };
  // Counts a new connection from `address` unless that would pass a cap (then counts nothing).
  // Safe from any thread.
  Admission Admit(const std::string& address);
  // A connection admitted from `address` has ended.
  void Release(const std::string& address);
  int open() const;

 private:
  const int maxPerAddress_;
  const int maxTotal_;
  mutable std::mutex mutex_;
  std::map<std::string, int> byAddress_;
  int open_ = 0;
};

// The address part of a stream's "host:port" text ("127.0.0.1:40000" -> "127.0.0.1",
// "[::1]:40000" -> "[::1]").
std::string AddressOf(std::string_view remoteText);

}  // namespace tv::server
