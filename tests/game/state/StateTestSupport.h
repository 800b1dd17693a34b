#pragma once
// Test support for the player state: an independent OpenSSL computation of the encrypted
// store's entries, a fresh store per test, the checksum sums, and a data-server client that
// records its reports.
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/net/DataServer.h"
#include "game/net/corrow/PROTOCOL.h"
#include "tests/game/net/FakeNetwork.h"
#include "game/state/PlayDataManager.h"
#include "game/state/SecurityPrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/settings/Settings.h"

namespace statetest {

// The store's entry format computed from the settings' seeds with OpenSSL alone.
class ReferenceEntry {
 public:
  explicit ReferenceEntry(const tv::Settings& s) {
    const std::vector<unsigned char> salt = FromHex(s.prefsSaltHex);
    unsigned char suffix[16];
    PKCS5_PBKDF2_HMAC(s.prefsKeySuffixSeed.data(), static_cast<int>(s.prefsKeySuffixSeed.size()), salt.data(),
                      static_cast<int>(salt.size()), 1000, EVP_sha1(), sizeof suffix, suffix);
    saltForKey_ = ToBase64(suffix, sizeof suffix);
    unsigned char material[48];
    PKCS5_PBKDF2_HMAC(s.prefsCipherSeed.data(), static_cast<int>(s.prefsCipherSeed.size()), salt.data(),
                      static_cast<int>(salt.size()), 1000, EVP_sha1(), sizeof material, material);
    std::copy(material, material + 32, key_.begin());
    std::copy(material + 32, material + 48, iv_.begin());
  }

  const std::string& saltForKey() const { return saltForKey_; }
  std::string Name(std::string_view key) const { return Md5Hex(std::string(key) + saltForKey_); }
  // The stored text of `value` with its proper hash tail.
  std::string Value(std::string_view value) const { return Encipher(std::string(value) + Md5Hex(value)); }
  // Any plaintext, enciphered as the store does (for entries with a wrong tail or length).
  std::string Encipher(std::string_view plain) const {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::vector<unsigned char> out(plain.size() + 16);
    int n = 0, tail = 0;
    EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key_.data(), iv_.data());
    EVP_EncryptUpdate(ctx.get(), out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx.get(), out.data() + n, &tail);
    return ToBase64(out.data(), static_cast<size_t>(n + tail));
  }

  static std::string Md5Hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
      hex += kDigits[digest[i] >> 4];
      hex += kDigits[digest[i] & 0x0f];
    }
    return hex;
  }
  static std::string ToBase64(const unsigned char* data, size_t size) {
    std::string out(4 * ((size + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
    out.resize(static_cast<size_t>(n));
    return out;
  }

 private:
  static std::vector<unsigned char> FromHex(const std::string& hex) {
    std::vector<unsigned char> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
  }
  std::string saltForKey_;
  std::array<unsigned char, 32> key_{};
  std::array<unsigned char, 16> iv_{};
};

// Every test starts from the built-in key material and an empty in-memory store.
class FreshStore : public ::testing::Test {
 protected:
  FreshStore() {
    tv::SetCurrentSettings(tv::Settings::Defaults());
    tv::Prefs().DeleteAll();
    ServerMain::UseNetwork(&network_);
  }
  ~FreshStore() override {
    ServerMain::UseNetwork(nullptr);
    tv::Prefs().DeleteAll();
  }

  static std::string StoredText(std::string_view key) {
    return tv::Prefs().GetString(ReferenceEntry(tv::CurrentSettings()).Name(key), "");
  }
  static void PutStoredText(std::string_view key, std::string_view text) {
    tv::Prefs().SetString(ReferenceEntry(tv::CurrentSettings()).Name(key), text);
  }
  // Flips one Base64 character of the entry, as an edit on the device would.
  static void DamageEntry(std::string_view key) {
    std::string text = StoredText(key);
    ASSERT_FALSE(text.empty());
    text[text.size() / 2] = text[text.size() / 2] == 'A' ? 'B' : 'A';
    PutStoredText(key, text);
  }

  // Server clients a test makes stay off the network: their connects never complete.
  nettest::FakeNetwork network_;
};

// The stored checksum of a goods group (BanDoubleGroup: the double-valued one) and its sum
// recomputed from the current values.
inline std::string SumKey(int group) {
  return group == PlayDataManager::BanDoubleGroup ? "goodsdb" : "goods" + std::to_string(group);
}
inline int StoredSum(int group) { return SecurityPrefs::GetInt(SumKey(group), -1); }
inline int FreshSum(int group) {
  return group == PlayDataManager::BanDoubleGroup ? PlayDataManager::GetGoodsDoubleDataAll()
                                                  : PlayDataManager::GetGoodsIntDataAll(group);
}

// A data-server client whose connection is up for saving; it records what it would send.
class RecordingDataServer : public DataServer {
 public:
  struct Report {
    int sn;
    unsigned char ty;
  };
  std::vector<Report> reports;

 protected:
  bool Send(Corrow::PooledPacket packet) override {
    Corrow::CPacket& msg = *packet;
    if (msg.protocol_id() != Corrow::SN_USER_BAN) return true;
    Corrow::CPacket copy(msg.buffer(), nullptr);
    copy.pop_protocol_id();
    const int sn = copy.pop_int32();
    reports.push_back({sn, copy.pop_byte()});
    return true;
  }
};

}  // namespace statetest
