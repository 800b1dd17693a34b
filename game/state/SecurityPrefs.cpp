#include "game/state/SecurityPrefs.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Log.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"
#include "platform/text/NumberText.h"

namespace {

constexpr int kDerivationRounds = 1000;
constexpr size_t kSaltBytes = 8;
constexpr size_t kKeyBytes = SecurityPrefs::keySize / 8;
constexpr size_t kBlockBytes = SecurityPrefs::blockSize / 8;

struct KeyMaterial {
  bool ready = false;
  // The settings generation last checked, so a read compares no strings while nothing changed.
  unsigned long long generation = 0;
  // The settings the material was derived from, to notice a change.
  std::string suffixSeed, cipherSeed, saltHex;
  std::string saltForKey;
  std::array<unsigned char, kKeyBytes> keys{};
  std::array<unsigned char, kBlockBytes> iv{};
  // Keys whose damaged entries were already logged, so a value read every frame logs once.
  std::unordered_set<std::string> reportedKeys;
  // Counts derivations, so a memo of entry names made with older material is dropped.
  unsigned long long derivation = 0;
};

KeyMaterial& Material() {
  static KeyMaterial material;
  return material;
}

bool SameSource(const KeyMaterial& m, const tv::Settings& s) {
  return m.suffixSeed == s.prefsKeySuffixSeed && m.cipherSeed == s.prefsCipherSeed && m.saltHex == s.prefsSaltHex;
}

// A salt setting that is not 8 bytes of hex would silently change every entry name and key, so
// it is refused with a log line (never showing the value) and the built-in salt is used.
std::vector<unsigned char> SaltBytes(const std::string& saltHex) {
  if (auto salt = tv::crypto::HexDecode(saltHex); salt && salt->size() == kSaltBytes) return *salt;
  tv::Log::Error("SecurityPrefs: the salt setting is not 8 bytes of hexadecimal; the built-in salt is used");
  if (auto fallback = tv::crypto::HexDecode(tv::Settings::Defaults().prefsSaltHex); fallback) return *fallback;
  return {};
}

std::string SeedOrDefault(const std::string& seed, const std::string& builtIn, std::string_view name) {
  if (!seed.empty()) return seed;
  tv::Log::Error(std::string("SecurityPrefs: the ") + std::string(name) + " setting is empty; the built-in one is used");
  return builtIn;
}

void Derive(KeyMaterial& m, const tv::Settings& s) {
  const tv::Settings builtIn = tv::Settings::Defaults();
  const std::string suffixSeed = SeedOrDefault(s.prefsKeySuffixSeed, builtIn.prefsKeySuffixSeed, "key-suffix seed");
  const std::string cipherSeed = SeedOrDefault(s.prefsCipherSeed, builtIn.prefsCipherSeed, "cipher seed");
  const std::vector<unsigned char> salt = SaltBytes(s.prefsSaltHex);

  const auto suffix = tv::crypto::Pbkdf2HmacSha1(suffixSeed, salt, kDerivationRounds, kBlockBytes);
  const auto cipher = tv::crypto::Pbkdf2HmacSha1(cipherSeed, salt, kDerivationRounds, kKeyBytes + kBlockBytes);
  if (suffix.size() != kBlockBytes || cipher.size() != kKeyBytes + kBlockBytes) {
    tv::Log::Error("SecurityPrefs: key derivation failed; stored values cannot be read");
  }
  m.saltForKey = tv::crypto::Base64Encode(suffix);
  m.keys.fill(0);
  m.iv.fill(0);
  if (cipher.size() == kKeyBytes + kBlockBytes) {
    std::copy_n(cipher.begin(), kKeyBytes, m.keys.begin());
    std::copy_n(cipher.begin() + kKeyBytes, kBlockBytes, m.iv.begin());
  }
  m.suffixSeed = s.prefsKeySuffixSeed;
  m.cipherSeed = s.prefsCipherSeed;
  m.saltHex = s.prefsSaltHex;
  m.reportedKeys.clear();
  ++m.derivation;
  m.ready = true;
}

const KeyMaterial& Ready() {
  KeyMaterial& m = Material();
  const unsigned long long generation = tv::CurrentSettingsGeneration();
  if (m.ready && m.generation == generation) return m;
  const tv::Settings& s = tv::CurrentSettings();
  if (!m.ready || !SameSource(m, s)) Derive(m, s);
  m.generation = generation;
  return m;
}

// The entry name of `key`: the MD5 of the key and the salt text, into `digits`. A failed digest
// gives the empty name, as the text helpers do.
std::string_view HashEntryNameInto(const KeyMaterial& m, std::string_view key, tv::crypto::Md5HexDigits& digits) {
  // One digest update over the joined text is cheaper than one per part; the usual key and
  // salt fit a small buffer on the stack.
  std::array<char, 128> joined;
  const bool fits = key.size() + m.saltForKey.size() <= joined.size();
  if (fits) {
    std::copy(key.begin(), key.end(), joined.begin());
    std::copy(m.saltForKey.begin(), m.saltForKey.end(), joined.begin() + key.size());
  }
  const bool hashed = fits ? tv::crypto::Md5HexOf({std::string_view(joined.data(), key.size() + m.saltForKey.size())}, digits)
                           : tv::crypto::Md5HexOf({key, m.saltForKey}, digits);
  if (!hashed) return {};
  return {digits.data(), digits.size()};
}

// As HashEntryNameInto, remembered per key: the game reads the same few hundred keys every frame
// and the name of a key only changes with the key material. Only names are kept, never values.
std::string_view EntryNameInto(const KeyMaterial& m, std::string_view key, tv::crypto::Md5HexDigits& digits) {
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  struct Memo {
    unsigned long long derivation = 0;
    std::unordered_map<std::string, tv::crypto::Md5HexDigits, Hash, std::equal_to<>> names;
  };
  thread_local Memo memo;
  if (memo.derivation != m.derivation) {
    memo.names.clear();
    memo.derivation = m.derivation;
  }
  if (auto found = memo.names.find(key); found != memo.names.end()) {
    digits = found->second;
    return {digits.data(), digits.size()};
  }
  const std::string_view name = HashEntryNameInto(m, key, digits);
  if (!name.empty()) memo.names.emplace(std::string(key), digits);  // a failed digest is tried again
  return name;
}

void Grow(std::vector<unsigned char>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
}

void ReportDamaged(std::string_view key) {
  KeyMaterial& m = Material();
  std::string name(key);
  if (m.reportedKeys.contains(name)) return;
  tv::Log::Warning("SecurityPrefs: the stored entry of \"" + name + "\" failed its check and reads as its default");
  m.reportedKeys.insert(std::move(name));
}

}  // namespace

