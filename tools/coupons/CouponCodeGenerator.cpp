#include "tools/coupons/CouponCodeGenerator.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <unordered_set>

#include "platform/crypto/Crypto.h"

namespace coupon_tool {

std::optional<std::uint32_t> SecureDraw(std::uint32_t bound) {
  if (bound == 0) return std::nullopt;
  // Values at or above the last whole multiple of `bound` are drawn again, so that every
  // result is equally likely.
  const std::uint32_t limit = std::numeric_limits<std::uint32_t>::max() - std::numeric_limits<std::uint32_t>::max() % bound;
  while (true) {
    std::array<unsigned char, sizeof(std::uint32_t)> bytes{};
    if (!tv::crypto::RandomBytes(bytes)) return std::nullopt;
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), bytes.size());
    if (value < limit) return value % bound;
  }
}

std::optional<std::vector<std::string>> GenerateCodes(size_t count, const Draw& draw) {
  std::vector<std::string> codes;
  codes.reserve(count);
  std::unordered_set<std::string> seen;
  // Repeats are rare among 34^9 codes; a source that gives little else is broken.
  size_t attemptsLeft = count * 16 + 64;
  while (codes.size() < count) {
    if (attemptsLeft-- == 0) return std::nullopt;
    std::string code(coupon::kCodeLength, ' ');
    for (char& c : code) {
      const auto index = draw(static_cast<std::uint32_t>(coupon::kCodeAlphabet.size()));
      if (!index || *index >= coupon::kCodeAlphabet.size()) return std::nullopt;
      c = coupon::kCodeAlphabet[*index];
    }
    if (seen.insert(code).second) codes.push_back(std::move(code));
  }
  return codes;
}

std::optional<std::vector<coupon::CodeDigest>> DigestsOf(const std::vector<std::string>& codes, std::string_view salt,
                                                         const coupon::DigestCost& cost, unsigned threads) {
  std::vector<coupon::CodeDigest> digests(codes.size());
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  // Each worker takes the next code not yet taken and writes only its own slot.
  auto work = [&] {
    for (size_t i = next++; i < codes.size() && !failed; i = next++) {
      const auto digest = coupon::DigestOf(codes[i], salt, cost);
      if (!digest) {
        failed = true;
        return;
      }
      digests[i] = *digest;
    }
  };
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < std::max(threads, 1u); ++t) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  if (failed) return std::nullopt;
  return digests;
}

std::string FormatPrintableList(const std::vector<std::string>& codes) {
  std::string out;
  out.reserve(codes.size() * (coupon::kCodeLength + 1));
  for (const std::string& code : codes) out.append(code).append("\n");
  return out;
}

}  // namespace coupon_tool
