#pragma once
// A plain blocking TCP connection to a loopback port from a chosen loopback address
// (127.0.0.2, ...), for tests that play many clients from many addresses at once.
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace servertest {

class SourceSocket {
 public:
  SourceSocket(const std::string& from, std::uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
      Close();
    }
  }
  ~SourceSocket() { Close(); }
  SourceSocket(const SourceSocket&) = delete;
  SourceSocket& operator=(const SourceSocket&) = delete;

  bool open() const { return fd_ >= 0; }
  // Writes all of `bytes`; false when the connection failed (closed by the server) on the way.
  bool Send(const std::vector<std::uint8_t>& bytes) {
    size_t at = 0;
    while (fd_ >= 0 && at < bytes.size()) {
      const ssize_t n = send(fd_, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) return false;
      at += static_cast<size_t>(n);
    }
    return fd_ >= 0;
  }
  // True once the server has closed the connection (waits up to `ms` for a sign of it; bytes
  // the server sent meanwhile are read and dropped).
  bool ClosedByServer(int ms = 0) {
    if (fd_ < 0) return true;
    timeval wait{ms / 1000, (ms % 1000) * 1000};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char sink[4096];
    for (;;) {
      const ssize_t n = recv(fd_, sink, sizeof sink, ms == 0 ? MSG_DONTWAIT : 0);
      if (n == 0) return true;
      if (n < 0) return errno != EAGAIN && errno != EWOULDBLOCK;
    }
  }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

}  // namespace servertest
