// The encrypted store's get and set against the bare crypto of the same bytes, and bursts of
// 50 reads as a stat total makes them.
#include <openssl/evp.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/crypto/Crypto.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"

namespace {

// The key material and one stored entry, computed once outside the timed loops.
struct Fixture {
  // Appended to an entry's name before the MD5 that forms its stored key.
  std::string saltForKey;
  std::array<unsigned char, 32> key{};
  std::array<unsigned char, 16> iv{};
  std::string value = "123456789";
  std::string stored;  // Base64 of the enciphered value + tail

  Fixture() {
    const tv::Settings s = tv::Settings::Defaults();
    // The dereference relies on the default salt being valid hex.
    const auto salt = *tv::crypto::HexDecode(s.prefsSaltHex);
    saltForKey = tv::crypto::Base64Encode(tv::crypto::Pbkdf2HmacSha1(s.prefsKeySuffixSeed, salt, 1000, 16));
    // One derivation of 48 bytes serves both: the first 32 are the AES-256 key, the last 16 the
    // initial vector.
    const auto material = tv::crypto::Pbkdf2HmacSha1(s.prefsCipherSeed, salt, 1000, 48);
    std::copy_n(material.begin(), 32, key.begin());
    std::copy_n(material.begin() + 32, 16, iv.begin());
    // The tail is the value's MD5 as 32 hex digits, so nine digits make 41 bytes of plain text,
    // padded to 48 for AES and then 64 characters of Base64.
    const std::string plain = value + tv::crypto::Md5Hex(value);
    stored = tv::crypto::Base64Encode(*tv::crypto::Aes256CbcEncrypt(key, iv, tv::crypto::Bytes(plain)));
  }
};

// Built on the first call and shared from then on. Callers fetch it before their timed loop, so
// the slow key derivation is not measured.
const Fixture& F() {
  static const Fixture fixture;
  return fixture;
}

// Settings and store are shared by the whole process, so each benchmark that goes through
// SecurityPrefs starts here and does not depend on which ones ran before it.
void FreshStore() {
  tv::SetCurrentSettings(tv::Settings::Defaults());
  tv::Prefs().DeleteAll();
}

void BM_SecurityPrefsGetInt(benchmark::State& state) {
  FreshStore();
  // Nine digits under the key "Gold", as in the fixture, so this read and the bare ones work on
  // equally long data.
  SecurityPrefs::SetInt("Gold", 123456789);
  for (auto _ : state) benchmark::DoNotOptimize(SecurityPrefs::GetInt("Gold", 0));
}
BENCHMARK(BM_SecurityPrefsGetInt);

void BM_SecurityPrefsGetDouble(benchmark::State& state) {
  FreshStore();
  SecurityPrefs::SetDouble("Gold", 1.23456789012346e15);
  for (auto _ : state) benchmark::DoNotOptimize(SecurityPrefs::GetDouble("Gold", 0.0));
}
BENCHMARK(BM_SecurityPrefsGetDouble);

void BM_SecurityPrefsSetInt(benchmark::State& state) {
  FreshStore();
  int v = 0;
  // The value cycles from 123456789 to 123456796: consecutive sets differ, yet each has nine
  // digits and so costs the same to encipher.
  for (auto _ : state) SecurityPrefs::SetInt("Gold", 123456789 + (v++ & 7));
}
BENCHMARK(BM_SecurityPrefsSetInt);

// The same MD5 + Base64 + AES + MD5 of one get through the platform helpers, without the store
// lookup, the number parse or the settings check.
void BM_BareGetPlatformCrypto(benchmark::State& state) {
  const Fixture& f = F();
  // Joined outside the loop, so the loop times the digest and not the string building.
  const std::string salted = "Gold" + f.saltForKey;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tv::crypto::Md5Hex(salted));
    const auto cipher = tv::crypto::Base64Decode(f.stored);
    const auto plain = tv::crypto::Aes256CbcDecrypt(f.key, f.iv, *cipher);
    const std::string_view text(reinterpret_cast<const char*>(plain->data()), plain->size());
    // Cuts off the 32-digit tail and digests the value alone, as a check of the entry would. The
    // text must be at least 32 bytes long; here 41 - 32 leaves 9.
    benchmark::DoNotOptimize(tv::crypto::Md5Hex(text.substr(0, text.size() - 32)));
  }
}
BENCHMARK(BM_BareGetPlatformCrypto);

