/*
 * Runs a small HTTP responder on a thread of its own. Start opens the loopback socket and launches
 * Serve, which takes clients one at a time, reads a request head, answers with the date from Now
 * and closes the connection. The setters change atomics that Serve reads for each reply, so the
 * time can be moved while the thread runs. Stop joins the thread before it closes the socket that
 * the thread polls.
 */
#include "server/clock/ClockServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>

namespace tv::server {
namespace {

// send may take only part of the text, so the loop resumes after the bytes already sent.
// MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE, which by
// default ends the process.
void SendAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

std::string ClockServer::HttpDate(std::int64_t utcSeconds) {
  // Indexed by tm_wday (Sunday is 0) and tm_mon (January is 0), so the order matters. Second 0
  // gives "Thu, 01 Jan 1970 00:00:00 GMT".
  static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buffer;
}

std::int64_t ClockServer::Now() const {
  if (hasFixed_) return fixed_;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::seconds>(now).count() + offset_;
}

bool ClockServer::Start(std::uint16_t port) {
  // A second Start replaces the first: assigning to thread_ while it is still joinable would
  // terminate the program.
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
  // For port 0 the system chose the port, so the real one is read back for port() and url().
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Set before the thread exists, or Serve could see false and return at once.
  running_ = true;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void ClockServer::Stop() {
  running_ = false;
  if (thread_.joinable()) thread_.join();
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

void ClockServer::Serve() {
  while (running_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms limit lets the loop look at running_ again when no client comes.
    if (::poll(&p, 1, 50) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // Read the request head (bounded in size and to one second in all); its content does not
    // matter, and a silent client must not hold up the others or a stop.
    std::string head;
    char buffer[1024];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (running_ && head.find("\r\n\r\n") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd c{fd, POLLIN, 0};
      if (::poll(&c, 1, static_cast<int>(std::min<long long>(left.count(), 50))) < 0) break;
      if (!(c.revents & POLLIN)) continue;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<size_t>(n));
      if (head.size() > 16384) break;
    }
    // Also counts clients whose head was cut short by the deadline, the size bound or a hang-up;
    // they are answered too.
    ++requests_;
    std::string reply;
    if (failing_) {
      reply = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
      reply = "HTTP/1.1 200 OK\r\nDate: " + HttpDate(Now()) +
              "\r\nContent-Type: text/plain\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    }
    SendAll(fd, reply);
    ::close(fd);
  }
}

}  // namespace tv::server
