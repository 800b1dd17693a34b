/*
 * Checks and digests typed codes, and writes and reads the digest table. The writer and the parser
 * share one line format, and the parser skips the comment and header the writer puts on top. A
 * typed code can match only when its digest uses the salt and cost the table was made with.
 */
#include "game/coupon/CouponCodes.h"

#include <algorithm>
#include <set>

#include "base/Log.h"
#include "engine/resources/Resources.h"
#include "platform/settings/Settings.h"
#include "platform/text/NumberText.h"

namespace coupon {
namespace {

constexpr std::string_view kHeader = "index\tdigest";
constexpr std::string_view kComment =
    "# Salted scrypt digests of the printed coupon codes, in the codes' order (tools/coupons).";

// Dropping the carriage return lets a table with Windows line ends still match the header and the
// digest length.
std::string_view TrimLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

std::optional<CodeDigest> DigestFromHex(std::string_view hex) {
  // Checked first, so the copy below fills the fixed array exactly.
  if (hex.size() != 2 * CodeDigest{}.size()) return std::nullopt;
  const auto bytes = tv::crypto::HexDecode(hex);
  if (!bytes) return std::nullopt;
  CodeDigest digest{};
  std::copy(bytes->begin(), bytes->end(), digest.begin());
  return digest;
}

}  // namespace

// Letters are matched as typed: nine lowercase ones are refused.
bool HasCodeForm(std::string_view text) {
  if (text.size() != kCodeLength) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return kCodeAlphabet.find(c) != std::string_view::npos; });
}

std::optional<CodeDigest> DigestOf(std::string_view code, std::string_view salt, const DigestCost& cost) {
  auto digest = tv::crypto::Scrypt256(code, salt, cost);
  if (!digest) tv::Log::Error("Coupon: a code could not be digested (the crypto library refused the derivation)");
  return digest;
}

const std::string& CurrentSalt() { return tv::CurrentSettings().couponSalt; }

std::string FormatDigestTable(const std::vector<CodeDigest>& digests) {
  std::string out;
  // A row takes 64 digits, a tab and a line end, which leaves six characters for the index.
  out.reserve(digests.size() * 72 + 128);
  out.append(kComment).append("\n").append(kHeader).append("\n");
  for (size_t i = 0; i < digests.size(); ++i) {
    out.append(tv::text::FormatLong(static_cast<long long>(i))).append("\t");
    out.append(tv::crypto::HexEncode(digests[i])).append("\n");
  }
  return out;
}

std::vector<CodeDigest> ParseDigestTable(std::string_view text, std::string_view source) {
  std::vector<CodeDigest> digests;
  std::set<CodeDigest> seen;
  int lineNumber = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = TrimLineEnd(text.substr(0, end));
    // Without the test, a last line with no line end would wrap the sum to zero, remove nothing
    // and loop forever.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before lines are skipped, so warnings give the true line in the table.
    ++lineNumber;
    if (line.empty() || line.front() == '#' || line == kHeader) continue;
    // The index before the tab is not read; a digest's place comes from line order, and a left-out
    // line moves later ones up.
    const size_t tab = line.find('\t');
    const auto digest = tab == std::string_view::npos ? std::nullopt : DigestFromHex(line.substr(tab + 1));
    const std::string where = std::string(source) + " line " + tv::text::FormatInt(lineNumber);
    if (!digest) {
      tv::Log::Warning("Coupon: " + where + " holds no digest (an index, a tab and 64 hexadecimal digits); left out");
      continue;
    }
    if (!seen.insert(*digest).second) {
      tv::Log::Warning("Coupon: " + where + " repeats an earlier digest; left out");
      continue;
    }
    digests.push_back(*digest);
  }
  return digests;
}

const std::vector<CodeDigest>& ShippedDigests() {
  // The static is filled on the first call, and a failed load is kept too, so the table is not
  // tried again in this process.
  static const std::vector<CodeDigest> digests = [] {
    const auto text = tv::Resources::LoadText(kDigestTableFile);
    if (!text) {
      tv::Log::Error("Coupon: the coupon table " + std::string(kDigestTableFile) +
                     " could not be read; no coupon code will be accepted");
      return std::vector<CodeDigest>{};
    }
    return ParseDigestTable(*text, kDigestTableFile);
  }();
  return digests;
}

}  // namespace coupon
