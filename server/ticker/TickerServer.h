#pragma once
// A public price ticker on loopback, for tests and local play: GET /public/ticker/<COIN> answers
// the coin's figures of the day as JSON, {"status": "0000", "data": {...}}, every figure a
// decimal number written as a string. Each coin's opening and buy prices can be set; a coin can
// also be made to fail (503), to answer a body of the caller's choosing, or to be held back
// until released, so that tests can see slow replies, time-outs and malformed replies.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tv::server {

class TickerServer {
 public:
  // The coins served unless told otherwise, with made-up prices.
  static const std::vector<std::string>& DefaultCoins();

  TickerServer();
  ~TickerServer() { Stop(); }
  TickerServer(const TickerServer&) = delete;
  TickerServer& operator=(const TickerServer&) = delete;

  // Listens on 127.0.0.1:port (0 picks a free port). False when the port cannot be bound.
  bool Start(std::uint16_t port = 0);
  // Releases held replies and waits for every connection to end.
  void Stop();
  std::uint16_t port() const { return port_; }
  // The base address: the ticker path follows it ("http://127.0.0.1:PORT").
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The coin's figures: opening and buy prices as the reply writes them ("1000", "1500.9").
  void SetQuote(const std::string& coin, const std::string& openingPrice, const std::string& buyPrice);
  // The coin's replies are `body` as it stands (status 200).
  void SetRawReply(const std::string& coin, const std::string& body);
  // The coin's replies are 503 with an empty body while set.
  void SetFailing(const std::string& coin, bool failing);
  // Replies for the coin wait until ReleaseHeld (or Stop) while held.
  void SetHeld(const std::string& coin, bool held);
  void ReleaseHeld();

  // The request paths in the order they arrived.
  std::vector<std::string> requests() const;
  // Requests for a coin that have arrived but not been answered yet.
  int waiting() const { return waiting_; }

  // The reply body for a quote (what SetQuote makes the server send).
  static std::string QuoteBody(const std::string& openingPrice, const std::string& buyPrice);

 private:
  struct Coin {
    std::string body;  // the whole reply body
    bool failing = false;
    bool held = false;
  };
  void Serve();
  void Answer(int fd);

  int listenFd_ = -1;
  std::uint16_t port_ = 0;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<int> waiting_{0};

  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::uint64_t releases_ = 0;
  std::map<std::string, Coin> coins_;
  std::vector<std::string> requests_;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Connection> connections_;  // joined once done, so a long run does not pile them up
};

}  // namespace tv::server
