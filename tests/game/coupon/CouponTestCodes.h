#pragma once
// A small set of coupon codes made by the coupon tool's generator from a seeded source, and
// their digests as the coupon window's list holds them.
#include <random>
#include <string>
#include <vector>

#include "game/coupon/CouponCodes.h"
#include "tools/coupons/CouponCodeGenerator.h"

namespace coupontest {

// A derivation cheap enough for tests; the shipped cost would take seconds per set.
inline constexpr coupon::DigestCost kTestCost{16, 1, 1};

inline std::vector<std::string> SmallCodeSet(size_t count = 12, unsigned seed = 25) {
  std::mt19937 random(seed);
  auto codes = coupon_tool::GenerateCodes(count, [&random](std::uint32_t bound) -> std::optional<std::uint32_t> {
    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(random);
  });
  return codes.value_or(std::vector<std::string>{});
}

inline std::vector<coupon::CodeDigest> DigestsWithCurrentSalt(const std::vector<std::string>& texts) {
  return coupon_tool::DigestsOf(texts, coupon::CurrentSalt(), kTestCost).value_or(std::vector<coupon::CodeDigest>{});
}

}  // namespace coupontest
