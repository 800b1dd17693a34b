/*
 * Wraps OpenSSL digests, key derivation, random bytes and AES-256-CBC, and adds hand-written
 * Base64 and hex codecs. Algorithms are fetched once for the process, while digest and cipher
 * contexts are kept per thread, so calls need no lock but each must run start to finish on its own
 * thread. Both cipher directions remember the last key and rebuild the key schedule when the key
 * changes or after an OpenSSL call fails. Failures come back as an empty optional, false or an
 * empty result, and callers must test for that before using any output.
 */
#include "platform/crypto/Crypto.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>

namespace tv::crypto {
namespace {

// Fetched once per process: an implicit fetch on every call is what makes the one-shot
// helpers several times slower than a reused context.
struct Algorithms {
  // A failed fetch leaves a null pointer here; the functions that use these test for it and report
  // failure.
  EVP_MD* md5 = EVP_MD_fetch(nullptr, "MD5", nullptr);
  EVP_MD* sha1 = EVP_MD_fetch(nullptr, "SHA1", nullptr);
  EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  EVP_CIPHER* aes256cbc = EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr);
  EVP_CIPHER* aes256ecb = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
  ~Algorithms() {
    EVP_MD_free(md5);
    EVP_MD_free(sha1);
    EVP_MD_free(sha256);
    EVP_CIPHER_free(aes256cbc);
    EVP_CIPHER_free(aes256ecb);
  }
};

const Algorithms& Algos() {
  // The language makes this first-use initialisation run once even when several threads arrive
  // together.
  static const Algorithms algorithms;
  return algorithms;
}

struct MdCtxDeleter {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
struct CipherCtxDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

// Md5HexOf and Sha256Of share this context. Each begins with a fresh init, which discards whatever
// an earlier or abandoned digest left behind, so one digest must be finished before another starts
// on the same thread.
EVP_MD_CTX* DigestContext() {
  thread_local std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx{EVP_MD_CTX_new()};
  return ctx.get();
}

// One encryption context per thread. The store uses one key for every value, so the key
// schedule is kept and only the IV is set again on each call.
class CbcEncryptContext {
 public:
  CbcEncryptContext() : ctx_(EVP_CIPHER_CTX_new()) {}

  // The key must be 32 bytes and the IV one block; EncryptCbc checks both first, since a longer
  // key would run past key_ here.
  EVP_CIPHER_CTX* Prepare(std::span<const unsigned char> key, std::span<const unsigned char> iv) {
    const EVP_CIPHER* cipher = Algos().aes256cbc;
    if (!ctx_ || !cipher) return nullptr;
    const bool sameKey = haveKey_ && std::equal(key.begin(), key.end(), key_.begin());
    // Null cipher and key tell OpenSSL to keep what the context already has. The IV must still be
    // given, because the last call left its own chaining state behind.
    int rc = sameKey ? EVP_CipherInit_ex2(ctx_.get(), nullptr, nullptr, iv.data(), 1, nullptr)
                     : EVP_CipherInit_ex2(ctx_.get(), cipher, key.data(), iv.data(), 1, nullptr);
    if (rc != 1) {
      // The context may be half set up now, so the next call must take the full path with cipher
      // and key.
      haveKey_ = false;
      return nullptr;
    }
    if (!sameKey) {
      std::copy(key.begin(), key.end(), key_.begin());
      haveKey_ = true;
    }
    return ctx_.get();
  }
  // Called after a failed update or final, so the next Prepare sets the context up from scratch.
  void Forget() { haveKey_ = false; }

 private:
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx_;
  // Means something only while haveKey_ is true.
  std::array<unsigned char, 32> key_{};
  bool haveKey_ = false;
};

// Decryption runs the bare block cipher (ECB, no padding) and does the CBC chaining and the
// PKCS#7 check here. Setting a fresh IV on an OpenSSL CBC context costs more than deciphering
// a short value, and every stored read deciphers; a block context keeps its key schedule and
// needs no reset between calls. The bytes and the padding rules are those of CBC.
class BlockDecryptContext {
 public:
  BlockDecryptContext() : ctx_(EVP_CIPHER_CTX_new()) {}

  EVP_CIPHER_CTX* Prepare(std::span<const unsigned char> key) {
    // haveKey_ becomes true only after a successful setup, so the context can't be null on this
    // path.
    if (haveKey_ && std::equal(key.begin(), key.end(), key_.begin())) return ctx_.get();
    const EVP_CIPHER* cipher = Algos().aes256ecb;
    // Padding must be off: otherwise OpenSSL would hold back the last block and try to strip
    // padding from bytes not yet combined with the previous cipher block.
    if (!ctx_ || !cipher || EVP_DecryptInit_ex2(ctx_.get(), cipher, key.data(), nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx_.get(), 0) != 1) {
      haveKey_ = false;
      return nullptr;
    }
    std::copy(key.begin(), key.end(), key_.begin());
    haveKey_ = true;
    return ctx_.get();
  }
  void Forget() { haveKey_ = false; }

