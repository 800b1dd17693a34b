#include "platform/text/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace tv::text {
namespace {

// Invariant-culture names of the special values, so they read back.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsWhiteSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhiteSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

template <typename Int>
std::string FormatInteger(Int v) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}

// White space around, one leading sign, decimal digits only.
template <typename Int>
std::optional<Int> ParseInteger(std::string_view s) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  // The magnitude is gathered unsigned, in one pass, so the most negative value fits; stored
  // numbers are read this way on every get.
  using Unsigned = std::make_unsigned_t<Int>;
  Unsigned magnitude = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    if (__builtin_mul_overflow(magnitude, Unsigned(10), &magnitude) ||
        __builtin_add_overflow(magnitude, Unsigned(c - '0'), &magnitude))
      return std::nullopt;
  }
  const Unsigned limit = negative ? Unsigned(std::numeric_limits<Int>::max()) + 1u
                                  : Unsigned(std::numeric_limits<Int>::max());
  if (magnitude > limit) return std::nullopt;
  if (negative) return static_cast<Int>(Unsigned(0) - magnitude);
  return static_cast<Int>(magnitude);
}

// General format: the value rounded to `digits` significant digits, trailing zeros dropped,
// fixed notation when the decimal exponent is above -5 and below `digits`, else
// mantissa, "E", sign and at least two exponent digits.
template <typename Float>
std::string FormatGeneral(Float v, int digits) {
  if (std::isnan(v)) return std::string(kNaN);
  if (std::isinf(v)) return v < 0 ? "-" + std::string(kInfinity) : std::string(kInfinity);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, digits - 1);
  std::string_view sci(buffer, static_cast<size_t>(result.ptr - buffer));
  std::string out;
  if (sci.front() == '-') {
    out.push_back('-');
    sci.remove_prefix(1);
  }
  const size_t ePos = sci.find('e');
  int exponent = 0;
  std::string_view expText = sci.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
  std::string mantissa;  // significant digits without the point
  for (char c : sci.substr(0, ePos)) {
    if (c != '.') mantissa.push_back(c);
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  if (mantissa == "0") exponent = 0;

  if (exponent > -5 && exponent < digits) {
    if (exponent < 0) {
      out += "0.";
      out.append(static_cast<size_t>(-exponent - 1), '0');
      out += mantissa;
    } else if (static_cast<int>(mantissa.size()) <= exponent + 1) {
      out += mantissa;
      out.append(static_cast<size_t>(exponent + 1) - mantissa.size(), '0');
    } else {
      out += mantissa.substr(0, static_cast<size_t>(exponent) + 1);
      out.push_back('.');
      out += mantissa.substr(static_cast<size_t>(exponent) + 1);
    }
    return out;
  }
  out.push_back(mantissa.front());
  if (mantissa.size() > 1) {
    out.push_back('.');
    out.append(mantissa, 1);
  }
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  const int absExponent = exponent < 0 ? -exponent : exponent;
  if (absExponent < 10) out.push_back('0');
  out += FormatInteger(absExponent);
  return out;
}

// Leading sign, digits, an optional fraction and exponent; or the special names. Group
// separators are refused: a stored "1,5" must never read back as 15 (or as 1.5). Returns the text from_chars understands.
struct CleanNumber {
  std::string text;
  bool negative = false;
  bool special = false;
  double specialValue = 0.0;
  int leadingExponent = 0;  // decimal exponent of the first non-zero digit, to tell underflow from overflow
};

