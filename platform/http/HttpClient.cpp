/*
 * Runs GET requests on a small pool of worker threads and delivers their results on the thread
 * that calls Poll. Get puts a job in the active list and the queue; a worker takes it, performs it
 * with libcurl without holding the mutex, and moves it to the done list, from which Poll removes
 * it and calls its completion. The lists and the finished flags are guarded by the client's mutex,
 * while cancellation is an atomic flag that a running transfer checks in its progress callback.
 * The URL policy is applied when a request is queued and again before every hop.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>

#include "base/Log.h"
#include "platform/settings/Settings.h"

namespace tv {

// Shared between the client's lists and the worker running it, so it outlives its removal from any
// one list. The worker fills response without the mutex; Poll may read it because the job enters
// the done list under the mutex afterwards.
struct HttpClient::Job {
  RequestId id = 0;
  std::string url;
  HttpOptions options;
  bool allowLoopbackHttp = false;
  Completion done;
  HttpResponse response;
  std::atomic<bool> cancelled{false};
  bool finished = false;  // guarded by the client's mutex
};

namespace {

using Clock = std::chrono::steady_clock;

// The static's initialiser runs once even when several threads arrive together, and the later ones
// wait for it to end.
void GlobalInitOnce() {
  static const bool initialised = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)initialised;
}

// Folds ASCII letters only, which suits header names, schemes and host names. Sizes are compared
// first, so std::equal cannot run past the end of b.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// Returns a view into the argument, not a copy. Line ends are stripped at the back because libcurl
// passes header lines with their CR LF.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
    s.remove_suffix(1);
  }
  return s;
}

struct UrlParts {
  std::string scheme;
  std::string host;
};

std::optional<UrlParts> ParseUrl(std::string_view url) {
  GlobalInitOnce();
  CURLU* handle = curl_url();
  if (!handle) return std::nullopt;
  std::optional<UrlParts> parts;
  const std::string text(url);
  // No guessing of a missing scheme: "example.com" must not quietly become a request.
  if (curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK) {
    // Start as null so that both can be freed below whichever lookup failed; curl_free accepts
    // null.
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(handle, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      parts = UrlParts{scheme, host};
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(handle);
  return parts;
}

// Compares literal spellings and resolves nothing, so a name that merely points to this machine
// does not count. libcurl reports an IPv6 host with its brackets, hence "[::1]".
bool IsLoopbackHost(std::string_view host) {
  return host == "127.0.0.1" || EqualsIgnoreCase(host, "localhost") || host == "[::1]";
}

struct Transfer {
  HttpClient::Job* job;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool bodyTooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Tested before appending, so the buffer never grows past the limit: with a limit of 1048576 and
  // 1048000 bytes held, a chunk of 1000 is refused. This also catches bodies whose size was not
  // announced.
  if (t->body.size() + n > t->job->options.maxBodyBytes) {
    t->bodyTooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// Must return n for ignored lines too, since libcurl treats any other count as an error and ends
// the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  const std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    t->headers.clear();  // a new response (interim or after a redirect) starts
    return n;
  }
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  const std::string_view name = Trim(line.substr(0, colon));
  for (const std::string& wanted : t->job->options.headers) {
    if (EqualsIgnoreCase(wanted, name)) {
      // Stored under the requested spelling. A header that arrives twice gives two entries, of
      // which HttpResponse::Header returns the first.
      t->headers.emplace_back(wanted, std::string(Trim(line.substr(colon + 1))));
      break;
    }
  }
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // The client's destructor cancels every job, so this also ends transfers at shutdown.
  return t->job->cancelled.load(std::memory_order_relaxed) ? 1 : 0;
}

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

// One GET of `url`; redirects are followed here, hop by hop, so that every hop passes the
// same URL policy as the first.
void RunJob(HttpClient::Job& job) {
  GlobalInitOnce();
  HttpResponse& r = job.response;
  const auto start = Clock::now();
  // One deadline for the whole chain: each hop gets only the time the earlier ones left.
  const auto deadline = start + job.options.timeout;
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    r.error = "cannot create a transfer";
    return;
  }
  std::string url = job.url;
  for (int hop = 0;; ++hop) {
    const std::string refused = HttpClient::CheckUrl(url, job.allowLoopbackHttp);
    if (!refused.empty()) {
      r.error = hop == 0 ? refused : "redirect refused: " + refused;
      r.status = 0;
      r.body.clear();
      r.headers.clear();
      break;
    }
    const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Besides ending late requests, this keeps zero away from CURLOPT_TIMEOUT_MS, where it would
    // mean no time limit.
    if (remaining.count() <= 0) {
      r.error = "timed out";
      break;
    }
    Transfer t{&job, {}, {}, false};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    // Clears the previous hop's options, including pointers to its Transfer and error buffer, but
    // keeps open connections for reuse. Every option therefore has to be set again below.
    curl_easy_reset(c);
    const auto parts = ParseUrl(url);
    // CheckUrl has already passed this URL, so an http scheme here means an allowed loopback
    // address.
    const bool plainLoopback = parts && EqualsIgnoreCase(parts->scheme, "http");
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, plainLoopback ? "http" : "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which is needed when transfers run on several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::min(remaining, job.options.connectTimeout).count()));
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.options.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Tolvarin");
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
    // Without this libcurl would not call OnProgress, and cancelling could not stop a running
    // transfer.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    r.status = status;
    r.headers = std::move(t.headers);
    r.body = std::move(t.body);
    r.effectiveUrl = url;
    if (rc != CURLE_OK) {
      // Two ways to exceed the limit: libcurl rejects a size announced too large, or OnBody
      // refuses a chunk, which by itself would look like a plain write error.
      if (t.bodyTooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "response body larger than " + std::to_string(job.options.maxBodyBytes) + " bytes";
      } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        r.error = "cancelled";
      } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        r.error = "timed out";
      } else {
        r.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(rc));
      }
      r.body.clear();
      break;
    }
    char* location = nullptr;
    // libcurl resolves a relative Location against the current URL. With maxRedirects at 0 the
    // redirect falls through to the status check and ends as an error such as "HTTP status 302",
    // with headers and body kept.
    if (status >= 300 && status < 400 && job.options.maxRedirects > 0 &&
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
      // With a limit of 5, the redirects of hops 0 to 4 are followed; one more at hop 5 fails,
      // after six requests.
      if (hop >= job.options.maxRedirects) {
        r.error = "too many redirects";
        break;
      }
      // Copied into the string at once, because location belongs to the handle and does not
      // survive the reset of the next hop.
      url = location;
      continue;
    }
    if (status < 200 || status >= 300) {
      r.error = "HTTP status " + std::to_string(status);
      break;
    }
    r.ok = true;
    break;
  }
  r.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) return value;
  }
  return std::nullopt;
}

std::string HttpClient::CheckUrl(std::string_view url, bool allowLoopbackHttp) {
  const auto parts = ParseUrl(url);
  if (!parts || parts->host.empty()) return "not a valid URL";
  if (EqualsIgnoreCase(parts->scheme, "https")) return {};
  if (EqualsIgnoreCase(parts->scheme, "http")) {
    if (allowLoopbackHttp && IsLoopbackHost(parts->host)) return {};
    return "only https is allowed";
  }
  return "only https is allowed";
}

HttpClient::HttpClient(int workers) {
  GlobalInitOnce();
  const int count = std::max(1, workers);
  // Threads start in the constructor body, when all members are initialised, since WorkerLoop uses
  // them immediately.
  for (int i = 0; i < count; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Makes OnProgress abort the running transfers, so the joins below need not wait for full
    // timeouts. Queued jobs are never started.
    for (auto& job : active_) job->cancelled.store(true);
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

RequestId HttpClient::Get(std::string url, HttpOptions options, Completion done) {
  auto job = std::make_shared<Job>();
  job->url = std::move(url);
  job->options = std::move(options);
  job->allowLoopbackHttp = CurrentSettings().allowLoopbackHttp;
  job->done = std::move(done);
  const std::string refused = CheckUrl(job->url, job->allowLoopbackHttp);
  std::lock_guard lock(mutex_);
  job->id = nextId_++;
  active_.push_back(job);
  if (!refused.empty()) {
    job->response.error = refused;
    job->finished = true;
    // A refused URL takes the same path as a finished request, so the completion comes from Poll
    // and never from inside Get.
    done_.push_back(job);
    return job->id;
  }
  queue_.push_back(job);
  wake_.notify_one();
  return job->id;
}

void HttpClient::WorkerLoop() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Checked before the queue, so shutdown leaves waiting jobs untouched.
      if (stopping_) return;
      job = queue_.front();
      queue_.pop_front();
    }
    RunJob(*job);
    {
      std::lock_guard lock(mutex_);
      job->finished = true;
      done_.push_back(job);
    }
    finished_.notify_all();
  }
}

void HttpClient::Poll() {
  std::vector<std::shared_ptr<Job>> ready;
  {
    std::lock_guard lock(mutex_);
    // Takes the whole batch at once. Requests that finish while completions run go into the fresh
    // list and wait for the next Poll.
    ready.swap(done_);
  }
  for (const auto& job : ready) {
    // Each job leaves the active list only as it is delivered, so that a completion earlier in
    // this batch can still cancel it (for example by destroying its owner).
    {
      std::lock_guard lock(mutex_);
      std::erase(active_, job);
    }
    if (job->cancelled.load()) continue;
    if (!job->response.ok) Log::Debug("HTTP request failed: " + job->response.error);
    // Called without the mutex, so a completion can use Get and Cancel on this client.
    if (job->done) job->done(job->response);
  }
}

// A queued job is dropped from both lists at once. A running or finished one stays in the active
// list, and counts in Pending, until Poll discards it. An unknown or already delivered id does
// nothing.
void HttpClient::Cancel(RequestId id) {
  std::lock_guard lock(mutex_);
  for (auto& job : active_) {
    if (job->id != id) continue;
    job->cancelled.store(true);
    const auto queued = std::find(queue_.begin(), queue_.end(), job);
    if (queued != queue_.end()) {
      queue_.erase(queued);
      std::erase(active_, job);
    }
    return;
  }
}

size_t HttpClient::Pending() const {
  std::lock_guard lock(mutex_);
  return active_.size();
}

bool HttpClient::WaitAll(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    Poll();
    // Taken anew on each pass and released before the next Poll, which locks the same mutex.
    std::unique_lock lock(mutex_);
    if (active_.empty()) return true;
    if (!done_.empty()) continue;
    if (finished_.wait_until(lock, deadline, [this] { return !done_.empty(); })) continue;
    return active_.empty();
  }
}

bool HttpClient::WaitFinished(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  return finished_.wait_for(lock, limit, [this] {
    // Looks at the finished flag, not at an empty list, because undelivered jobs stay active. With
    // no jobs all_of is true and the wait returns at once.
    return std::all_of(active_.begin(), active_.end(), [](const auto& job) { return job->finished; });
  });
}

HttpClient& HttpClient::Global() {
  static HttpClient client;
  return client;
}

}  // namespace tv
