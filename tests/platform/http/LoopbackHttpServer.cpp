/*
 * Accepts connections on one thread and serves each on a thread of its own, so the handler can be
 * called concurrently. Serve reads the request head, passes the path to the handler, then sends
 * the reply or stays silent. The destructor stops the acceptor first and then joins the connection
 * threads, whose list is guarded by mutex_.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace tv::testing {

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listenFd_, 16);
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, since the loop needs the listening socket.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  stopped_.notify_all();
  // Once the acceptor is joined, no new entry can reach threads_.
  acceptor_.join();
  ::close(listenFd_);
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    // Joined outside the lock: a silent Serve must take mutex_ again to leave its wait, so holding
    // it here would deadlock.
    threads.swap(threads_);
  }
  for (auto& t : threads) t.join();
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stopping_ even when no client connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    std::lock_guard lock(mutex_);
    threads_.emplace_back([this, fd] { Serve(fd); });
  }
}

void LoopbackHttpServer::Serve(int fd) {
  std::string request;
  char buffer[4096];
  while (request.find("\r\n\r\n") == std::string::npos) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    request.append(buffer, static_cast<size_t>(n));
  }
  const size_t first = request.find(' ');
  // For "GET /date HTTP/1.1" the spaces are at 3 and 9, so the path is the 5 characters from 4.
  const size_t second = request.find(' ', first + 1);
  const std::string path =
      first == std::string::npos || second == std::string::npos ? "/" : request.substr(first + 1, second - first - 1);
  const std::string reply = handler_(path);
  if (reply.empty()) {
    std::unique_lock lock(mutex_);
    // Ends when the server stops or after 5 s; the connection then closes without a reply.
    stopped_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_.load(); });
  } else {
    size_t sent = 0;
    while (sent < reply.size()) {
      // May take only part of a large reply, hence the loop. MSG_NOSIGNAL turns a client that hung
      // up into an error instead of a fatal SIGPIPE.
      const ssize_t n = ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
  }
  ::close(fd);
}

}  // namespace tv::testing
