/*
 * Runs HttpClient against an in-process loopback server whose replies are chosen by path.
 * Transfers finish in the background, but callbacks run only when the test's own thread calls Poll
 * or WaitAll, so they write to plain locals without locks. The fixture allows plain http to
 * loopback before each test and puts the default settings back afterwards, because the current
 * settings are shared beyond one test. The certificate test alone uses another peer, an openssl
 * child process.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "LoopbackHttpServer.h"
#include "platform/http/HttpClient.h"
#include "platform/settings/Settings.h"

namespace tv {
namespace {

using namespace std::chrono_literals;

// Builds a raw HTTP response. The headers are pasted in as they are, so each must end with its own
// CRLF. With withLength false, only the closing of the connection marks the end of the body.
std::string Reply(std::string_view status, std::string_view headers, std::string_view body, bool withLength = true) {
  std::string r = "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(headers);
  if (withLength) r += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  r += "Connection: close\r\n\r\n";
  r += body;
  return r;
}

// A loopback address whose port the system just handed out and nobody listens on any more.
sockaddr_in UnusedLoopbackAddress() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed port lets bind pick a free one, which getsockname then writes back into this
  // struct.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // The port is still in network byte order, so callers apply ntohs.
  return address;
}

// Runs on the server's connection threads, possibly several at once, and so uses nothing but its
// argument.
std::string Route(const std::string& path) {
  if (path == "/date") {
    return Reply("200 OK", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\nX-Other: a\r\n", "hello");
  }
  // The two big replies have the same body; only the first announces its length, so the size cap
  // is tested with and without that hint.
  if (path == "/big-known") return Reply("200 OK", "", std::string(100000, 'b'));
  if (path == "/big-stream") return Reply("200 OK", "", std::string(100000, 'b'), false);
  if (path == "/missing") return Reply("404 Not Found", "", "no");
  if (path == "/redirect-local") return Reply("302 Found", "Location: /date\r\n", "");
  if (path == "/redirect-away") return Reply("302 Found", "Location: http://example.invalid/\r\n", "");
  // Points at itself, so only the client's redirect limit ends it.
  if (path == "/loop") return Reply("302 Found", "Location: /loop\r\n", "");
  return {};  // "/slow" and anything else: never answer
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { AllowLoopback(true); }
  void TearDown() override { SetCurrentSettings(Settings::Defaults()); }

  static void AllowLoopback(bool allow) {
    Settings s = Settings::Defaults();
    s.allowLoopbackHttp = allow;
    SetCurrentSettings(s);
  }

  // One request, run to completion through Poll.
  HttpResponse Fetch(const std::string& url, HttpOptions options = {}) {
    HttpResponse result;
    // Tells a delivered response apart from the default one in result. The callback holds
    // references to both locals, so it has to run before Fetch returns.
    bool called = false;
    client_.Get(url, std::move(options), [&](const HttpResponse& r) {
      result = r;
      called = true;
    });
    // A fatal ASSERT cannot be used here, since it returns without a value.
    EXPECT_TRUE(client_.WaitAll(10s));
    EXPECT_TRUE(called);
    return result;
  }

  testing::LoopbackHttpServer server_{Route};
  // Declared after server_, so it is destroyed first, while the server is still running.
  HttpClient client_;
};

TEST_F(HttpClientTest, ReadsRequestedHeadersAndBodyOnThePollingThread) {
  HttpOptions options;
  // The server sends "Date", so this also shows that requested names match whatever their case.
  options.headers = {"date", "X-Missing"};
  std::thread::id completionThread;
  HttpResponse response;
  client_.Get(server_.Url("/date"), options, [&](const HttpResponse& r) {
    completionThread = std::this_thread::get_id();
    response = r;
  });
  // Holds even if the reply has already arrived, because a request stays pending until its
  // callback is delivered.
  EXPECT_EQ(client_.Pending(), 1u);
  ASSERT_TRUE(client_.WaitAll(10s));
  EXPECT_EQ(completionThread, std::this_thread::get_id());
  EXPECT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.Header("Date"), "Sun, 06 Nov 1994 08:49:37 GMT");
  EXPECT_EQ(response.Header("DATE"), response.Header("date"));
  EXPECT_FALSE(response.Header("X-Other").has_value());  // not asked for
  EXPECT_FALSE(response.Header("X-Missing").has_value());
  EXPECT_EQ(response.body, "hello");
  EXPECT_EQ(ParseHttpDate(*response.Header("Date")), 784111777);
  EXPECT_EQ(client_.Pending(), 0u);
}

TEST_F(HttpClientTest, BodyLargerThanTheCapFails) {
  for (const char* path : {"/big-known", "/big-stream"}) {
    SCOPED_TRACE(path);
    HttpOptions small;
    small.maxBodyBytes = 1000;
    const HttpResponse capped = Fetch(server_.Url(path), small);
    EXPECT_FALSE(capped.ok);
    // The 100000-byte body exceeds the cap of 1000 either way, and the part already read is not
    // handed out.
    EXPECT_EQ(capped.error, "response body larger than 1000 bytes");
    EXPECT_TRUE(capped.body.empty());

    HttpOptions large;
    large.maxBodyBytes = 200000;
    const HttpResponse whole = Fetch(server_.Url(path), large);
    EXPECT_TRUE(whole.ok) << whole.error;
    EXPECT_EQ(whole.body.size(), 100000u);
  }
}

TEST_F(HttpClientTest, SilentServerTimesOut) {
  HttpOptions options;
  options.timeout = 300ms;
  const HttpResponse r = Fetch(server_.Url("/slow"), options);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "timed out");
  // The lower bound leaves 50 ms of slack for timers. The upper one is below the server's 5 s
  // silence, so it must be the client's own timeout that ended the request.
  EXPECT_GE(r.elapsed, 250ms);
  EXPECT_LT(r.elapsed, 3s);
}

// A runner stepping as fast as it can waits for replies between frames; delivery stays with Poll.
TEST_F(HttpClientTest, WaitFinishedWaitsForEveryRequestWithoutDeliveringIt) {
  HttpOptions quick;
  quick.timeout = 300ms;
  int delivered = 0;
  client_.Get(server_.Url("/date"), {}, [&](const HttpResponse&) { ++delivered; });
  client_.Get(server_.Url("/slow"), quick, [&](const HttpResponse&) { ++delivered; });
  // The slow request needs about 300 ms to time out, so 1 ms cannot be enough.
  EXPECT_FALSE(client_.WaitFinished(1ms));
  EXPECT_TRUE(client_.WaitFinished(10s));
  EXPECT_EQ(delivered, 0);
  // Both are finished, yet they still count as pending until Poll delivers them.
  EXPECT_EQ(client_.Pending(), 2u);
  client_.Poll();
  EXPECT_EQ(delivered, 2);
  EXPECT_TRUE(client_.WaitFinished(0ms));  // nothing left at all
}

TEST_F(HttpClientTest, ErrorStatusIsNotOk) {
  const HttpResponse r = Fetch(server_.Url("/missing"));
  EXPECT_FALSE(r.ok);
  // The status is kept even though the request counts as failed.
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.error, "HTTP status 404");
}

TEST_F(HttpClientTest, PlainHttpIsRefusedUnlessLoopbackIsAllowed) {
  // Undoes what SetUp allowed, for this test only.
  AllowLoopback(false);
  const HttpResponse r = Fetch(server_.Url("/date"));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "only https is allowed");
  EXPECT_EQ(server_.Connections(), 0);  // refused before any connection
}

TEST_F(HttpClientTest, EveryRedirectHopPassesThePolicy) {
  const HttpResponse local = Fetch(server_.Url("/redirect-local"));
  EXPECT_TRUE(local.ok) << local.error;
  EXPECT_EQ(local.body, "hello");
  // After a redirect, effectiveUrl names the last hop and not the URL asked for.
  EXPECT_EQ(local.effectiveUrl, server_.Url("/date"));

  const HttpResponse away = Fetch(server_.Url("/redirect-away"));
  EXPECT_FALSE(away.ok);
  // Loopback is allowed here, but the target is another host. The prefix tells a refused hop from
  // a refused first URL.
  EXPECT_EQ(away.error, "redirect refused: only https is allowed");

  const HttpResponse loop = Fetch(server_.Url("/loop"));
  EXPECT_FALSE(loop.ok);
  EXPECT_EQ(loop.error, "too many redirects");
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
  bool slowCalled = false, dateCalled = false;
  HttpOptions options;
  // Longer than the 3 s WaitAll below, so the wait can succeed only if Cancel really ends the
  // request and not its timeout.
  options.timeout = 5s;
  const RequestId slow = client_.Get(server_.Url("/slow"), options, [&](const HttpResponse&) { slowCalled = true; });
  client_.Get(server_.Url("/date"), {}, [&](const HttpResponse&) { dateCalled = true; });
  // Let the slow one reach its worker so the running transfer is the one aborted.
  for (int i = 0; i < 200 && server_.Connections() == 0; ++i) std::this_thread::sleep_for(5ms);
  client_.Cancel(slow);
  ASSERT_TRUE(client_.WaitAll(3s));
  EXPECT_FALSE(slowCalled);
  EXPECT_TRUE(dateCalled);
  EXPECT_EQ(client_.Pending(), 0u);
}

TEST_F(HttpClientTest, ConnectionRefusedIsReported) {
  const int port = ntohs(UnusedLoopbackAddress().sin_port);
  const HttpResponse r = Fetch("http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_FALSE(r.ok);
  // Status 0 means that no HTTP response came back at all. The error text is not pinned, only that
  // there is one.
  EXPECT_EQ(r.status, 0);
  EXPECT_FALSE(r.error.empty());
}

// TLS verification is on: a loopback https server with a self-signed certificate is refused.
// Needs the openssl command line tool; skipped without it.
TEST_F(HttpClientTest, SelfSignedCertificateIsRefused) {
  if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/tv-tls-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::filesystem::path folder = pattern;
  const std::string key = (folder / "key.pem").string(), cert = (folder / "cert.pem").string();
  // -nodes leaves the key unencrypted, so openssl does not stop to ask for a passphrase.
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout '" +
                           key + "' -out '" + cert + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);

  const sockaddr_in address = UnusedLoopbackAddress();
  const std::string port = std::to_string(ntohs(address.sin_port));

  // Everything the child needs is made before the fork: it may only exec or exit.
  const std::string accept = "127.0.0.1:" + port;
  const pid_t server = ::fork();
  ASSERT_GE(server, 0);
  // execlp returns only on failure; _exit then ends the child without running the test program's
  // exit handlers.
  if (server == 0) {
    ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert", cert.c_str(),
             "-key", key.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Wait until it listens.
  bool listening = false;
  // Tries for about 3 s (300 times 10 ms), with a new socket each time because one whose connect
  // failed should not be reused.
  for (int i = 0; i < 300 && !listening; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    listening = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    if (!listening) std::this_thread::sleep_for(10ms);
  }
  HttpResponse r;
  if (listening) r = Fetch("https://127.0.0.1:" + port + "/");
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
  // Cleanup comes before the checks, because a failing ASSERT returns at once and would leave the
  // child and the folder behind. The error code keeps remove_all from throwing on a file error.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  ASSERT_TRUE(listening) << "openssl s_server did not start";
  EXPECT_FALSE(r.ok);
  // Any failed connection would clear ok; the text shows that the certificate was the cause.
  EXPECT_NE(r.error.find("certificate"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace tv
