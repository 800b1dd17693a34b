/*
 * Answers HTTP GETs for coin quotes from a table that tests can change while the server runs.
 * Start binds the socket and launches the accept loop, Serve gives each connection a thread, and
 * Answer reads one request, looks up the coin and sends one reply before the socket is closed. The
 * coin table, request log, release counter and connection list are shared under one mutex, which
 * is let go before a reply is sent. Stop ends the accept loop first, then the connections.
 */
#include "server/ticker/TickerServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include <nlohmann/json.hpp>

namespace tv::server {
namespace {

constexpr const char* kTickerPath = "/public/ticker/";

void SendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    // MSG_NOSIGNAL turns a write to a client that has hung up into an error return instead of a
    // SIGPIPE that would end the process. The loop is needed because send may take only part of
    // the text.
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

std::string Reply(const std::string& statusLine, const std::string& body) {
  return "HTTP/1.1 " + statusLine + "\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The request head, bounded in size and to one second in all; empty when none arrived.
std::string ReadHead(int fd, const std::atomic<bool>& running) {
  std::string head;
  char buffer[1024];
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  // The size is checked before each read of up to 1024 bytes, so the head can end slightly above
  // 16384. A head cut short by the deadline is still returned as far as it came.
  while (running && head.find("\r\n\r\n") == std::string::npos && head.size() <= 16384) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd c{fd, POLLIN, 0};
    // Waits in slices of at most 50 ms so that a Stop is noticed long before the one-second
    // deadline.
    if (::poll(&c, 1, static_cast<int>(std::min<long long>(left.count(), 50))) < 0) break;
    if (!(c.revents & (POLLIN | POLLHUP))) continue;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    head.append(buffer, static_cast<size_t>(n));
  }
  return head;
}

// "GET /public/ticker/BTC HTTP/1.1" -> "/public/ticker/BTC"; empty for anything else.
std::string RequestPath(const std::string& head) {
  // rfind from position 0 tests only the start of the text. In the example above the second space
  // is at 22, so 18 characters are taken from position 4.
  if (head.rfind("GET ", 0) != 0) return {};
  const size_t end = head.find(' ', 4);
  if (end == std::string::npos) return {};
  return head.substr(4, end - 4);
}

}  // namespace

const std::vector<std::string>& TickerServer::DefaultCoins() {
  static const std::vector<std::string> coins = {"BTC", "ETH", "XRP", "BCH", "LTC", "EOS", "DASH", "XMR"};
  return coins;
}

std::string TickerServer::QuoteBody(const std::string& openingPrice, const std::string& buyPrice) {
  const nlohmann::json data = {
      {"opening_price", openingPrice}, {"closing_price", buyPrice}, {"min_price", openingPrice},
      {"max_price", buyPrice},         {"average_price", buyPrice}, {"units_traded", "1000"},
      {"volume_1day", "1000"},         {"volume_7day", "7000"},     {"buy_price", buyPrice},
      {"sell_price", buyPrice},        {"date", "1700000000000"}};
  return nlohmann::json{{"status", "0000"}, {"data", data}}.dump();
}

TickerServer::TickerServer() {
  // Made-up prices, a different movement for each coin.
  int step = 0;
  for (const std::string& coin : DefaultCoins()) {
    const int opening = 1000 * (step + 1);
    // Even steps rise and odd steps fall by 5%: BTC goes from 1000 to 1050, ETH from 2000 to 1900.
    const int buy = opening + (step % 2 == 0 ? 1 : -1) * 50 * (step + 1);
    coins_[coin].body = QuoteBody(std::to_string(opening), std::to_string(buy));
    ++step;
  }
}

void TickerServer::SetQuote(const std::string& coin, const std::string& openingPrice, const std::string& buyPrice) {
  std::lock_guard lock(mutex_);
  coins_[coin].body = QuoteBody(openingPrice, buyPrice);
}

void TickerServer::SetRawReply(const std::string& coin, const std::string& body) {
  std::lock_guard lock(mutex_);
  coins_[coin].body = body;
}

void TickerServer::SetFailing(const std::string& coin, bool failing) {
  std::lock_guard lock(mutex_);
  // Naming a coin not in the table adds it with an empty body, so it no longer gets a 404.
  coins_[coin].failing = failing;
}

void TickerServer::SetHeld(const std::string& coin, bool held) {
  {
    std::lock_guard lock(mutex_);
    coins_[coin].held = held;
    // The counter is shared by all coins, so raising it wakes every reply waiting at that moment.
    if (!held) ++releases_;
  }
  released_.notify_all();
}

void TickerServer::ReleaseHeld() {
  {
    std::lock_guard lock(mutex_);
    // The held flags stay set, so requests that arrive later wait for the next release.
    ++releases_;
  }
  released_.notify_all();
}

std::vector<std::string> TickerServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

bool TickerServer::Start(std::uint16_t port) {
  // Makes a restart possible: the old threads and socket are gone before new ones replace them.
  Stop();
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return false;
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(port);
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 16) != 0) {
    ::close(listenFd_);
    listenFd_ = -1;
    return false;
  }
  // With port 0 the system picks the port, so the real number is read back from the socket.
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Must be set before the thread starts, or Serve could see false and return at once.
  running_ = true;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void TickerServer::Stop() {
  {
    // Under the lock, so that a held reply cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  released_.notify_all();
  // Once the accept thread has ended, nothing adds to connections_, so the swap below catches them
  // all.
  if (thread_.joinable()) thread_.join();
  std::vector<Connection> connections;
  {
    std::lock_guard lock(mutex_);
    connections.swap(connections_);
  }
  // Joined without the lock, because an answering thread may still need the mutex to finish.
  for (Connection& c : connections) c.thread.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void TickerServer::Serve() {
  while (running_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Each connection answers on its own, so a held reply keeps no other coin waiting.
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread answer([this, fd, done] {
      Answer(fd);
      ::close(fd);
      *done = true;
    });
    std::lock_guard lock(mutex_);
    // Joining under the lock cannot deadlock here: done is set only after Answer has returned,
    // when the thread has no more use for the mutex.
    std::erase_if(connections_, [](Connection& c) {
      if (!*c.done) return false;
      c.thread.join();
      return true;
    });
    connections_.push_back({std::move(answer), std::move(done)});
  }
}

void TickerServer::Answer(int fd) {
  const std::string path = RequestPath(ReadHead(fd, running_));
  if (path.empty()) {
    SendAll(fd, Reply("400 Bad Request", R"({"status":"5600","message":"Bad Request"})"));
    return;
  }
  std::unique_lock lock(mutex_);
  // Logged before the lookup and any hold, so unknown and held paths appear too, while malformed
  // requests do not.
  requests_.push_back(path);
  const std::string prefix = kTickerPath;
  const auto coin = path.rfind(prefix, 0) == 0 ? coins_.find(path.substr(prefix.size())) : coins_.end();
  if (coin == coins_.end()) {
    lock.unlock();
    SendAll(fd, Reply("404 Not Found", R"({"status":"5500","message":"Invalid Parameter"})"));
    return;
  }
  if (coin->second.held) {
    ++waiting_;
    const std::uint64_t seen = releases_;
    // Compares with the count seen on arrival, so a release made earlier does not let this reply
    // through. The iterator stays valid while the lock is given up, as map entries are never
    // erased.
    released_.wait(lock, [&] { return !running_ || releases_ != seen; });
    --waiting_;
  }
  // Copied after the wait, so a quote or failure set during the hold is what gets sent.
  const Coin answer = coin->second;
  lock.unlock();
  // A reply let go by Stop is dropped, and the client sees the connection close without an answer.
  if (!running_) return;
  SendAll(fd, answer.failing ? Reply("503 Service Unavailable", "") : Reply("200 OK", answer.body));
}

}  // namespace tv::server
