/*
 * Turns the three date forms HTTP allows into seconds since 1970-01-01 00:00 UTC, or nothing when
 * the text fits none of them. ParseHttpDate trims the text, cuts it at spaces and picks a form by
 * the number of parts and the day name. Small strict parsers then check the fields, and Compose
 * checks the calendar date and does the arithmetic. The weekday has to be a known name but is not
 * compared with the date. No state is kept between calls.
 */
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/http/HttpClient.h"

namespace tv {
namespace {

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 7> kShortDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};

// Runs of spaces give no empty parts, so the padded day in "Nov  6" still leaves an asctime date
// with five parts. The parts are views into the caller's text and must not outlive it.
std::vector<std::string_view> SplitSpaces(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) parts.push_back(text.substr(start, i - start));
  }
  return parts;
}

// Accepts digits only, so signs and blanks fail. Callers ask for at most four digits, which keeps
// the int far from overflow.
std::optional<int> Digits(std::string_view s, size_t minLength, size_t maxLength) {
  if (s.size() < minLength || s.size() > maxLength) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

std::optional<int> Month(std::string_view s) {
  for (size_t i = 0; i < kMonths.size(); ++i) {
    if (kMonths[i] == s) return static_cast<int>(i) + 1;
  }
  return std::nullopt;
}

template <size_t N>
bool OneOf(std::string_view s, const std::array<std::string_view, N>& names) {
  for (auto name : names) {
    if (name == s) return true;
  }
  return false;
}

// "08:49:37"
bool ParseClock(std::string_view s, int& h, int& m, int& sec) {
  // The length is tested first because the two index reads rely on it.
  if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
  const auto hh = Digits(s.substr(0, 2), 2, 2), mm = Digits(s.substr(3, 2), 2, 2), ss = Digits(s.substr(6, 2), 2, 2);
  // Second 60 is let through for leap seconds; 23:59:60 comes out equal to the next midnight. The
  // outputs are written only after all three fields pass.
  if (!hh || !mm || !ss || *hh > 23 || *mm > 59 || *ss > 60) return false;
  h = *hh;
  m = *mm;
  sec = *ss;
  return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end: January and February belong
  // to the year before.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // With March as month 0, (153 * month + 2) / 5 gives the days before that month: 0, 31, 61, 92
  // and so on.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 moves day zero from 0000-03-01 to 1970-01-01. For
  // 1970-01-01: era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

std::optional<std::int64_t> Compose(int y, int mon, int d, int h, int m, int s) {
  // The month range is tested before DaysInMonth, which indexes its table with it.
  if (y < 1 || mon < 1 || mon > 12 || d < 1 || d > DaysInMonth(y, mon)) return std::nullopt;
  // 6 Nov 1994 08:49:37 is day 9075, so 9075 * 86400 + 31777 = 784111777. Dates before 1970 come
  // out negative.
  return DaysFromCivil(y, mon, d) * 86400 + h * 3600 + m * 60 + s;
}

}  // namespace

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  const auto parts = SplitSpaces(text);
  int h = 0, m = 0, s = 0;
  // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
  if (parts.size() == 6 && parts[0].size() == 4 && parts[0].back() == ',' && OneOf(parts[0].substr(0, 3), kShortDays)) {
    const auto day = Digits(parts[1], 2, 2);
    const auto month = Month(parts[2]);
    const auto year = Digits(parts[3], 4, 4);
    if (!day || !month || !year || !ParseClock(parts[4], h, m, s) || parts[5] != "GMT") return std::nullopt;
    return Compose(*year, *month, *day, h, m, s);
  }
  // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
  if (parts.size() == 4 && parts[0].size() > 1 && parts[0].back() == ',' &&
      OneOf(parts[0].substr(0, parts[0].size() - 1), kLongDays)) {
    const std::string_view date = parts[1];
    if (date.size() != 9 || date[2] != '-' || date[6] != '-') return std::nullopt;
    const auto day = Digits(date.substr(0, 2), 2, 2);
    const auto month = Month(date.substr(3, 3));
    const auto yy = Digits(date.substr(7, 2), 2, 2);
    if (!day || !month || !yy || !ParseClock(parts[2], h, m, s) || parts[3] != "GMT") return std::nullopt;
    // Two-digit years: 70..99 are the 1900s, the rest this century.
    return Compose(*yy >= 70 ? 1900 + *yy : 2000 + *yy, *month, *day, h, m, s);
  }
  // asctime: "Sun Nov  6 08:49:37 1994"
  if (parts.size() == 5 && OneOf(parts[0], kShortDays)) {
    const auto month = Month(parts[1]);
    // One digit is allowed here because the split has dropped the padding space.
    const auto day = Digits(parts[2], 1, 2);
    const auto year = Digits(parts[4], 4, 4);
    if (!month || !day || !year || !ParseClock(parts[3], h, m, s)) return std::nullopt;
    return Compose(*year, *month, *day, h, m, s);
  }
  return std::nullopt;
}

}  // namespace tv