 private:
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx_;
  std::array<unsigned char, 32> key_{};
  bool haveKey_ = false;
};

CbcEncryptContext& EncryptContext() {
  // Built on a thread's first use and freed when that thread ends; the pointer Prepare returns
  // must not be handed to another thread.
  thread_local CbcEncryptContext ctx;
  return ctx;
}
BlockDecryptContext& DecryptContext() {
  thread_local BlockDecryptContext ctx;
  return ctx;
}

constexpr size_t kAesBlock = 16;

std::optional<std::vector<unsigned char>> EncryptCbc(std::span<const unsigned char> key,
                                                     std::span<const unsigned char> iv,
                                                     std::span<const unsigned char> input) {
  if (key.size() != 32 || iv.size() != kAesBlock) return std::nullopt;
  // OpenSSL counts lengths in int; the two spare blocks keep the padded length in range as well.
  if (input.size() > static_cast<size_t>(INT32_MAX) - 2 * kAesBlock) return std::nullopt;
  CbcEncryptContext& context = EncryptContext();
  EVP_CIPHER_CTX* ctx = context.Prepare(key, iv);
  if (!ctx) return std::nullopt;
  // A CBC update may write up to one block more than it is given.
  std::vector<unsigned char> out(input.size() + kAesBlock);
  int written = 0;
  // The update writes whole blocks only and keeps the remainder for the final call. For 20 bytes
  // it writes 16, the final call writes a padded 16, and the 36-byte buffer is cut to 32.
  if (EVP_EncryptUpdate(ctx, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
    context.Forget();
    return std::nullopt;
  }
  int tail = 0;
  // Padding is added even when the input fills its last block, so 16 bytes become 32 and empty
  // input becomes 16.
  if (EVP_EncryptFinal_ex(ctx, out.data() + written, &tail) != 1) {
    context.Forget();
    return std::nullopt;
  }
  out.resize(static_cast<size_t>(written) + static_cast<size_t>(tail));
  return out;
}

// Returns the text length without padding. The output needs room for the whole input, padding
// included, and may already hold deciphered bytes when a later check fails, so its contents count
// only when a length is returned.
std::optional<size_t> DecryptCbc(std::span<const unsigned char> key, std::span<const unsigned char> iv,
                                 std::span<const unsigned char> input, std::span<unsigned char> out) {
  if (key.size() != 32 || iv.size() != kAesBlock) return std::nullopt;
  // CBC with PKCS#7 yields at least one block, so empty input can't be a valid cipher text.
  if (input.empty() || input.size() % kAesBlock != 0) return std::nullopt;
  if (input.size() > static_cast<size_t>(INT32_MAX) - 2 * kAesBlock) return std::nullopt;
  if (out.size() < input.size()) return std::nullopt;
  // The chaining below reads the cipher text after writing the plain text.
  const std::less<const unsigned char*> before;
  // Two ranges overlap when each starts before the other ends. std::less is used because plain <
  // on pointers into unrelated arrays has no specified result.
  if (before(out.data(), input.data() + input.size()) && before(input.data(), out.data() + input.size()))
    return std::nullopt;
  BlockDecryptContext& context = DecryptContext();
  EVP_CIPHER_CTX* ctx = context.Prepare(key);
  if (!ctx) return std::nullopt;
  int written = 0;
  // With padding off, whole blocks go in and the same number of bytes comes out at once, so no
  // final call is needed and the context stays ready for the next value.
  if (EVP_DecryptUpdate(ctx, out.data(), &written, input.data(), static_cast<int>(input.size())) != 1 ||
      static_cast<size_t>(written) != input.size()) {
    context.Forget();
    return std::nullopt;
  }
  // CBC: each deciphered block is combined with the cipher block before it, the first with the IV.
  for (size_t i = 0; i < kAesBlock; ++i) out[i] ^= iv[i];
  for (size_t i = kAesBlock; i < input.size(); ++i) out[i] ^= input[i - kAesBlock];
  // PKCS#7: the last byte n (1 to a block) and the n bytes that end the text all read n.
  const unsigned padding = out[input.size() - 1];
  // The range check comes first because the loop below subtracts this value from the length. With
  // 32 bytes ending in 12, the last 12 bytes must all be 12 and the text is 20 bytes long.
  if (padding == 0 || padding > kAesBlock) return std::nullopt;
  for (size_t i = input.size() - padding; i < input.size(); ++i)
    if (out[i] != padding) return std::nullopt;
  return input.size() - padding;
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its 6-bit value, or to -1 outside the alphabet. '=' is -1 too, which is how
// the decoder refuses it in the wrong place.
constexpr std::array<signed char, 256> MakeBase64Table() {
  std::array<signed char, 256> table{};
  for (auto& v : table) v = -1;
  // The cast keeps the index non-negative where char is signed.
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
  return table;
}
constexpr auto kBase64Table = MakeBase64Table();

// The two lowercase hex digits of every byte, so a digest is written a byte at a time.
constexpr std::array<std::array<char, 2>, 256> MakeHexPairs() {
  constexpr char kDigits[] = "0123456789abcdef";
  std::array<std::array<char, 2>, 256> pairs{};
  for (int i = 0; i < 256; ++i) pairs[i] = {kDigits[i >> 4], kDigits[i & 0x0f]};
  return pairs;
}
constexpr auto kHexPairs = MakeHexPairs();

// Takes either case and gives -1 for anything else, which HexDecode turns into a refusal.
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

// The parts are hashed as one continuous message, so {"ab", "c"} and {"abc"} give the same digest;
// a caller who needs the boundaries to count must add a separator. The output is written only once
// the digest has succeeded.
bool Md5HexOf(std::initializer_list<std::string_view> parts, Md5HexDigits& out) {
  EVP_MD_CTX* ctx = DigestContext();
  if (!ctx || !Algos().md5 || EVP_DigestInit_ex2(ctx, Algos().md5, nullptr) != 1) return false;
  for (std::string_view part : parts)
    if (EVP_DigestUpdate(ctx, part.data(), part.size()) != 1) return false;
  std::array<unsigned char, 16> digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx, digest.data(), &length) != 1 || length != digest.size()) return false;
  for (size_t i = 0; i < digest.size(); ++i) std::memcpy(&out[2 * i], kHexPairs[digest[i]].data(), 2);
  return true;
}

// Empty means failure: a real digest, even of empty data, has 32 digits.
std::string Md5Hex(std::string_view data) {
  Md5HexDigits digits;
  if (!Md5HexOf({data}, digits)) return {};
  return std::string(digits.data(), digits.size());
}

// Joins the parts without separators, as Md5HexOf does, but returns the raw bytes.
std::optional<Sha256Digest> Sha256Of(std::initializer_list<std::string_view> parts) {
  EVP_MD_CTX* ctx = DigestContext();
  if (!ctx || !Algos().sha256 || EVP_DigestInit_ex2(ctx, Algos().sha256, nullptr) != 1) return std::nullopt;
  for (std::string_view part : parts)
    if (EVP_DigestUpdate(ctx, part.data(), part.size()) != 1) return std::nullopt;
  Sha256Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx, digest.data(), &length) != 1 || length != digest.size()) return std::nullopt;
  return digest;
}