std::optional<CleanNumber> CleanFloatText(std::string_view s) {
  s = Trim(s);
  CleanNumber n;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    n.negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (EqualsIgnoreCase(s, kNaN)) {
    n.special = true;
    n.specialValue = std::numeric_limits<double>::quiet_NaN();
    return n;
  }
  if (EqualsIgnoreCase(s, kInfinity)) {
    n.special = true;
    n.specialValue = n.negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return n;
  }
  if (n.negative) n.text.push_back('-');
  size_t i = 0;
  int integerDigits = 0, fractionDigits = 0;
  int firstNonZero = 0;  // position relative to the point: integer digit k (from the left) ...
  bool seenNonZero = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '0' && c <= '9') {
      if (c != '0' && !seenNonZero) {
        seenNonZero = true;
        firstNonZero = integerDigits;
      }
      ++integerDigits;
      n.text.push_back(c);
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == '.') {
    n.text.push_back('.');
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      if (s[i] != '0' && !seenNonZero) {
        seenNonZero = true;
        firstNonZero = integerDigits + fractionDigits;
      }
      ++fractionDigits;
      n.text.push_back(s[i]);
    }
  }
  if (integerDigits + fractionDigits == 0) return std::nullopt;
  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
      expNegative = s[i] == '-';
      ++i;
    }
    const size_t expStart = i;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
    }
    if (i == expStart) return std::nullopt;
    if (expNegative) exponent = -exponent;
    n.text += 'e';
    n.text += FormatInteger(exponent);
  }
  if (i != s.size()) return std::nullopt;
  n.leadingExponent = static_cast<int>(integerDigits - 1 - firstNonZero + exponent);
  return n;
}

template <typename Float>
std::optional<Float> ParseFloating(std::string_view s) {
  const auto clean = CleanFloatText(s);
  if (!clean) return std::nullopt;
  if (clean->special) return static_cast<Float>(clean->specialValue);
  Float value{};
  const char* begin = clean->text.data();
  const char* end = begin + clean->text.size();
  const auto result = std::from_chars(begin, end, value, std::chars_format::general);
  if (result.ptr != end) return std::nullopt;
  if (result.ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero. Too large clamps to the largest finite value: the
    // 15-digit text of the largest double ("1.79769313486232E+308") rounds above it and must
    // still read back rather than fall to a default.
    const Float limit = clean->leadingExponent < 0 ? Float(0) : std::numeric_limits<Float>::max();
    return clean->negative ? -limit : limit;
  }
  if (result.ec != std::errc{}) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatInt(int v) { return FormatInteger(v); }
std::string FormatLong(long long v) { return FormatInteger(v); }
std::string FormatDouble(double v) { return FormatGeneral(v, 15); }
std::string FormatFloat(float v) { return FormatGeneral(v, 7); }

namespace {
template <typename Float>
std::string FormatShortest(Float v) {
  if (std::isnan(v)) return std::string(kNaN);
  if (std::isinf(v)) return v < 0 ? "-" + std::string(kInfinity) : std::string(kInfinity);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string FormatRoundTrip(double v) { return FormatShortest(v); }
std::string FormatRoundTrip(float v) { return FormatShortest(v); }

std::optional<int> ParseInt(std::string_view s) { return ParseInteger<int>(s); }
std::optional<long long> ParseLong(std::string_view s) { return ParseInteger<long long>(s); }
std::optional<double> ParseDouble(std::string_view s) { return ParseFloating<double>(s); }
std::optional<float> ParseFloat(std::string_view s) { return ParseFloating<float>(s); }

std::string FormatFixed(double v, int decimals) {
  if (std::isnan(v)) return std::string(kNaN);
  if (std::isinf(v)) return v < 0 ? "-" + std::string(kInfinity) : std::string(kInfinity);
  if (decimals < 0) decimals = 0;
  if (decimals > 100) decimals = 100;
  char buffer[512];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
  std::string out(buffer, result.ptr);
  // A value that rounds to zero shows without a sign ("-0.00" would only puzzle a player).
  if (!out.empty() && out.front() == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

double RoundHalfEven(double v) {
  if (!std::isfinite(v)) return v;
  const double floor = std::floor(v);
  const double diff = v - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

long long SaturatingToLong(double v) {
  if (std::isnan(v)) return 0;
  // 2^63 is exact as a double; every double below it converts without overflow.
  if (v >= 9223372036854775808.0) return std::numeric_limits<long long>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(v);
}

int SaturatingToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483648.0) return std::numeric_limits<int>::max();
  if (v <= -2147483649.0) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

std::string FormatPercent(double fraction, int decimals) {
  const double percent = fraction * 100.0;
  return (decimals < 0 ? FormatDouble(percent) : FormatFixed(percent, decimals)) + "%";
}

}  // namespace tv::text
