#pragma once
// HTTPS GET client. Requests run on worker threads; completions are handed to the main
// thread and invoked from Poll, once per frame. TLS peer and host verification is always on
// and only https is allowed, on every redirect hop too, except plain http to 127.0.0.1,
// localhost or [::1] when the settings allow loopback http (tests, local play).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tv {

using RequestId = std::uint64_t;

struct HttpOptions {
  std::chrono::milliseconds timeout{10000};       // the whole request, redirects included
  std::chrono::milliseconds connectTimeout{5000};
  size_t maxBodyBytes = 1 << 20;                  // a larger body fails the request
  std::vector<std::string> headers;               // response header names to keep (any case)
  int maxRedirects = 5;                           // 0: a redirect is returned as it is
};

struct HttpResponse {
  bool ok = false;    // transfer completed and the status is 2xx
  std::string error;  // why not ok (empty when ok)
  long status = 0;    // 0 when no response arrived
  // The kept headers of the final response: name as requested, value without surrounding space.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string effectiveUrl;  // after redirects
  std::chrono::milliseconds elapsed{0};

  // The value of a kept header, compared without case.
  std::optional<std::string> Header(std::string_view name) const;
};

class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;

  explicit HttpClient(int workers = 2);
  // Aborts running transfers; completions not yet delivered are dropped.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Queues a GET. A URL the policy refuses completes (at the next Poll) with ok=false.
  // The loopback rule is read from CurrentSettings() here, on the calling thread.
  RequestId Get(std::string url, HttpOptions options, Completion done);
  // Invokes completions of finished requests, in the order they finished, on the calling
  // (main) thread. A completion may start new requests.
  void Poll();
  // The completion of a cancelled request is never invoked; a running transfer is aborted.
  void Cancel(RequestId id);
  // Requests queued, running or finished but not yet delivered.
  size_t Pending() const;
  // Polls until nothing is pending or `limit` has passed; for tools and tests without a frame
  // loop. True when nothing is pending.
  bool WaitAll(std::chrono::milliseconds limit);
  // Waits, without delivering anything, until every request has finished (its completion then
  // comes at the next Poll) or `limit` has passed. A runner that steps frames as fast as it can
  // calls it between frames, so a reply always lands on the frame after its request, however
  // loaded the machine is. True when nothing is still queued or running.
  bool WaitFinished(std::chrono::milliseconds limit);

  // An engine-free shared client.
  static HttpClient& Global();

  // Why `url` may not be fetched (empty when allowed): https only, or plain http to
  // 127.0.0.1 / localhost / [::1] when `allowLoopbackHttp`.
  static std::string CheckUrl(std::string_view url, bool allowLoopbackHttp);

  struct Job;

 private:
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<std::shared_ptr<Job>> queue_;
  std::vector<std::shared_ptr<Job>> active_;  // queued, running or done-but-undelivered
  std::vector<std::shared_ptr<Job>> done_;    // finished, in finishing order
  std::vector<std::thread> workers_;
  RequestId nextId_ = 1;
  bool stopping_ = false;
};

// HTTP date (IMF-fixdate, RFC 850 or asctime form) to UTC seconds since 1970; nullopt when
// the text is not one of them or names an impossible date or time.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

}  // namespace tv
