// The coupon code maker: distinct codes of the printed form, the secure draw's range, a broken
// source that must end the run instead of hanging it, and the two files' texts.
#include "tools/coupons/CouponCodeGenerator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/coupon/CouponTestCodes.h"

namespace {

// The source is seeded, so the same 2000 codes come up on each run and the check on the alphabet
// cannot fail by chance.
TEST(CouponCodeGenerator, MakesDistinctCodesOfThePrintedForm) {
  const auto codes = coupontest::SmallCodeSet(2000, 7);
  ASSERT_EQ(codes.size(), 2000u);
  EXPECT_EQ(std::set<std::string>(codes.begin(), codes.end()).size(), codes.size());
  std::set<char> used;
  for (const std::string& code : codes) {
    EXPECT_TRUE(coupon::HasCodeForm(code)) << code;
    used.insert(code.begin(), code.end());
  }
  EXPECT_EQ(used.size(), coupon::kCodeAlphabet.size()) << "every character of the alphabet occurs";
  EXPECT_EQ(coupontest::SmallCodeSet(20, 7), coupontest::SmallCodeSet(20, 7)) << "a seeded source repeats itself";
}

// The first source fails at its first draw. The second returns the bound itself, one above the
// highest index allowed. The third yields one valid code and then only repeats, until the 10 * 16
// + 64 = 224 attempts are used up.
TEST(CouponCodeGenerator, ABrokenSourceEndsTheRun) {
  struct Case {
    const char* what;
    coupon_tool::Draw draw;
  };
  const Case cases[] = {
      {"fails", [](std::uint32_t) -> std::optional<std::uint32_t> { return std::nullopt; }},
      {"out of range", [](std::uint32_t bound) -> std::optional<std::uint32_t> { return bound; }},
      {"always the same", [](std::uint32_t) -> std::optional<std::uint32_t> { return 0u; }},
  };
  for (const Case& c : cases) EXPECT_FALSE(coupon_tool::GenerateCodes(10, c.draw).has_value()) << c.what;
}

TEST(CouponCodeGenerator, SecureDrawStaysBelowItsBound) {
  // No number lies below 0, so a bound of 0 gives no result, while a bound of 1 leaves only 0.
  EXPECT_FALSE(coupon_tool::SecureDraw(0).has_value());
  EXPECT_EQ(coupon_tool::SecureDraw(1), 0u);
  std::set<std::uint32_t> seen;
  // With 34 values, 2000 draws give each about 59 hits, so a value that never appears points to a
  // wrong range and not to bad luck.
  for (int i = 0; i < 2000; ++i) {
    const auto value = coupon_tool::SecureDraw(34);
    ASSERT_TRUE(value.has_value());
    ASSERT_LT(*value, 34u);
    seen.insert(*value);
  }
  EXPECT_EQ(seen.size(), 34u);
}

TEST(CouponCodeGenerator, FilesHoldTheCodesAndTheirDigestsInOneOrder) {
  const auto codes = coupontest::SmallCodeSet(3);
  EXPECT_EQ(coupon_tool::FormatPrintableList(codes), codes[0] + "\n" + codes[1] + "\n" + codes[2] + "\n");
  const auto digests = coupon_tool::DigestsOf(codes, "salt", coupontest::kTestCost);
  ASSERT_TRUE(digests.has_value());
  const std::string table = coupon::FormatDigestTable(*digests);
  for (const std::string& code : codes) EXPECT_EQ(table.find(code), std::string::npos) << "no code in the clear";
  const auto read = coupon::ParseDigestTable(table, "test");
  ASSERT_EQ(read.size(), 3u);
  // Deriving each digest again needs the same salt and cost as above. Comparing by index also
  // shows that the table keeps the order of the codes.
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(read[i], *coupon::DigestOf(codes[i], "salt", coupontest::kTestCost));
}

// The caller works too, so 6 means five extra threads and 1 means none. The single-threaded result
// is the reference: whichever thread finishes first, the digest of code i must be in slot i.
TEST(CouponCodeGenerator, DigestsMadeOnManyThreadsKeepTheCodesOrder) {
  const auto codes = coupontest::SmallCodeSet(40);
  const auto alone = coupon_tool::DigestsOf(codes, "salt", coupontest::kTestCost, 1);
  const auto shared = coupon_tool::DigestsOf(codes, "salt", coupontest::kTestCost, 6);
  // Both results must be present before they are dereferenced below.
  ASSERT_TRUE(alone && shared);
  EXPECT_EQ(*shared, *alone);
  // A refused derivation ends the run rather than leaving a slot empty.
  EXPECT_FALSE(coupon_tool::DigestsOf(codes, "salt", {1000, 1, 1}, 4).has_value());
}

}  // namespace