std::optional<Sha256Digest> Scrypt256(std::string_view password, std::string_view salt, const ScryptCost& cost) {
  // One fetch per process; a derivation context per call is cheap next to the derivation.
  static EVP_KDF* const scrypt = EVP_KDF_fetch(nullptr, "SCRYPT", nullptr);
  if (!scrypt) return std::nullopt;
  std::unique_ptr<EVP_KDF_CTX, void (*)(EVP_KDF_CTX*)> ctx(EVP_KDF_CTX_new(scrypt), EVP_KDF_CTX_free);
  if (!ctx) return std::nullopt;
  // The parameter list stores pointers to these copies, so they must live until the derivation
  // returns.
  std::uint64_t n = cost.n;
  std::uint32_t r = cost.r;
  std::uint32_t p = cost.p;
  // OpenSSL takes the texts as writable pointers but only reads them.
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(password.data()), password.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(salt.data()), salt.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &n),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &r),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &p),
      OSSL_PARAM_construct_end(),
  };
  Sha256Digest out{};
  // Cost values are checked by OpenSSL here, so an unusable set, such as an n that is not a power
  // of two, ends as an empty optional. No memory limit is passed, so the library's default
  // applies.
  if (EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) return std::nullopt;
  return out;
}

// On false the buffer must not be used as random data. An empty request succeeds without asking
// the generator.
bool RandomBytes(std::span<unsigned char> out) {
  if (out.empty()) return true;
  if (out.size() > static_cast<size_t>(INT32_MAX)) return false;
  return RAND_bytes(out.data(), static_cast<int>(out.size())) == 1;
}

// Returns exactly outputLength bytes, or an empty vector on failure. Asking for zero bytes also
// gives an empty vector, so only a caller with a non-zero length can read empty as failure.
std::vector<unsigned char> Pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt,
                                          int iterations, size_t outputLength) {
  std::vector<unsigned char> out(outputLength);
  if (outputLength == 0) return out;
  // The order matters: the size tests run before the casts to int that depend on them.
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
  return EncryptCbc(key32, iv16, plain);
}

