#pragma once
// A web clock on loopback: answers every HTTP request with an empty page whose "Date" header
// tells the server's idea of now (the real clock plus an offset, or a fixed instant). The game
// reads only that header, so tests and local play can move time forward.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace tv::server {

class ClockServer {
 public:
  ClockServer() = default;
  ~ClockServer() { Stop(); }
  ClockServer(const ClockServer&) = delete;
  ClockServer& operator=(const ClockServer&) = delete;

  // Listens on 127.0.0.1:port (0 picks a free port). False when the port cannot be bound.
  bool Start(std::uint16_t port = 0);
  void Stop();
  std::uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // What the next replies say: UTC seconds fixed, or the real clock plus an offset.
  void SetFixedTime(std::int64_t utcSeconds) { fixed_ = utcSeconds; hasFixed_ = true; }
  void SetOffset(std::int64_t seconds) { offset_ = seconds; hasFixed_ = false; }
  // Replies with 503 and no "Date" header while set.
  void SetFailing(bool failing) { failing_ = failing; }
  int requests() const { return requests_; }

  // "Sun, 06 Nov 1994 08:49:37 GMT".
  static std::string HttpDate(std::int64_t utcSeconds);

 private:
  void Serve();
  std::int64_t Now() const;

  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<std::int64_t> fixed_{0};
  std::atomic<bool> hasFixed_{false};
  std::atomic<std::int64_t> offset_{0};
  std::atomic<bool> failing_{false};
  std::atomic<int> requests_{0};
};

}  // namespace tv::server
