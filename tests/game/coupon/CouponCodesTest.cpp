// The digests of the printed codes: the form a typed text must have, the digest table's text
// and what a damaged table loses, and the table shipped in the data folder.
#include "game/coupon/CouponCodes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/Log.h"
#include "tests/game/coupon/CouponTestCodes.h"

namespace {

TEST(CouponCodeForm, OnlyNineCharactersOfTheCodeAlphabet) {
  struct Case {
    std::string text;
    bool form;
  };
  const Case cases[] = {
      {"ABCDEFGHY", true},   {"012345678", true},   {"Y8A0B1C2D", true},
      {"ABCDEFGHZ", false},  {"ABCDEFGH9", false},  {"ABCDEFGH", false},  {"ABCDEFGHIJ", false},
      {"abcdefghi", false},  {"ABCDEfGHI", false},  {" ABCDEFGH", false}, {"ABCDEFGH ", false},
      {"", false},           {"ABCD-EFGH", false},  {std::string("ABCD\0EFGH", 9), false},
      {"ÄBCDEFGH", false},
  };
  for (const Case& c : cases) EXPECT_EQ(coupon::HasCodeForm(c.text), c.form) << '"' << c.text << '"';
}

TEST(CouponDigests, DependOnTheSaltAndTheWholeCode) {
  const auto cost = coupontest::kTestCost;
  const auto a = coupon::DigestOf("ABCDEFGHY", "salt-1", cost);
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(*a, *coupon::DigestOf("ABCDEFGHY", "salt-1", cost));
  EXPECT_NE(*a, *coupon::DigestOf("ABCDEFGHY", "salt-2", cost));
  EXPECT_NE(*a, *coupon::DigestOf("ABCDEFGHX", "salt-1", cost));
  EXPECT_NE(*a, *coupon::DigestOf("ABCDEFGHY", "salt-1", {32, 1, 1})) << "the cost is part of the digest";
  // A fast hash of the salt and the code is what made each code cheap to find.
  EXPECT_NE(*a, *tv::crypto::Sha256Of({"salt-1", "ABCDEFGHY"}));
  // scrypt of code and salt (RFC 7914's empty vector with the first 32 bytes).
  EXPECT_EQ(tv::crypto::HexEncode(*coupon::DigestOf("", "", cost)),
            "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442");
}

TEST(CouponDigestTable, TextReadsBackInOrder) {
  const auto digests = coupontest::DigestsWithCurrentSalt(coupontest::SmallCodeSet());
  ASSERT_EQ(digests.size(), 12u);
  tv::LogCapture log;
  EXPECT_EQ(coupon::ParseDigestTable(coupon::FormatDigestTable(digests), "test"), digests);
  EXPECT_TRUE(log.Records().empty());
  EXPECT_TRUE(coupon::ParseDigestTable(coupon::FormatDigestTable({}), "test").empty());
}

TEST(CouponDigestTable, DamagedLinesAreLoggedAndLeftOut) {
  const std::string good0 = std::string(64, 'a');
  const std::string good1 = std::string(63, 'b') + "C";
  const std::string text = "# comment\n"
                           "index\tdigest\n"
                           "0\t" + good0 + "\r\n" +        // line 3: kept (a CRLF file)
                           "1\t" + std::string(62, 'c') + "\n" +  // line 4: too short
                           "2 " + std::string(64, 'd') + "\n" +   // line 5: no tab
                           "3\t" + std::string(63, 'e') + "g\n" + // line 6: not hexadecimal
                           "4\t" + good0 + "\n" +                 // line 7: a repeat
                           "\n"
                           "5\t" + good1;                          // line 9: kept, no final newline
  tv::LogCapture log;
  const auto digests = coupon::ParseDigestTable(text, "coupons.tsv");
  ASSERT_EQ(digests.size(), 2u);
  EXPECT_EQ(tv::crypto::HexEncode(digests[0]), good0);
  EXPECT_EQ(tv::crypto::HexEncode(digests[1]), std::string(63, 'b') + "c");
  for (const char* line : {"coupons.tsv line 4", "coupons.tsv line 5", "coupons.tsv line 6", "coupons.tsv line 7"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_FALSE(log.Contains("line 3"));
  EXPECT_FALSE(log.Contains("line 9"));
}

TEST(ShippedCouponTable, HoldsTenThousandDistinctDigestsAndNoDamage) {
  tv::LogCapture log;
  const auto& digests = coupon::ShippedDigests();
  EXPECT_EQ(digests.size(), coupon::kCodeCount);
  EXPECT_EQ(std::set<coupon::CodeDigest>(digests.begin(), digests.end()).size(), coupon::kCodeCount);
  EXPECT_FALSE(log.Contains("Coupon:")) << "every line of the shipped table reads";
}

}  // namespace