void BM_BareSetPlatformCrypto(benchmark::State& state) {
  const Fixture& f = F();
  const std::string salted = "Gold" + f.saltForKey;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tv::crypto::Md5Hex(salted));
    const std::string plain = f.value + tv::crypto::Md5Hex(f.value);
    const auto cipher = tv::crypto::Aes256CbcEncrypt(f.key, f.iv, tv::crypto::Bytes(plain));
    benchmark::DoNotOptimize(tv::crypto::Base64Encode(*cipher));
  }
}
BENCHMARK(BM_BareSetPlatformCrypto);

// The floor: OpenSSL with fetched algorithms, reused contexts and no allocation.
class OpenSslFloor {
 public:
  OpenSslFloor() : f_(F()), salted_("Gold" + f_.saltForKey) {
    // Sets the key once, so its expansion is not paid in each Read. The contexts and algorithms
    // already exist here, because the member initialisers run before this body.
    EVP_DecryptInit_ex2(cipher_, aes_, f_.key.data(), f_.iv.data(), nullptr);
  }
  ~OpenSslFloor() {
    EVP_CIPHER_CTX_free(cipher_);
    EVP_MD_CTX_free(md_);
    EVP_CIPHER_free(aes_);
    EVP_MD_free(md5_);
  }
  // The object owns four OpenSSL handles; a copy would free them a second time.
  OpenSslFloor(const OpenSslFloor&) = delete;
  OpenSslFloor& operator=(const OpenSslFloor&) = delete;

  void Read() {
    EVP_DigestInit_ex2(md_, md5_, nullptr);
    EVP_DigestUpdate(md_, salted_.data(), salted_.size());
    EVP_DigestFinal_ex(md_, digest_, &length_);
    // EVP_DecodeBlock returns three bytes for every four characters and counts '=' padding as
    // data, so the next step takes one byte off for each '='. The fixture's 64 characters have
    // none: 48 bytes remain.
    const int rawLength = EVP_DecodeBlock(raw_.data(), reinterpret_cast<const unsigned char*>(f_.stored.data()),
                                          static_cast<int>(f_.stored.size()));
    const int padded = rawLength - (f_.stored.end()[-1] == '=' ? 1 : 0) - (f_.stored.end()[-2] == '=' ? 1 : 0);
    int n = 0, tail = 0;
    // Null cipher and key keep the expanded key. The initial vector must be set again, since the
    // previous message moved the chaining state on.
    EVP_DecryptInit_ex2(cipher_, nullptr, nullptr, f_.iv.data(), nullptr);
    // The last block is held back until the padding can be checked: of 48 bytes this call yields n
    // = 32, and the final call drops 7 padding bytes and yields tail = 9.
    EVP_DecryptUpdate(cipher_, plain_.data(), &n, raw_.data(), padded);
    EVP_DecryptFinal_ex(cipher_, plain_.data() + n, &tail);
    EVP_DigestInit_ex2(md_, md5_, nullptr);
    // n + tail - 32 is the length of the value without its digest: 32 + 9 - 32 = 9.
    EVP_DigestUpdate(md_, plain_.data(), static_cast<size_t>(n + tail - 32));
    EVP_DigestFinal_ex(md_, digest_, &length_);
    benchmark::DoNotOptimize(digest_);
  }

