// Big-number text: the worked values, the cut-versus-round difference of the two forms, the
// letter codes, and the mended cases (negative amounts, the carry of a rounded mantissa).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "game/state/BigNumberText.h"
#include "platform/text/NumberText.h"

namespace {

struct Case {
  double amount;
  const char* text;
};

TEST(BigNumberText, WorkedValues) {
  const std::vector<Case> cases = {
      {0.0, "0"},
      {12.9, "12"},
      {1000.0, "1000"},
      {9999.0, "9999"},
      {10000.0, "1000a"},
      {99999.99, "9999a"},  // the fraction goes before the digits are counted
      {123456.0, "1234b"},
      {1e15 - 1, "9999k"},
      {1e15 - 0.5, "1000l"},  // its 15-digit text is already in exponent form
      {1e15, "1000l"},
      {1.2345678e20, "1235q"},
      {1e30, "1000aa"},
      {DBL_MAX, "1798ks"},
      {0.75, "0"},
      {1e-5, "0"},  // "1E-05" is an exponent text without "+": the fixed form cuts it to 0
      {1.2344e20, "1234q"},
      {1.23450000000001e20, "1235q"},  // the fifth digit rounds half away from zero
      // Exact ties (both are whole doubles): away from zero, where halves-to-even would go down.
      {1.2345e20, "1235q"},
      {1.0005e15, "1001l"},
  };
  for (const Case& c : cases) EXPECT_EQ(BigNumberText(c.amount), c.text) << c.amount;
}

TEST(BigNumberText, RoundedMantissaCarriesIntoNextLetter) {
  // Rounded to five digits the exponent form would read "10000q"; the text keeps four digits.
  EXPECT_EQ(BigNumberText(9.9996e20), "1000r");
  EXPECT_EQ(BigNumberText(9.99951e15), "1000m");
  EXPECT_EQ(BigNumberText(9.9994e15), "9999l");
}

TEST(BigNumberText, NegativeIsMinusAndTheAbsoluteText) {
  const std::vector<Case> cases = {
      {-12345.0, "-1234a"}, {-9999.0, "-9999"}, {-1.5, "-1"}, {-0.5, "0"}, {-0.0, "0"}, {-1e20, "-1000q"},
      {-DBL_MAX, "-1798ks"},
  };
  for (const Case& c : cases) EXPECT_EQ(BigNumberText(c.amount), c.text) << c.amount;
}

TEST(BigNumberText, NonFiniteAmountsStayReadable) {
  EXPECT_EQ(BigNumberText(std::nan("")), "0");
  EXPECT_EQ(BigNumberText(INFINITY), "1798ks");
  EXPECT_EQ(BigNumberText(-INFINITY), "-1798ks");
}

TEST(BigNumberText, EveryDigitCountGetsItsLetterCode) {
  // Fixed form: 10^(n-1) and 10^n - 1 both have n digits.
  for (int n = 5; n <= 15; ++n) {
    const double low = std::pow(10.0, n - 1);
    EXPECT_EQ(BigNumberText(low), "1000" + LetterCodeOf(n)) << n;
    EXPECT_EQ(BigNumberText(std::pow(10.0, n) - 1), "9999" + LetterCodeOf(n)) << n;
  }
  // Exponent form: 10^e has e + 1 digits.
  for (int e = 15; e <= 308; ++e) {
    EXPECT_EQ(BigNumberText(*tv::text::ParseDouble("1E+" + tv::text::FormatInt(e))), "1000" + LetterCodeOf(e + 1)) << e;
  }
}

TEST(BigNumberText, LetterCodes) {
  const std::vector<std::pair<int, const char*>> codes = {
      {4, ""}, {5, "a"}, {15, "k"}, {30, "z"}, {31, "aa"}, {56, "az"}, {57, "ba"}, {309, "ks"}, {316, "kz"},
  };
  for (const auto& [digits, code] : codes) EXPECT_EQ(LetterCodeOf(digits), code) << digits;
  EXPECT_EQ(static_cast<int>(enumNumber::num_a), 5);
  EXPECT_EQ(static_cast<int>(enumNumber::num_z), 30);
  EXPECT_EQ(static_cast<int>(enumNumber::num_aa), 31);
  EXPECT_EQ(static_cast<int>(enumNumber::num_ks), 309);
  EXPECT_EQ(static_cast<int>(enumNumber::num_kz), 316);
}

TEST(BigNumberText, NoGroupSeparators) {
  for (double v : {1234.0, 12345678.0, 1e18, 123456789012.0})
    EXPECT_EQ(BigNumberText(v).find_first_of(", "), std::string::npos) << v;
}

}  // namespace
