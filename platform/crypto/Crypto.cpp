#include "platform/crypto/Crypto.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace tv::crypto {
namespace {

// Fetched once per process: an implicit fetch on every call is what makes the one-shot
// helpers several times slower than a reused context.
struct Algorithms {
  EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  EVP_CIPHER* aes256cbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  ~Algorithms() {
    EVP_MD_free(md5);
    EVP_MD_free(sha1);
    EVP_CIPHER_free(aes256cbc);
  }
};

const Algorithms& Algos() {
  static const Algorithms algorithms;
  return algorithms;
}

struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct CipherCtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

EVP_MD_CTX* DigestContext() {
  thread_local std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx{EVP_MD_CTX_new()};
  return ctx.get();
}

// One context per direction and thread. The store uses one key for every value, so the key
// schedule is kept and only the IV is set again on each call.
class CbcContext {
 public:
  explicit CbcContext(bool encrypt) : encrypt_(encrypt), ctx_(EVP_CIPHER_CTX_new()) {}

  EVP_CIPHER_CTX* Prepare(std::span<const unsigned char> key, std::span<const unsigned char> iv) {
    const EVP_CIPHER* cipher = Algos().aes256cbc;
    if (!ctx_ || !cipher) return nullptr;
    const int enc = encrypt_ ? 1 : 0;
    const bool sameKey = haveKey_ && std::equal(key.begin(), key.end(), key_.begin());
    int rc = sameKey ? EVP_CipherInit_ex2(ctx_.get(), nullptr, nullptr, iv.data(), enc, nullptr)
                     : EVP_CipherInit_ex2(ctx_.get(), cipher, key.data(), iv.data(), enc, nullptr);
    if (rc != 1) {
      haveKey_ = false;
      return nullptr;
    }
    if (!sameKey) {
      std::copy(key.begin(), key.end(), key_.begin());
      haveKey_ = true;
    }
    return ctx_.get();
  }
  void Forget() { haveKey_ = false; }

 private:
  bool encrypt_;
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx_;
  std::array<unsigned char, 32> key_{};
  bool haveKey_ = false;
};

CbcContext& EncryptContext() {
  thread_local CbcContext ctx{true};
  return ctx;
}
CbcContext& DecryptContext() {
  thread_local CbcContext ctx{false};
  return ctx;
}

constexpr size_t kAesBlock = 16;

std::optional<std::vector<unsigned char>> RunCbc(CbcContext& context, std::span<const unsigned char> key,
                                                 std::span<const unsigned char> iv,
                                                 std::span<const unsigned char> input, bool encrypt) {
  if (key.size() != 32 || iv.size() != kAesBlock) return std::nullopt;
  if (!encrypt && (input.empty() || input.size() % kAesBlock != 0)) return std::nullopt;
  if (input.size() > static_cast<size_t>(INT32_MAX) - 2 * kAesBlock) return std::nullopt;
  EVP_CIPHER_CTX* ctx = context.Prepare(key, iv);
  if (!ctx) return std::nullopt;
  std::vector<unsigned char> out(input.size() + kAesBlock);
  int written = 0;
  if (EVP_CipherUpdate(ctx, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    context.Forget();
    return std::nullopt;
  }
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx, out.data() + written, &tail) != 1) {
    // Bad padding: the context stays usable, the next Prepare sets a fresh IV.
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(written) + static_cast<size_t>(tail));
  return out;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> MakeBase64Table() {
  std::array<signed char, 256> table{};
  for (auto& v : table) v = -1;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kBase64Table = MakeBase64Table();

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HexEncode(std::span<const unsigned char> data) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(data.size() * 2, '\0');
  for (size_t i = 0; i < data.size(); ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0x0f];
  }
  return out;
}

std::string Md5Hex(std::string_view data) {
  EVP_MD_CTX* ctx = DigestContext();
  std::array<unsigned char, 16> digest{};
  unsigned int length = 0;
  if (!ctx || !Algos().md5 || EVP_DigestInit_ex2(ctx, Algos().md5, nullptr) != 1 ||
      EVP_DigestUpdate(ctx, data.data(), data.size()) != 1 ||
      EVP_DigestFinal_ex(ctx, digest.data(), &length) != 1 || length != digest.size()) {
    return {};
  }
  return HexEncode(digest);
}

std::vector<unsigned char> Pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt,
                                          int iterations, size_t outputLength) {
  std::vector<unsigned char> out(outputLength);
  if (outputLength == 0) return out;
  if (iterations < 1 || !Algos().sha1 || outputLength > static_cast<size_t>(INT32_MAX) ||
      password.size() > static_cast<size_t>(INT32_MAX) || salt.size() > static_cast<size_t>(INT32_MAX) ||
      PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), iterations, Algos().sha1,
                        static_cast<int>(outputLength), out.data()) != 1) {
    return {};
  }
  return out;
}

std::optional<std::vector<unsigned char>> Aes256CbcEncrypt(std::span<const unsigned char> key32,
                                                           std::span<const unsigned char> iv16,
                                                           std::span<const unsigned char> plain) {
  return RunCbc(EncryptContext(), key32, iv16, plain, true);
}

std::optional<std::vector<unsigned char>> Aes256CbcDecrypt(std::span<const unsigned char> key32,
                                                           std::span<const unsigned char> iv16,
                                                           std::span<const unsigned char> cipher) {
  return RunCbc(DecryptContext(), key32, iv16, cipher, false);
}

std::string Base64Encode(std::span<const unsigned char> data) {
  std::string out;
  out.reserve((data.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= data.size(); i += 3) {
    const unsigned v = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.push_back(kBase64Alphabet[(v >> 6) & 63]);
    out.push_back(kBase64Alphabet[v & 63]);
  }
  const size_t rest = data.size() - i;
  if (rest > 0) {
    const unsigned v = (unsigned{data[i]} << 16) | (rest == 2 ? unsigned{data[i + 1]} << 8 : 0u);
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out;
  if (text.empty()) return out;
  size_t padding = 0;
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  out.reserve(text.size() / 4 * 3);
  const size_t bodyEnd = text.size() - padding;
  unsigned accumulator = 0;
  int bits = 0;
  for (size_t i = 0; i < bodyEnd; ++i) {
    const int v = kBase64Table[static_cast<unsigned char>(text[i])];
    if (v < 0) return std::nullopt;  // also '=' before the end
    accumulator = (accumulator << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<unsigned char>((accumulator >> bits) & 0xff));
    }
  }
  // Left-over bits must be zero, so that every byte string has exactly one accepted text
  // and a changed last character is never silently the same value.
  if ((accumulator & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::optional<std::vector<unsigned char>> HexDecode(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::vector<unsigned char> out(hex.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = HexValue(hex[2 * i]);
    const int lo = HexValue(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<unsigned char>(hi << 4 | lo);
  }
  return out;
}

}  // namespace tv::crypto