 private:
  const Fixture& f_;
  const std::string salted_;
  // Fetched once, so that no digest or cipher set-up has to look its algorithm up again.
  EVP_MD* md5_ = EVP_MD_fetch(nullptr, "MD5", nullptr);
  EVP_CIPHER* aes_ = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  EVP_MD_CTX* md_ = EVP_MD_CTX_new();
  EVP_CIPHER_CTX* cipher_ = EVP_CIPHER_CTX_new();
  unsigned char digest_[16] = {};
  unsigned int length_ = 0;
  // Both buffers are fixed, so the stored entry must stay small: the fixture's needs 48 bytes
  // here.
  std::array<unsigned char, 128> raw_{};
  std::array<unsigned char, 128> plain_{};
};

void BM_BareGetOpenSsl(benchmark::State& state) {
  OpenSslFloor floor;
  for (auto _ : state) floor.Read();
}
BENCHMARK(BM_BareGetOpenSsl);

// A stored int read against the floor, in turns of a batch each within one benchmark, so both
// see the same machine load. "ratio" is the stored read's time over the floor's.
void BM_GetIntOverOpenSslFloor(benchmark::State& state) {
  FreshStore();
  SecurityPrefs::SetInt("Gold", 123456789);
  OpenSslFloor floor;
  // One clock reading covers 64 reads, which makes its own cost small beside them.
  constexpr int kBatch = 64;
  using Clock = std::chrono::steady_clock;
  Clock::duration stored{}, bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kBatch; ++i) benchmark::DoNotOptimize(SecurityPrefs::GetInt("Gold", 0));
    // t1 ends one batch and starts the other, so no time between them is lost or counted twice.
    const auto t1 = Clock::now();
    for (int i = 0; i < kBatch; ++i) floor.Read();
    const auto t2 = Clock::now();
    stored += t1 - t0;
    bare += t2 - t1;
  }
  // Each side makes this many reads: 1,000 iterations give 64,000.
  const double reads = static_cast<double>(state.iterations()) * kBatch;
  const double storedNs = std::chrono::duration<double, std::nano>(stored).count() / reads;
  const double bareNs = std::chrono::duration<double, std::nano>(bare).count() / reads;
  state.counters["stored_ns"] = storedNs;
  state.counters["floor_ns"] = bareNs;
  state.counters["ratio"] = bareNs > 0 ? storedNs / bareNs : 0.0;
}
BENCHMARK(BM_GetIntOverOpenSslFloor);

// 50 reads of distinct keys, the size of one stat total.
std::vector<std::string> BurstKeys() {
  // 8 + 6 + 26 + 4 + 6 names make the 50. They are built before the timing starts.
  std::vector<std::string> keys;
  for (int i = 0; i < 8; ++i) keys.push_back("GoldStateLevel" + std::to_string(i));
  for (int i = 0; i < 6; ++i) keys.push_back("RedGemStateLevel" + std::to_string(i));
  for (int i = 0; i < 26; ++i) keys.push_back("RelicsLevel" + std::to_string(i));
  for (int i = 0; i < 4; ++i) keys.push_back("SkinLv" + std::to_string(i));
  for (const char* k : {"Level", "Buffs0", "Buffs1", "ShopHave", "EquipSlot0", "EquipSlot1"}) keys.push_back(k);
  return keys;
}

void BM_Burst50Reads(benchmark::State& state) {
  FreshStore();
  const auto keys = BurstKeys();
  for (const auto& k : keys) SecurityPrefs::SetInt(k, 3);
  for (auto _ : state) {
    int sum = 0;
    for (const auto& k : keys) sum += SecurityPrefs::GetInt(k, 0);
    benchmark::DoNotOptimize(sum);
  }
  // Counted in single reads, so the rate printed is reads per second and not bursts per second.
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(keys.size()));
}
BENCHMARK(BM_Burst50Reads);

void BM_GetTotalState(benchmark::State& state) {
  FreshStore();
  tv::Runtime runtime;
  auto* pdm = tv::GameObject::Create("Managers")->AddComponent<PlayDataManager>();
  // Runs once on the emptied store before the loop, so its cost stays out of the timing.
  pdm->BaseSetting();
  for (auto _ : state) benchmark::DoNotOptimize(pdm->GetTotalState(POWERTYPE::BASEDAM_HERO));
}
BENCHMARK(BM_GetTotalState);

}  // namespace
