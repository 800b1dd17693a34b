/*
 * Turns numbers into text and back, and compares the results with tables of exact expected text.
 * The ordinary formats are lossy, 15 significant digits for a double and 7 for a float, while
 * FormatRoundTrip keeps enough digits to restore the same value. Parsing takes the whole text or
 * gives no value; blanks around a number are allowed. CheckFormatTables runs once under the locale
 * the tests start with and once under a comma-decimal one, so the same tables also prove that the
 * locale has no influence. The locales are process-wide, which is why the last fixture saves and
 * restores them.
 */
#include "platform/text/NumberText.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <locale>
#include <random>
#include <string>

namespace tv::text {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

struct DoubleCase {
  double value;
  std::string_view text;
};
// The stored text of doubles: 15 significant digits, fixed for decimal exponents -4..14.
const DoubleCase kDoubleTable[] = {
    {1234.5, "1234.5"},
    {1.0 / 3.0, "0.333333333333333"},
    {0.0001, "0.0001"},
    {1e20, "1E+20"},
    {1234567890123456.0, "1.23456789012346E+15"},
    {1e-5, "1E-05"},
    {3.0, "3"},
    {0.0, "0"},
    {-2.5, "-2.5"},
    {100.0, "100"},
    {5000000000.0, "5000000000"},
    {999999999999999.0, "999999999999999"},
    {1e15, "1E+15"},
    {9999999999999999.0, "1E+16"},  // rounding to 15 digits carries into the exponent
    {0.1 + 0.2, "0.3"},
    {12345678901234.5, "12345678901234.5"},
    {0.00012345, "0.00012345"},
    {0.000012345, "1.2345E-05"},
    {-1e-10, "-1E-10"},
    {1.5e-7, "1.5E-07"},
    {1e100, "1E+100"},
    {1.7976931348623157e308, "1.79769313486232E+308"},
    {5e-324, "4.94065645841247E-324"},
    {kInf, "Infinity"},
    {-kInf, "-Infinity"},
};

struct FloatCase {
  float value;
  std::string_view text;
};
// Seven significant digits: 1234567 just fits and stays plain, while 16777216 has eight, is
// rounded to 1.677722 and moves to exponent form.
const FloatCase kFloatTable[] = {
    {0.1f, "0.1"},         {1.0f / 3.0f, "0.3333333"}, {1234567.0f, "1234567"}, {16777216.0f, "1.677722E+07"},
    {1e-5f, "1E-05"},      {0.0001f, "0.0001"},       {-0.5f, "-0.5"},         {3.4028235e38f, "3.402823E+38"},
    {1.5e-7f, "1.5E-07"},  {100.0f, "100"},
};

// A plain function rather than a test, so that it can run again after the locale has been
// switched.
void CheckFormatTables() {
  for (const auto& c : kDoubleTable) EXPECT_EQ(FormatDouble(c.value), c.text) << c.value;
  for (const auto& c : kFloatTable) EXPECT_EQ(FormatFloat(c.value), c.text) << c.value;
  EXPECT_EQ(FormatDouble(std::nan("")), "NaN");
  EXPECT_EQ(FormatInt(std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(FormatLong(5000000000LL), "5000000000");
  EXPECT_EQ(FormatLong(std::numeric_limits<long long>::min()), "-9223372036854775808");
  // The text written reads back as the 15-digit value.
  for (const auto& c : kDoubleTable) {
    const auto back = ParseDouble(c.text);
    ASSERT_TRUE(back.has_value()) << c.text;
    // Compares text and not the double, because digits may already be lost: 0.1 + 0.2 is written
    // as "0.3" and reads back as 0.3, a different double that formats the same.
    EXPECT_EQ(FormatDouble(*back), c.text);
  }
  EXPECT_EQ(ParseDouble("1234.5"), 1234.5);
  EXPECT_EQ(FormatFixed(1234.5678, 2), "1234.57");
  EXPECT_EQ(FormatPercent(0.051), "5.1%");
}

TEST(NumberText, FormatsTheStoredTable) { CheckFormatTables(); }

TEST(NumberText, ParsesIntegersLikeThePlatform) {
  // The two results part where a number fits 64 bits but not 32: "2147483648" is one past the
  // largest int, so ParseLong takes it and ParseInt gives no value.
  struct Case {
    std::string_view text;
    std::optional<long long> asLong;
    std::optional<int> asInt;
  };
  const Case cases[] = {
      {"42", 42, 42},
      {"  42\t", 42, 42},
      {"+7", 7, 7},
      {"-0", 0, 0},
      {"-2147483648", -2147483648LL, std::numeric_limits<int>::min()},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 2147483648LL, std::nullopt},
      {"5000000000", 5000000000LL, std::nullopt},
      {"-9223372036854775808", std::numeric_limits<long long>::min(), std::nullopt},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"18446744073709551616", std::nullopt, std::nullopt},  // 2^64: must not wrap to 0
      {"", std::nullopt, std::nullopt},
      {"   ", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"4 2", std::nullopt, std::nullopt},
      {"1.5", std::nullopt, std::nullopt},
      {"3.0", std::nullopt, std::nullopt},
      {"1E3", std::nullopt, std::nullopt},
      {"1,000", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // The quotes in the message make blank and empty texts visible when a row fails.
    EXPECT_EQ(ParseLong(c.text), c.asLong) << '"' << c.text << '"';
    EXPECT_EQ(ParseInt(c.text), c.asInt) << '"' << c.text << '"';
  }
}

TEST(NumberText, ParsesFloatingPointLikeThePlatform) {
  struct Case {
    std::string_view text;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1E+20", 1e20},
      {" -1.5e-3 ", -1.5e-3},
      {"+2.5", 2.5},
      {"3", 3.0},
      {".5", 0.5},
      {"5.", 5.0},
      {"1,234.5", std::nullopt},  // no group separators
      {"1,5", std::nullopt},     // "," is neither a decimal point nor a separator
      {"1e-400", 0.0},      // too small reads as zero
      {"-Infinity", -kInf},
      {"infinity", kInf},
      {"1e400", std::numeric_limits<double>::max()},  // clamps, see the largest-double row
      {"-1e400", -std::numeric_limits<double>::max()},
      {"", std::nullopt},
      {".", std::nullopt},
      {"1e", std::nullopt},
      {"e5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.5,0", std::nullopt},
      {",5", std::nullopt},
      {"--1", std::nullopt},
      {"1 5", std::nullopt},
      {"0x1p3", std::nullopt},
      {"inf", std::nullopt},
      {"1.5f", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
  // NaN compares unequal even to itself, so it cannot be a row of the table and is tested with
  // isnan.
  const auto nan = ParseDouble("NaN");
  ASSERT_TRUE(nan.has_value());
  EXPECT_TRUE(std::isnan(*nan));

  EXPECT_EQ(ParseFloat("3.402823E+38"), 3.402823e38f);
  // Past the float range but well within that of a double. The result is the largest float, not
  // infinity.
  EXPECT_EQ(ParseFloat("1E+39"), std::numeric_limits<float>::max());
  // Fifteen digits round the largest double up to a number above the double range. Clamping brings
  // it back to that same double, so a stored maximum survives.
  EXPECT_EQ(ParseDouble("1.79769313486232E+308"), std::numeric_limits<double>::max());
  // Smaller than the tiniest float, so it reads as zero instead of failing.
  EXPECT_EQ(ParseFloat("1E-50"), 0.0f);
}

TEST(NumberText, RoundTripTextIsExact) {
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 2000; ++i) {
    // Taking random bits as a double covers the whole range of exponents, very small values and
    // both signs, which a uniform distribution over a range would hardly reach.
    const double d = std::bit_cast<double>(random());
    // The cast keeps the low 32 bits of a fresh random number, as many as a float has.
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // NaN never equals itself, so the comparisons below would fail. Either one being NaN skips
    // both checks of this round.
    if (std::isnan(d) || std::isnan(f)) continue;
    EXPECT_EQ(ParseDouble(FormatRoundTrip(d)), d) << FormatRoundTrip(d);
    EXPECT_EQ(ParseFloat(FormatRoundTrip(f)), f) << FormatRoundTrip(f);
  }
}

TEST(NumberText, FixedAndPercent) {
  struct Case {
    double value;
    int decimals;
    std::string_view fixed;
  };
  // 0.125 and -3.75 are exact in binary and so are true ties: they go to the even digit, 0.12 and
  // -3.8. -0.001 rounds to zero and loses its minus sign. A negative count of decimals acts like
  // 0, so 5.5 becomes "6".
  const Case cases[] = {{2.0, 0, "2"},        {0.125, 2, "0.12"},  // ties to even on the exact value
                        {-0.001, 2, "0.00"},  {1e6, 1, "1000000.0"}, {-3.75, 1, "-3.8"}, {5.5, -3, "6"}};
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.fixed) << c.value;
  // Without a count of decimals no trailing zeros appear: 0.1 gives "10%" and not "10.0%", while
  // 0.051 keeps its one digit.
  EXPECT_EQ(FormatPercent(0.1), "10%");
  EXPECT_EQ(FormatPercent(0.051), "5.1%");
  EXPECT_EQ(FormatPercent(0.5, 0), "50%");
  EXPECT_EQ(FormatPercent(0.123456, 4), "12.3456%");
}

TEST(NumberText, RoundingAndSaturation) {
  struct RoundCase {
    double in, out;
  };
  // A half goes to the even neighbour, so 1.5 and 2.5 both give 2. 1e300 is far beyond every
  // built-in integer type, so rounding must not pass through one.
  const RoundCase rounds[] = {{0.5, 0.0}, {1.5, 2.0},  {2.5, 2.0},   {-0.5, -0.0}, {-1.5, -2.0},
                              {2.4, 2.0}, {2.6, 3.0},  {7199.5, 7200.0}, {-2.6, -3.0}, {1e300, 1e300}};
  for (const auto& c : rounds) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;

  constexpr long long kMaxLong = std::numeric_limits<long long>::max();
  constexpr long long kMinLong = std::numeric_limits<long long>::min();
  constexpr int kMaxInt = std::numeric_limits<int>::max();
  constexpr int kMinInt = std::numeric_limits<int>::min();
  // One input with its result in both widths; the fraction is cut toward zero, not rounded.
  struct SatCase {
    double in;
    long long asLong;
    int asInt;
  };
  // In C++ converting a double that does not fit the integer type is undefined, so the range has
  // to be checked before the cast. NaN becomes 0 and values outside go to the nearest limit:
  // 2147483648.0 is exact as a long but clamps to 2147483647 as an int.
  const SatCase sats[] = {
      {std::nan(""), 0, 0},     {kInf, kMaxLong, kMaxInt},     {-kInf, kMinLong, kMinInt},
      {1e19, kMaxLong, kMaxInt}, {-1e19, kMinLong, kMinInt},    {3.9, 3, 3},
      {-3.9, -3, -3},            {2147483648.0, 2147483648LL, kMaxInt}, {-2147483648.5, -2147483648LL, kMinInt},
      {9223372036854775807.0, kMaxLong, kMaxInt},  // rounds to 2^63 as a double
  };
  for (const auto& c : sats) {
    EXPECT_EQ(SaturatingToLong(c.in), c.asLong) << c.in;
    EXPECT_EQ(SaturatingToInt(c.in), c.asInt) << c.in;
  }
}

// A process whose locale writes "1,5" must still write and read "1.5". The C library locale is
// what strtod and printf would follow; the C++ global locale is what iostreams follow. Both are
// switched to comma-decimal: the C one through an installed German locale, or one generated into
// a temporary folder when the machine has the locale sources; the C++ one through a facet.
class CommaDecimal : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // The character with value 3 means groups of three digits, so an iostream under this facet
  // writes 1234567 as "1.234.567".
  std::string do_grouping() const override { return "\3"; }
};

// Switches both locales for one test and puts them back afterwards, since other tests in the
// process share them.
class CommaLocaleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousCxx_ = std::locale();
    // setlocale returns a pointer into storage that a later call may overwrite, so the name is
    // copied before anything is changed.
    previousC_ = std::setlocale(LC_ALL, nullptr);
    // The locale takes ownership of the facet and deletes it with its last user, so there is no
    // delete here.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    cLocaleSet_ = TrySetCommaCLocale();
  }
  void TearDown() override {
    std::setlocale(LC_ALL, previousC_.c_str());
    std::locale::global(previousCxx_);
    // Set only when a locale folder was created, which is also the only case where LOCPATH may
    // have been changed.
    if (!generated_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(generated_, ec);
      unsetenv("LOCPATH");
    }
  }

  // Asks the C library what is in force now, because a locale with a promising name need not use a
  // comma.
  static bool IsCommaDecimal() { return std::string(std::localeconv()->decimal_point) == ","; }

  bool TrySetCommaCLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
      // setlocale gives null for a locale that is not installed and leaves the current one in
      // place, so the loop can simply try the next name.
      if (std::setlocale(LC_ALL, name) && IsCommaDecimal()) return true;
    }
    // No installed one: build de_DE into a private folder if localedef and its sources exist.
    if (std::system("command -v localedef >/dev/null 2>&1") != 0 ||
        !std::filesystem::exists("/usr/share/i18n/locales/de_DE")) {
      return false;
    }
    char folder[] = "/tmp/tv-locale-XXXXXX";
    if (!mkdtemp(folder)) return false;
    // Recorded before localedef runs, so TearDown removes the folder even when the build fails.
    generated_ = folder;
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + generated_.string() + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // Has to come before setlocale, which looks in this folder for the locale just built.
    setenv("LOCPATH", generated_.c_str(), 1);
    return std::setlocale(LC_ALL, "de_DE.UTF-8") && IsCommaDecimal();
  }

  std::locale previousCxx_;
  std::string previousC_;
  std::filesystem::path generated_;
  bool cLocaleSet_ = false;
};

TEST_F(CommaLocaleTest, TextIsTheSameUnderACommaDecimalLocale) {
  // A machine without such a locale does not fail the test; the checks below still run under the
  // C++ facet.
  if (!cLocaleSet_) {
    std::cout << "note: no comma-decimal C locale available; checking under the C++ facet only\n";
  } else {
    // Make sure the locale really is hostile: the C library now writes a comma.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
    ASSERT_STREQ(buffer, "1,5");
  }
  CheckFormatTables();
  EXPECT_EQ(ParseDouble("1.5"), 1.5);
  EXPECT_EQ(ParseFloat("0.25"), 0.25f);
  EXPECT_EQ(FormatRoundTrip(0.1), "0.1");
  EXPECT_EQ(FormatFixed(-3.75, 1), "-3.8");
}

}  // namespace
}  // namespace tv::text
