#pragma once
// Hashing, key derivation, AES and text encodings for the encrypted preference store, and the
// salted digests by which the game recognises coupon codes without carrying them.
// Algorithms are fetched once and contexts are reused per thread, because the game decrypts
// on every stored read.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv::crypto {

// Lowercase hexadecimal MD5 digest.
std::string Md5Hex(std::string_view data);
// The same digest of the parts one after another, into a caller's buffer: the stored read
// hashes on every call, and a heap string per digest was a good part of its cost. False
// when OpenSSL fails.
using Md5HexDigits = std::array<char, 32>;
bool Md5HexOf(std::initializer_list<std::string_view> parts, Md5HexDigits& out);
// SHA-256 of the parts one after another (a salt, then the text); nullopt when OpenSSL fails.
using Sha256Digest = std::array<unsigned char, 32>;
std::optional<Sha256Digest> Sha256Of(std::initializer_list<std::string_view> parts);
// scrypt (RFC 7914) of `password` with `salt` and the cost `n` (a power of two), block size
// `r` and parallelism `p`: slow and memory-hard by design (128 * n * r bytes), so a guess costs
// an attacker as much as a check costs us. nullopt when the parameters are refused or OpenSSL
// fails.
struct ScryptCost {
  std::uint64_t n;
  std::uint32_t r;
  std::uint32_t p;
};
std::optional<Sha256Digest> Scrypt256(std::string_view password, std::string_view salt, const ScryptCost& cost);
// Fills `out` from OpenSSL's cryptographically secure generator; false when it fails.
bool RandomBytes(std::span<unsigned char> out);
std::vector<unsigned char> Pbkdf2HmacSha1(std::string_view password, std::span<const unsigned char> salt,
                                          int iterations, size_t outputLength);
// PKCS#7 padded; nullopt when the key or IV has the wrong size or OpenSSL fails.
std::optional<std::vector<unsigned char>> Aes256CbcEncrypt(std::span<const unsigned char> key32,
                                                           std::span<const unsigned char> iv16,
                                                           std::span<const unsigned char> plain);
// nullopt on bad padding, bad length or wrong key/IV size.
std::optional<std::vector<unsigned char>> Aes256CbcDecrypt(std::span<const unsigned char> key32,
                                                           std::span<const unsigned char> iv16,
                                                           std::span<const unsigned char> cipher);
// As Aes256CbcDecrypt, into `out`, which must hold cipher.size() bytes and not overlap it: the
// plain length, or nullopt (also when `out` is too small).
std::optional<size_t> Aes256CbcDecryptInto(std::span<const unsigned char> key32, std::span<const unsigned char> iv16,
                                           std::span<const unsigned char> cipher, std::span<unsigned char> out);
// Standard alphabet, with padding, no line breaks.
std::string Base64Encode(std::span<const unsigned char> data);
// Strict: nullopt on any character outside the alphabet, bad padding or bad length.
std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text);
// As Base64Decode, into `out`, which must hold Base64DecodeRoom(text.size()) bytes: the decoded
// length, or nullopt (also when `out` is too small).
std::optional<size_t> Base64DecodeInto(std::string_view text, std::span<unsigned char> out);
constexpr size_t Base64DecodeRoom(size_t textLength) { return textLength / 4 * 3; }
// Upper or lower case; nullopt on odd length or a non-hex character.
std::optional<std::vector<unsigned char>> HexDecode(std::string_view hex);
// Lowercase hex.
std::string HexEncode(std::span<const unsigned char> data);

// Convenience views of text as bytes.
inline std::span<const unsigned char> Bytes(std::string_view s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace tv::crypto
