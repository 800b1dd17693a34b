#pragma once
// Hashing, key derivation, AES and text encodings for the encrypted preference store.
// Algorithms are fetched once and contexts are reused per thread, because the game decrypts
// on every stored read.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tv::crypto {

// Lowercase hexadecimal MD5 digest.
std::string Md5Hex(std::string_view data);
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
// Standard alphabet, with padding, no line breaks.
std::string Base64Encode(std::span<const unsigned char> data);
// Strict: nullopt on any character outside the alphabet, bad padding or bad length.
std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text);
// Upper or lower case; nullopt on odd length or a non-hex character.
std::optional<std::vector<unsigned char>> HexDecode(std::string_view hex);
// Lowercase hex.
std::string HexEncode(std::span<const unsigned char> data);

// Convenience views of text as bytes.
inline std::span<const unsigned char> Bytes(std::string_view s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

}  // namespace tv::crypto
