#pragma once
// Locale-independent number text. Every number the system stores or shows as text goes
// through here so a comma-decimal process locale never changes what is written or read.
#include <optional>
#include <string>
#include <string_view>

namespace tv::text {

std::string FormatInt(int v);
std::string FormatLong(long long v);
// General form with 15 significant digits, trailing zeros dropped: fixed notation for decimal
// exponents -5 < e < 15 (1234.5, 0.0001), otherwise mantissa, "E", sign and at least two
// exponent digits ("1E+20", "1E-05", "1.23456789012346E+15"). NaN and infinities as "NaN",
// "Infinity", "-Infinity"; negative zero as "-0".
std::string FormatDouble(double v);
// The same with 7 significant digits (fixed for -5 < e < 7).
std::string FormatFloat(float v);

// The shortest text that reads back to exactly the same value (for files, not for display);
// read it with ParseDouble / ParseFloat.
std::string FormatRoundTrip(double v);
std::string FormatRoundTrip(float v);

// Integers: surrounding white space and one leading sign; digits only; nullopt beyond range.
std::optional<int> ParseInt(std::string_view s);
std::optional<long long> ParseLong(std::string_view s);
// Floating point: surrounding white space, one leading sign, digits, an optional fraction and
// exponent, "NaN" and "Infinity" in any case. Only "." is a decimal point and there are no
// group separators: "," anywhere refuses the text, as it is what a comma-decimal locale would
// have written. A magnitude too small for the type reads as zero, one too large as
// the largest finite value (so the rounded text of the largest double reads back).
std::optional<double> ParseDouble(std::string_view s);
std::optional<float> ParseFloat(std::string_view s);

// Fixed notation with exactly `decimals` digits after the point (negative counts as 0).
std::string FormatFixed(double v, int decimals);
// Banker's rounding to an integer value (ties go to the even neighbour).
double RoundHalfEven(double v);
// Fractions truncate toward zero as a cast does; NaN gives 0; values beyond the range clamp
// to the type's limits.
long long SaturatingToLong(double v);
int SaturatingToInt(double v);
// A percent as the game shows it: 100 x fraction followed by "%". With the default the number is
// the general form of FormatDouble (0.1 -> "10%", 0.051 -> "5.1%"); with decimals >= 0 it is
// fixed notation with that many digits (0.123456, 4 -> "12.3456%").
inline constexpr int kGeneralDecimals = -1;
std::string FormatPercent(double fraction, int decimals = kGeneralDecimals);

}  // namespace tv::text