std::string SecurityPrefs::MakeHash(std::string_view text) { return tv::crypto::Md5Hex(text); }

std::string SecurityPrefs::EntryName(std::string_view key) {
  tv::crypto::Md5HexDigits digits;
  return std::string(EntryNameInto(Ready(), key, digits));
}

void SecurityPrefs::SetSecurityValue(std::string_view key, std::string_view value) {
  const KeyMaterial& m = Ready();
  std::string plain;
  plain.reserve(value.size() + _hashLen);
  plain.append(value);
  plain.append(MakeHash(value));
  const auto cipher = tv::crypto::Aes256CbcEncrypt(m.keys, m.iv, tv::crypto::Bytes(plain));
  if (!cipher) {
    tv::Log::Error("SecurityPrefs: a value could not be enciphered; \"" + std::string(key) + "\" was not written");
    return;
  }
  tv::Prefs().SetString(EntryName(key), tv::crypto::Base64Encode(*cipher));
}

// Every get runs here, so nothing on the way allocates: the entry is read as a view, and the
// decoded and deciphered bytes go to buffers this thread keeps. The value returned is a view
// into them, good until the next read on this thread; empty when the entry is absent or
// fails any check.
std::string_view SecurityPrefs::ReadSecurityValue(std::string_view key) {
  const KeyMaterial& m = Ready();
  tv::crypto::Md5HexDigits nameDigits;
  const std::string_view stored = tv::Prefs().GetStringView(EntryNameInto(m, key, nameDigits), {});
  if (stored.empty()) return {};
  thread_local std::vector<unsigned char> cipher, plain;
  Grow(cipher, tv::crypto::Base64DecodeRoom(stored.size()));
  const auto cipherLength = tv::crypto::Base64DecodeInto(stored, cipher);
  if (!cipherLength) {
    ReportDamaged(key);
    return {};
  }
  Grow(plain, *cipherLength);
  const auto plainLength =
      tv::crypto::Aes256CbcDecryptInto(m.keys, m.iv, std::span(cipher.data(), *cipherLength), plain);
  if (!plainLength || *plainLength < static_cast<size_t>(_hashLen)) {
    ReportDamaged(key);
    return {};
  }
  const size_t valueLength = *plainLength - _hashLen;
  const std::string_view text(reinterpret_cast<const char*>(plain.data()), *plainLength);
  const std::string_view value = text.substr(0, valueLength);
  tv::crypto::Md5HexDigits valueDigits;
  if (!tv::crypto::Md5HexOf({value}, valueDigits) ||
      std::string_view(valueDigits.data(), valueDigits.size()) != text.substr(valueLength)) {
    ReportDamaged(key);
    return {};
  }
  return value;
}

