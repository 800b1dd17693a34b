#pragma once
// Coupon codes are access codes: the game carries a salted digest of each printed code, never
// the code, so a copy of the program or its data gives nobody a usable coupon. The salt ships
// with the program, so the digest is a slow, memory-hard derivation: trying the 34^9 forms
// against the table must cost far more than anyone would spend. A typed text is first held to
// the codes' form (no derivation runs on text that cannot be a code) and then digested the same
// way and looked up.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/Crypto.h"

namespace coupon {

inline constexpr size_t kCodeLength = 9;
inline constexpr size_t kCodeCount = 10000;
// Capital letters without Z and digits without 9: the printed codes avoid both.
inline constexpr std::string_view kCodeAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXY012345678";
// The digest table in the data folder.
inline constexpr std::string_view kDigestTableFile = "coupons.tsv";

using CodeDigest = tv::crypto::Sha256Digest;  // 32 bytes, as the derivation gives them
using DigestCost = tv::crypto::ScryptCost;
// scrypt with 16 MiB and about 50 ms a derivation here; the shipped table was made with it.
inline constexpr DigestCost kShippedCost{std::uint64_t{1} << 14, 8, 1};

// Exactly kCodeLength characters, every one of kCodeAlphabet.
bool HasCodeForm(std::string_view text);
// The scrypt digest of `code` with `salt` at `cost`; none when the derivation fails (logged).
std::optional<CodeDigest> DigestOf(std::string_view code, std::string_view salt, const DigestCost& cost = kShippedCost);
// The salt of the settings in force.
const std::string& CurrentSalt();

// The table's text: a comment line, the header "index<TAB>digest", then one line per digest
// in the given order with its index and its lowercase hexadecimal digest.
std::string FormatDigestTable(const std::vector<CodeDigest>& digests);
// The digests of a table's text in their order. A line that is not a 64-digit hexadecimal
// digest, or repeats an earlier one, is logged with its line number and left out; `source`
// names the table in those lines.
std::vector<CodeDigest> ParseDigestTable(std::string_view text, std::string_view source);
// The data folder's table, read and checked once per process (a missing table is logged and
// gives no codes, so every typed code is refused).
const std::vector<CodeDigest>& ShippedDigests();

}  // namespace coupon
