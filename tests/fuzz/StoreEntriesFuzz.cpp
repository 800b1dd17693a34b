// Fuzzes the encrypted store's entries as the game reads them back: an entry whose text was
// damaged on disk, one whose cipher bytes were, one whose deciphered text (value and hash tail)
// is anything at all, and one whose value is anything at all. Every typed read must give a
// value or its default, never fail; and a value that reads back must, written again, read back
// the same (doubles and floats to the digits the store keeps of them).
//
// Input layout: byte 0 picks what the bytes stand for (the entry's text, its cipher bytes, its
// deciphered text, or the value itself); the rest are those bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/state/SecurityPrefs.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/PrefStore.h"
#include "platform/text/NumberText.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/game/state/StateTestSupport.h"

namespace {

constexpr std::string_view kKey = "Gold";

bool Close(double kept, double written, double digits) {
  if (std::isnan(written)) return std::isnan(kept);
  if (std::isinf(written)) return kept == written || std::fabs(kept) == std::numeric_limits<double>::max();
  return std::fabs(kept - written) <= std::fabs(written) * digits;
}

// Every typed read of the entry, as the game's getters do it; none may fail or crash.
void ReadEveryWay() {
  (void)SecurityPrefs::GetInt(kKey, 7);
  (void)SecurityPrefs::GetLong(kKey, 7);
  (void)SecurityPrefs::GetFloat(kKey, 7.0f);
  (void)SecurityPrefs::GetDouble(kKey, 7.0);
  (void)SecurityPrefs::GetString(kKey, "seven");
}

// A value that reads back as a number is written again as that number and must read the same.
void RoundTripNumbers(std::string_view value) {
  if (const auto v = tv::text::ParseInt(value)) {
    SecurityPrefs::SetInt(kKey, *v);
    fuzz::Check(SecurityPrefs::GetInt(kKey, *v == 0 ? 1 : 0) == *v);
  }
  if (const auto v = tv::text::ParseLong(value)) {
    SecurityPrefs::SetLong(kKey, *v);
    fuzz::Check(SecurityPrefs::GetLong(kKey, *v == 0 ? 1 : 0) == *v);
  }
  if (const auto v = tv::text::ParseDouble(value)) {
    SecurityPrefs::SetDouble(kKey, *v);
    fuzz::Check(Close(SecurityPrefs::GetDouble(kKey, 0.5), *v, 1e-14));
  }
  if (const auto v = tv::text::ParseFloat(value)) {
    SecurityPrefs::SetFloat(kKey, *v);
    fuzz::Check(Close(SecurityPrefs::GetFloat(kKey, 0.5f), *v, 1e-6));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  static const statetest::ReferenceEntry reference(tv::CurrentSettings());
  tv::Prefs().DeleteAll();
  const std::string entry = reference.Name(kKey);
  switch (data[0] % 4) {
    case 0:
      tv::Prefs().SetString(entry, bytes);
      ReadEveryWay();
      break;
    case 1:
      tv::Prefs().SetString(entry, tv::crypto::Base64Encode(tv::crypto::Bytes(bytes)));
      ReadEveryWay();
      break;
    case 2: {
      tv::Prefs().SetString(entry, reference.Encipher(bytes));
      ReadEveryWay();
      // Only a text whose tail is the MD5 of the rest reads as a value.
      const std::string value = SecurityPrefs::GetString(kKey, "");
      if (!value.empty()) fuzz::Check(bytes == value + statetest::ReferenceEntry::Md5Hex(value));
      break;
    }
    default: {
      SecurityPrefs::SetString(kKey, bytes);
      ReadEveryWay();
      // The empty value reads as absent; any other comes back byte for byte.
      if (!bytes.empty()) fuzz::Check(SecurityPrefs::GetString(kKey, "") == bytes);
      RoundTripNumbers(std::string(bytes));
      break;
    }
  }
  return 0;
}