std::string SecurityPrefs::GetSecurityValue(std::string_view key) { return std::string(ReadSecurityValue(key)); }

void SecurityPrefs::SetInt(std::string_view key, int value) { SetSecurityValue(key, tv::text::FormatInt(value)); }
void SecurityPrefs::SetLong(std::string_view key, long long value) {
  SetSecurityValue(key, tv::text::FormatLong(value));
}
void SecurityPrefs::SetFloat(std::string_view key, float value) {
  SetSecurityValue(key, tv::text::FormatFloat(value));
}
void SecurityPrefs::SetDouble(std::string_view key, double value) {
  SetSecurityValue(key, tv::text::FormatDouble(value));
}
void SecurityPrefs::SetString(std::string_view key, std::string_view value) { SetSecurityValue(key, value); }

namespace {
template <class T, class Parse>
T ReadNumber(std::string_view s, T defaultValue, Parse parse) {
  if (s.empty()) return defaultValue;
  if (auto v = parse(s)) return *v;
  return defaultValue;
}
}  // namespace

int SecurityPrefs::GetInt(std::string_view key, int defaultValue) {
  return ReadNumber(ReadSecurityValue(key), defaultValue, [](std::string_view s) { return tv::text::ParseInt(s); });
}
long long SecurityPrefs::GetLong(std::string_view key, long long defaultValue) {
  return ReadNumber(ReadSecurityValue(key), defaultValue, [](std::string_view s) { return tv::text::ParseLong(s); });
}
float SecurityPrefs::GetFloat(std::string_view key, float defaultValue) {
  return ReadNumber(ReadSecurityValue(key), defaultValue, [](std::string_view s) { return tv::text::ParseFloat(s); });
}
double SecurityPrefs::GetDouble(std::string_view key, double defaultValue) {
  return ReadNumber(ReadSecurityValue(key), defaultValue,
                    [](std::string_view s) { return tv::text::ParseDouble(s); });
}
std::string SecurityPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  std::string s = GetSecurityValue(key);
  return s.empty() ? std::string(defaultValue) : s;
}

bool SecurityPrefs::HasKey(std::string_view key) { return tv::Prefs().HasKey(EntryName(key)); }
void SecurityPrefs::DeleteKey(std::string_view key) { tv::Prefs().DeleteKey(EntryName(key)); }
void SecurityPrefs::DeleteAll() { tv::Prefs().DeleteAll(); }
void SecurityPrefs::Save() { tv::Prefs().Save(); }
