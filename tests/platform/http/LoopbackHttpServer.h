#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for client tests: each connection gets one canned reply
// chosen by the request path.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tv::testing {

class LoopbackHttpServer {
 public:
  // Returns the raw reply for a path; an empty reply keeps the connection silent until the
  // server stops (a hanging peer).
  using Handler = std::function<std::string(const std::string& path)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();

  int port() const { return port_; }
  std::string Url(const std::string& path) const;
  int Connections() const { return connections_.load(); }

 private:
  void AcceptLoop();
  void Serve(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace tv::testing
