#pragma once
// Makes a set of distinct coupon codes of the printed form and the game's digest table for
// them. The codes themselves go only to the printable list; the game gets the digests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/coupon/CouponCodes.h"

namespace coupon_tool {

// A number from 0 up to, not including, `bound`; none when the source fails.
using Draw = std::function<std::optional<std::uint32_t>(std::uint32_t bound)>;

// Unbiased draws from the platform's secure generator.
std::optional<std::uint32_t> SecureDraw(std::uint32_t bound);

// `count` distinct codes, in the order they were drawn; none when the source fails or keeps
// repeating itself.
std::optional<std::vector<std::string>> GenerateCodes(size_t count, const Draw& draw);
// The digest of every code with `salt` at `cost`, in the codes' order, shared among `threads`
// threads (each derivation is slow by design); none when a derivation fails.
std::optional<std::vector<coupon::CodeDigest>> DigestsOf(const std::vector<std::string>& codes, std::string_view salt,
                                                         const coupon::DigestCost& cost, unsigned threads = 1);
// One code per line, for printing.
std::string FormatPrintableList(const std::vector<std::string>& codes);

}  // namespace coupon_tool
