/*
 * Tests two functions from tables, without starting a server. ParseHttpDate turns a date text into
 * Unix seconds or nullopt, and HttpClient::CheckUrl returns an empty string for a permitted URL or
 * else the reason for refusing it.
 */
#include <gtest/gtest.h>

#include "platform/http/HttpClient.h"

namespace tv {
namespace {

TEST(HttpDate, ParsesTheThreeFormsAndRejectsTheRest) {
  struct Case {
    std::string_view text;
    std::optional<std::int64_t> seconds;
  };
  // The first three rows are the same instant in the three accepted forms. The third form pads a
  // one-digit day with a space; its 16 Nov row is ten days later, 864000 seconds more. Whitespace
  // around the text is ignored, but missing zeros, impossible days and zones other than GMT are
  // rejected. 2000 is a leap year and 1900 is not.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
      {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
      {"Sun Nov  6 08:49:37 1994", 784111777},
      {"Sun Nov 16 08:49:37 1994", 784975777},
      {"  Thu, 01 Jan 1970 00:00:00 GMT\r\n", 0},
      {"Tue, 29 Feb 2000 23:59:59 GMT", 951868799},
      {"Mon, 01 Jan 2024 12:00:00 GMT", 1704110400},
      {"Friday, 01-Jan-21 00:00:00 GMT", 1609459200},  // two-digit years below 70 are this century
      {"Thursday, 01-Jan-70 00:00:00 GMT", 0},
      {"Sun, 31 Feb 1994 08:49:37 GMT", std::nullopt},
      {"Mon, 29 Feb 1900 00:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 08:49:37 PST", std::nullopt},
      {"Sun, 06 Foo 1994 08:49:37 GMT", std::nullopt},
      {"Xyz, 06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"06 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
      {"Sun, 06 Nov 1994 8:49:37 GMT", std::nullopt},
      {"", std::nullopt},
      {"garbage", std::nullopt},
  };
  // Comparing optionals keeps a valid 0, the epoch itself, apart from a failed parse.
  for (const auto& c : cases) EXPECT_EQ(ParseHttpDate(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(HttpUrlPolicy, HttpsOnlyExceptLoopbackWhenAllowed) {
  struct Case {
    std::string_view url;
    // Expected verdicts with the loopback exception off and on.
    bool allowedStrict, allowedLoopback;
  };
  const Case cases[] = {
      {"https://www.example.com/", true, true},
      {"HTTPS://www.example.com/", true, true},
      {"http://127.0.0.1:8080/x", false, true},
      {"http://localhost/x", false, true},
      {"http://[::1]:9/x", false, true},
      {"http://www.example.com/", false, false},
      {"http://127.0.0.1@evil.example/", false, false},  // the host is evil.example
      {"http://127.0.0.1.evil.example/", false, false},
      {"ftp://127.0.0.1/", false, false},
      {"file:///etc/passwd", false, false},
      {"127.0.0.1/date", false, false},  // no scheme is not guessed
      {"", false, false},
      {"https://", false, false},
  };
  for (const auto& c : cases) {
    // An empty result means allowed, hence the comparison with the flag.
    EXPECT_EQ(HttpClient::CheckUrl(c.url, false).empty(), c.allowedStrict) << c.url;
    EXPECT_EQ(HttpClient::CheckUrl(c.url, true).empty(), c.allowedLoopback) << c.url;
  }
  EXPECT_EQ(HttpClient::CheckUrl("http://www.example.com/", true), "only https is allowed");
}

}  // namespace
}  // namespace tv
