#include "game/state/BigNumberText.h"

#include <cmath>
#include <limits>
#include <string_view>

#include "platform/text/NumberText.h"

namespace {

constexpr std::string_view kAlphabet = "abcdefghijklmnopqrstuvwxyz";

// The exponent form of the general text: the significant digits of the mantissa (point
// dropped) and the decimal exponent.
struct ExponentText {
  std::string digits;
  int exponent = 0;
};

bool SplitExponentForm(const std::string& general, ExponentText& out) {
  const size_t e = general.find("E+");
  if (e == std::string::npos) return false;
  for (size_t i = 0; i < e; ++i)
    if (general[i] != '.') out.digits.push_back(general[i]);
  const auto exponent = tv::text::ParseInt(std::string_view(general).substr(e + 2));
  if (!exponent) return false;
  out.exponent = *exponent;
  return true;
}

// The mantissa (1 <= m < 10) times 1000, rounded half away from zero, worked on its decimal
// digits so that no binary rounding can move a half.
long long MantissaTimes1000(const std::string& digits) {
  long long value = 0;
  for (size_t i = 0; i < 4; ++i) value = value * 10 + (i < digits.size() ? digits[i] - '0' : 0);
  if (digits.size() > 4 && digits[4] >= '5') ++value;
  return value;
}

std::string TextOfNonNegative(double amount) {
  const std::string general = tv::text::FormatDouble(amount);
  ExponentText form;
  if (SplitExponentForm(general, form)) {
    long long lead = MantissaTimes1000(form.digits);
    int digitCount = form.exponent + 1;
    // A mantissa that rounds up to five digits carries into the next letter code, so the text
    // keeps its four digits (9.9996E+20 reads 1000r, not 10000q).
    if (lead >= 10000) {
      lead /= 10;
      ++digitCount;
    }
    return tv::text::FormatLong(lead) + LetterCodeOf(digitCount);
  }
  // Below 10^15 after the 15-digit rounding: the integer part fits a 64-bit integer.
  const std::string whole = tv::text::FormatLong(static_cast<long long>(std::trunc(amount)));
  const int n = static_cast<int>(whole.size());
  if (n <= 4) return whole;
  return whole.substr(0, 4) + LetterCodeOf(n);
}

}  // namespace

std::string LetterCodeOf(int digits) {
  if (digits < 5) return {};
  if (digits <= 30) return std::string(1, kAlphabet[static_cast<size_t>(digits - 5)]);
  const int rank = digits - 31;
  const int first = rank / 26;
  if (first >= 26) return {};  // beyond any finite double
  return {kAlphabet[static_cast<size_t>(first)], kAlphabet[static_cast<size_t>(rank % 26)]};
}

std::string BigNumberText(double dNumber) {
  if (std::isnan(dNumber)) return "0";
  if (std::isinf(dNumber)) dNumber = std::copysign(std::numeric_limits<double>::max(), dNumber);
  if (dNumber < 0.0) {
    const std::string magnitude = TextOfNonNegative(-dNumber);
    // A fraction above -1 cuts to 0, which carries no sign.
    return magnitude == "0" ? magnitude : "-" + magnitude;
  }
  return TextOfNonNegative(dNumber);
}