std::optional<std::vector<unsigned char>> Aes256CbcDecrypt(std::span<const unsigned char> key32,
                                                           std::span<const unsigned char> iv16,
                                                           std::span<const unsigned char> cipher) {
  // Sized for the cipher text because deciphering writes the padding too; it is cut to the real
  // length afterwards.
  std::vector<unsigned char> out(cipher.size());
  const auto length = DecryptCbc(key32, iv16, cipher, out);
  if (!length) return std::nullopt;
  out.resize(*length);
  return out;
}

// Lets the caller reuse a buffer instead of allocating for each value. That buffer must be at
// least as long as the cipher text and must not overlap it.
std::optional<size_t> Aes256CbcDecryptInto(std::span<const unsigned char> key32, std::span<const unsigned char> iv16,
                                           std::span<const unsigned char> cipher, std::span<unsigned char> out) {
  return DecryptCbc(key32, iv16, cipher, out);
}

std::string Base64Encode(std::span<const unsigned char> data) {
  std::string out;
  // Rounds up to whole groups of three: 4 bytes give 6 / 3 * 4 = 8 characters.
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
    // One or two bytes are left, and the missing low bits are zero, as the decoder demands. A
    // single 0x4d gives the values 19 and 16, written as "TQ==".
    const unsigned v = (unsigned{data[i]} << 16) | (rest == 2 ? unsigned{data[i + 1]} << 8 : 0u);
    out.push_back(kBase64Alphabet[(v >> 18) & 63]);
    out.push_back(kBase64Alphabet[(v >> 12) & 63]);
    out.push_back(rest == 2 ? kBase64Alphabet[(v >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
  std::vector<unsigned char> out(Base64DecodeRoom(text.size()));
  const auto length = Base64DecodeInto(text, out);
  if (!length) return std::nullopt;
  out.resize(*length);
  return out;
}

// Returns the number of bytes written. A refusal may come after earlier groups were stored, so the
// output is meaningful only on success.
std::optional<size_t> Base64DecodeInto(std::string_view text, std::span<unsigned char> out) {
  if (text.size() % 4 != 0 || out.size() < Base64DecodeRoom(text.size())) return std::nullopt;
  // Must come before the look at the last character, which an empty text doesn't have.
  if (text.empty()) return 0;
  size_t padding = 0;
  // The length is a non-zero multiple of four here, so the second-last character exists.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  const auto* in = reinterpret_cast<const unsigned char*>(text.data());
  const size_t bodyEnd = text.size() - padding;
  auto value = [&](size_t i) { return static_cast<int>(kBase64Table[in[i]]); };
  size_t written = 0;
  size_t i = 0;
  // Four characters at a time; an '=' inside the body reads as -1 like any stray character.
  for (; i + 4 <= bodyEnd; i += 4) {
    const int a = value(i), b = value(i + 1), c = value(i + 2), d = value(i + 3);
    // A -1 has its sign bit set and survives the OR, so one test covers all four characters.
    if ((a | b | c | d) < 0) return std::nullopt;
    const unsigned v = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(d);
    out[written++] = static_cast<unsigned char>(v >> 16);
    out[written++] = static_cast<unsigned char>(v >> 8);
    out[written++] = static_cast<unsigned char>(v);
  }
  // Left-over bits of the last group must be zero, so that every byte string has exactly one
  // accepted text and a changed last character is never silently the same value.
  const size_t rest = bodyEnd - i;
  // The length is a multiple of four and at most two '=' were cut off, so 0, 2 or 3 characters
  // remain, not 1.
  if (rest == 2) {
    const int a = value(i), b = value(i + 1);
    if ((a | b) < 0) return std::nullopt;
    const unsigned v = (unsigned(a) << 6) | unsigned(b);
    // Two characters carry 12 bits, of which 8 are data. "TQ==" gives 0x4d0 and yields 0x4d;
    // "TR==" gives 0x4d1 and is refused.
    if ((v & 0x0f) != 0) return std::nullopt;
    out[written++] = static_cast<unsigned char>(v >> 4);
  } else if (rest == 3) {
    const int a = value(i), b = value(i + 1), c = value(i + 2);
    if ((a | b | c) < 0) return std::nullopt;
    const unsigned v = (unsigned(a) << 12) | (unsigned(b) << 6) | unsigned(c);
    // Three characters carry 18 bits, of which 16 are data. "TWE=" gives 0x13584, whose low two
    // bits are zero, and yields 0x4d and 0x61.
    if ((v & 0x03) != 0) return std::nullopt;
    out[written++] = static_cast<unsigned char>(v >> 10);
    out[written++] = static_cast<unsigned char>(v >> 2);
  }
  return written;
}

// Empty text is valid and gives an empty vector; an odd length or a stray character gives an empty
// optional.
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
