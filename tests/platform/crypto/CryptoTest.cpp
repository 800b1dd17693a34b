/*
 * Checks the digests, key derivations, AES-256-CBC, Base64 and hex functions against published
 * vectors and small inputs built by hand. Refused input counts as much as correct output: most
 * functions report it with an empty optional, PBKDF2 with an empty vector. The AES tests share one
 * vector set, NistCbc. Where they need a block or a padding that the vectors lack, they make it
 * with raw OpenSSL calls, so the decrypt checks do not depend on the encrypt function under test.
 * Several tests call a function again after other work or a failure, because cipher and digest
 * contexts are reused between calls.
 */
#include "platform/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <array>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tv::crypto {
namespace {

std::vector<unsigned char> Hex(std::string_view hex) {
  auto bytes = HexDecode(hex);
  // ASSERT cannot be used in a function that returns a value. A mistyped constant therefore
  // records a failure here and continues as an empty vector.
  EXPECT_TRUE(bytes.has_value()) << hex;
  return bytes.value_or(std::vector<unsigned char>{});
}

TEST(Md5, Rfc1321Suite) {
  struct Case {
    std::string_view input, digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) EXPECT_EQ(Md5Hex(c.input), c.digest) << '"' << c.input << '"';
  // The reused context must not carry state from one digest into the next.
  EXPECT_EQ(Md5Hex("abc"), Md5Hex("abc"));
}

TEST(Sha256, Fips180Vectors) {
  struct Case {
    std::string_view first, second, digest;
  };
  const Case cases[] = {
      {"", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      // Parts are one stream: a salt and a text hash as their concatenation.
      {"ab", "c", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const auto& c : cases) {
    const auto digest = Sha256Of({c.first, c.second});
    // Reading an empty optional is undefined, so the test has to stop here if hashing failed.
    ASSERT_TRUE(digest.has_value());
    EXPECT_EQ(HexEncode(*digest), c.digest);
  }
  // Shares the reused digest context with MD5: neither may leave state for the other.
  EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(HexEncode(*Sha256Of({"abc"})), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(RandomBytes, FillsFromTheSecureGenerator) {
  std::array<unsigned char, 32> a{}, b{};
  ASSERT_TRUE(RandomBytes(a));
  ASSERT_TRUE(RandomBytes(b));
  // Two draws of 256 random bits practically never agree; equal arrays would mean that the buffers
  // were not filled.
  EXPECT_NE(a, b);
  // An empty buffer is a success with nothing to do, not an error.
  EXPECT_TRUE(RandomBytes(std::span<unsigned char>{}));
}

// The first 32 bytes of RFC 7914's vectors (a longer output only appends blocks).
TEST(Scrypt256, Rfc7914Vectors) {
  struct Case {
    std::string_view password, salt;
    // In the order N, r, p. The second case, 1024, 8 and 16, needs about 128 x 1024 x 8 bytes, or
    // 1 MiB, of working memory.
    ScryptCost cost;
    std::string_view hex;
  };
  const Case cases[] = {
      {"", "", {16, 1, 1}, "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442"},
      {"password", "NaCl", {1024, 8, 16}, "fdbd3b3503022e9ce32cbf4b30fff9929ef2dade990193adfba0bad98ef7bfaa"},
  };
  for (const Case& c : cases) {
    const auto digest = Scrypt256(c.password, c.salt, c.cost);
    ASSERT_TRUE(digest.has_value()) << c.password;
    EXPECT_EQ(HexEncode(*digest), c.hex) << c.password;
  }
}

TEST(Scrypt256, RefusesACostThatIsNoPowerOfTwo) {
  // 1000 lies between the powers 512 and 1024.
  EXPECT_FALSE(Scrypt256("a", "b", {1000, 1, 1}).has_value());
  // Here N is valid, and the zero block size is what must be refused.
  EXPECT_FALSE(Scrypt256("a", "b", {16, 0, 1}).has_value());
}

TEST(Pbkdf2HmacSha1, Rfc6070Vectors) {
  struct Case {
    // Owning strings built with an explicit length keep the zero bytes of the last case; a plain
    // literal would end at "pass".
    std::string password, salt;
    int iterations;
    std::string_view derived;
  };
  const Case cases[] = {
      {"password", "salt", 1, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
      {"password", "salt", 2, "ea600e44311f192490414fa62d3027f05da0c066"},
      {"password", "salt", 4096, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096,
       "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
      {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, "56fa6aa75548099dcc37d7f03425e0c3"},
  };
  for (const auto& c : cases) {
    // Two hex digits stand for one byte, so the expected text sets the length. The 50-digit case
    // asks for 25 bytes, more than one 20-byte SHA-1 output, and so covers a second block.
    const auto out = Pbkdf2HmacSha1(c.password, Bytes(c.salt), c.iterations, c.derived.size() / 2);
    EXPECT_EQ(HexEncode(out), c.derived) << c.password << " / " << c.iterations;
  }
}

TEST(Pbkdf2HmacSha1, LongerOutputIsOneStream) {
  // The store takes its key and IV as bytes 0..31 and 32..47 of one 48-byte derivation: the
  // first 20 bytes must equal a 20-byte derivation.
  const std::string salt = "salt";
  // 48 bytes take three SHA-1 blocks: 20 + 20 + 8.
  const auto longOut = Pbkdf2HmacSha1("password", Bytes(salt), 2, 48);
  ASSERT_EQ(longOut.size(), 48u);
  EXPECT_EQ(HexEncode(std::span(longOut).first(20)), "ea600e44311f192490414fa62d3027f05da0c066");
  // An iteration count of zero is refused with an empty result, so callers must check the size
  // before using the bytes as a key.
  EXPECT_TRUE(Pbkdf2HmacSha1("password", Bytes(salt), 0, 16).empty());
}

// One 32-byte key, one IV and four blocks of plain and cipher text. The members are decoded anew
// for each instance, so a test may copy and alter them without affecting another.
struct NistCbc {
  std::vector<unsigned char> key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  std::vector<unsigned char> iv = Hex("000102030405060708090a0b0c0d0e0f");
  std::vector<unsigned char> plain = Hex(
      "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
  std::vector<unsigned char> cipher = Hex(
      "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
      "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b");

  // The vectors carry no padding; the PKCS#7 block that follows them is AES(key, C4 xor 0x10..),
  // computed here with raw OpenSSL so that the decrypt test does not lean on our encrypt.
  std::vector<unsigned char> PaddingBlock() const {
    std::vector<unsigned char> in(16), out(32);
    // CBC xors each plain block with the cipher block before it. After 64 full bytes the padding
    // is a block of sixteen 0x10 bytes, and the block before it is cipher bytes 48 to 63.
    for (int i = 0; i < 16; ++i) in[i] = static_cast<unsigned char>(cipher[48 + i] ^ 0x10);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    // Enciphering that one xored block in ECB mode is the same as a single CBC step, so no IV is
    // needed.
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, key.data(), nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // A whole block comes out of the update at once, so there is no Final call; the resize below
    // drops the unused half of the buffer.
    EVP_EncryptUpdate(ctx, out.data(), &n, in.data(), 16);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(16);
    return out;
  }
};

TEST(Aes256Cbc, NistF25Encrypt) {
  const NistCbc v;
  const auto out = Aes256CbcEncrypt(v.key, v.iv, v.plain);
  ASSERT_TRUE(out.has_value());
  ASSERT_EQ(out->size(), 80u);  // four blocks and one of padding
  // Since the text fills its blocks exactly, padding does not alter the published 64 bytes but
  // only adds a fifth block.
  EXPECT_EQ(HexEncode(std::span(*out).first(64)), HexEncode(v.cipher));
  EXPECT_EQ(HexEncode(std::span(*out).subspan(64)), HexEncode(v.PaddingBlock()));
}

TEST(Aes256Cbc, NistF26Decrypt) {
  const NistCbc v;
  auto padded = v.cipher;
  const auto pad = v.PaddingBlock();
  // Decryption expects padding. Without this block it would check the vector's own last block,
  // whose final byte 0x10 announces sixteen padding bytes that the other fifteen do not match, and
  // refuse the text.
  padded.insert(padded.end(), pad.begin(), pad.end());
  const auto out = Aes256CbcDecrypt(v.key, v.iv, padded);
  ASSERT_TRUE(out.has_value());
  EXPECT_EQ(HexEncode(*out), HexEncode(v.plain));
}

TEST(Aes256Cbc, RejectsBadInputAndStaysUsable) {
  const NistCbc v;
  const auto good = Aes256CbcEncrypt(v.key, v.iv, Bytes("hello"));
  ASSERT_TRUE(good.has_value());
  // Five bytes of text and eleven of padding make a single block.
  ASSERT_EQ(good->size(), 16u);

  auto damaged = *good;
  damaged.back() ^= 0x01;  // breaks the padding of the only block
  auto otherKey = v.key;
  otherKey[0] ^= 0xff;
  struct Case {
    const char* what;
    std::vector<unsigned char> key, iv, cipher;
  };
  // Each row spoils one thing and keeps the rest valid. The 16-byte key would fit AES-128, so it
  // has to be refused for its length.
  const Case cases[] = {
      {"empty", v.key, v.iv, {}},
      {"not whole blocks", v.key, v.iv, std::vector<unsigned char>(good->begin(), good->begin() + 15)},
      {"bad padding", v.key, v.iv, damaged},
      {"short key", std::vector<unsigned char>(v.key.begin(), v.key.begin() + 16), v.iv, *good},
      {"short iv", v.key, std::vector<unsigned char>(8), *good},
  };
  for (const auto& c : cases) EXPECT_FALSE(Aes256CbcDecrypt(c.key, c.iv, c.cipher).has_value()) << c.what;

  // A different key mostly fails the padding; whatever it gives, the right key must work after it.
  (void)Aes256CbcDecrypt(otherKey, v.iv, *good);
  // The failures above must leave nothing behind in the reused context, or this correct call would
  // fail as well.
  const auto back = Aes256CbcDecrypt(v.key, v.iv, *good);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(std::string(back->begin(), back->end()), "hello");
}

// Plain blocks enciphered with raw OpenSSL CBC and no padding, so each case sets the bytes the
// padding check sees.
std::vector<unsigned char> CbcWithoutPadding(const NistCbc& v, const std::vector<unsigned char>& plain) {
  std::vector<unsigned char> out(plain.size() + 16);
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  int n = 0;
  EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, v.key.data(), v.iv.data());
  EVP_CIPHER_CTX_set_padding(ctx, 0);
  // Callers pass whole blocks. A partial block would be held back in the context and lost, since
  // Final is not called.
  EVP_EncryptUpdate(ctx, out.data(), &n, plain.data(), static_cast<int>(plain.size()));
  EVP_CIPHER_CTX_free(ctx);
  out.resize(static_cast<size_t>(n));
  return out;
}

TEST(Aes256Cbc, ChecksThePaddingAsPkcs7) {
  const NistCbc v;
  // Fills up to 16 bytes with 'x' in front of the given tail: {3, 3, 3} becomes thirteen 'x' and
  // three padding bytes, and an empty tail becomes a full block of text.
  auto block = [](std::vector<unsigned char> tail) {
    std::vector<unsigned char> b(16 - tail.size(), 'x');
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  struct Case {
    const char* what;
    std::vector<unsigned char> plain;
    // The last byte tells how many bytes to drop: two blocks ending in 3, 3, 3 keep 32 - 3 = 29.
    int keptLength;  // -1: refused
  };
  std::vector<unsigned char> twoBlocks = block({});
  const auto last = block({3, 3, 3});
  twoBlocks.insert(twoBlocks.end(), last.begin(), last.end());
  // A count must be between 1 and 16, and every byte it covers must equal it. In 2, 3, 3 the last
  // byte claims three bytes but the first of them is 2; in the last row only the byte furthest
  // from the end is wrong, so a check that stops early would miss it.
  const Case cases[] = {
      {"one byte of padding", block({1}), 15},
      {"a whole block of padding", std::vector<unsigned char>(16, 16), 0},
      {"padding after a full block", twoBlocks, 29},
      {"zero", block({0}), -1},
      {"longer than a block", block({17}), -1},
      {"all ones", std::vector<unsigned char>(16, 0xff), -1},
      {"a padding byte that differs", block({2, 3, 3}), -1},
      {"the first of sixteen differs", block({15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16}), -1},
  };
  for (const auto& c : cases) {
    const auto out = Aes256CbcDecrypt(v.key, v.iv, CbcWithoutPadding(v, c.plain));
    if (c.keptLength < 0) {
      EXPECT_FALSE(out.has_value()) << c.what;
      // A refused case has no bytes to compare, and the ASSERT below would end the whole test.
      continue;
    }
    ASSERT_TRUE(out.has_value()) << c.what;
    EXPECT_EQ(*out, std::vector<unsigned char>(c.plain.begin(), c.plain.begin() + c.keptLength)) << c.what;
  }
}

TEST(Aes256Cbc, DecryptIntoWantsRoomApartFromTheInput) {
  const NistCbc v;
  const auto cipher = Aes256CbcEncrypt(v.key, v.iv, v.plain);
  ASSERT_TRUE(cipher.has_value());
  std::vector<unsigned char> out(cipher->size());
  // The returned size leaves out the padding: 64 of the 80 bytes in the buffer are text.
  ASSERT_EQ(Aes256CbcDecryptInto(v.key, v.iv, *cipher, out), std::optional<size_t>(v.plain.size()));
  EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 64), v.plain);
  // 79 bytes would hold the 64 bytes of text, but the output must have room for the whole
  // ciphertext, padding block included.
  std::vector<unsigned char> small(cipher->size() - 1);
  EXPECT_FALSE(Aes256CbcDecryptInto(v.key, v.iv, *cipher, small).has_value());
  auto inPlace = *cipher;
  // Input and output may not be the same buffer, even though it is large enough.
  EXPECT_FALSE(Aes256CbcDecryptInto(v.key, v.iv, inPlace, inPlace).has_value());
}

TEST(Aes256Cbc, EmptyPlainIsOnePaddingBlock) {
  const NistCbc v;
  const auto out = Aes256CbcEncrypt(v.key, v.iv, {});
  ASSERT_TRUE(out.has_value());
  // PKCS#7 adds at least one byte, so empty text becomes sixteen bytes of padding rather than
  // nothing.
  EXPECT_EQ(out->size(), 16u);
  const auto back = Aes256CbcDecrypt(v.key, v.iv, *out);
  ASSERT_TRUE(back.has_value());
  // A present but empty result means empty text was stored; a refusal would have no value at all.
  EXPECT_TRUE(back->empty());
}

TEST(Aes256Cbc, ThreadsKeepTheirOwnContexts) {
  const NistCbc v;
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so no lock is needed, and the checks are left to the
  // main thread.
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      auto key = v.key;
      // A different key for each thread, so that a context shared between threads would encipher
      // or decipher with the wrong one.
      key[1] = static_cast<unsigned char>(t);
      for (int i = 0; i < 500; ++i) {
        // The texts never overlap: thread 2 uses 2000 to 2499. A result that strayed in from
        // another thread cannot pass as correct.
        const std::string text = "value " + std::to_string(t * 1000 + i);
        const auto c = Aes256CbcEncrypt(key, v.iv, Bytes(text));
        const auto p = c ? Aes256CbcDecrypt(key, v.iv, *c) : std::nullopt;
        if (!p || std::string(p->begin(), p->end()) != text) ++failures[t];
      }
    });
  }
  // The joins make the counts final and visible here before they are read.
  for (auto& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    std::string_view plain, encoded;
  };
  // The lengths 0 to 6 cover each remainder modulo three twice or more, and so both forms of
  // padding and none.
  const Case cases[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.encoded);
    const auto decoded = Base64Decode(c.encoded);
    ASSERT_TRUE(decoded.has_value()) << c.encoded;
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.plain);
  }
  // Every byte value once, including zero and those above 127. The 256 bytes are 85 groups of
  // three and one byte over, so padding is covered too.
  const std::vector<unsigned char> all = [] {
    std::vector<unsigned char> v(256);
    for (int i = 0; i < 256; ++i) v[i] = static_cast<unsigned char>(i);
    return v;
  }();
  // A refused decode compares unequal to the vector, so no separate check for a value is needed.
  EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64, RejectsInvalidText) {
  // In "Zh==" the letter h stands for 33, binary 100001, whose low four bits belong to no byte and
  // must be zero; g, which is 32, is the valid form. Accepting both would give one byte string two
  // encodings. The last entry needs its length spelled out, as it contains a zero byte.
  const std::string_view bad[] = {
      "Zg",         // missing padding
      "Zg=",        // short padding
      "Z===",       // too much padding
      "====",       // padding only
      "Zm=v",       // padding inside
      "Zg==Zg==",   // text after padding
      "Zm9vYmFy=",  // length not a multiple of 4
      "Zm9v\n",     // line break
      "Zm 9v",      // space
      "Zm9-",       // URL-safe alphabet
      "Zm9_",
      "Zh==",       // non-zero bits in the padding position
      "Zm9=",
      std::string_view("Zm\0v", 4),
  };
  for (auto text : bad) EXPECT_FALSE(Base64Decode(text).has_value()) << '"' << text << '"';
}

TEST(Base64, DecodeIntoWantsRoomForWholeGroups) {
  // Eight characters are two groups of three bytes, so six bytes of room are required, although
  // the padding leaves only four to return.
  std::array<unsigned char, 6> out{};
  EXPECT_EQ(Base64DecodeInto("Zm9vYg==", out), std::optional<size_t>(4));
  EXPECT_EQ(std::string(out.begin(), out.begin() + 4), "foob");
  std::array<unsigned char, 5> small{};
  // Five bytes would hold the four decoded ones, but room is judged by whole groups before padding
  // is taken off.
  EXPECT_FALSE(Base64DecodeInto("Zm9vYg==", small).has_value());
}

TEST(Md5, OfPartsIsTheDigestOfTheirJoin) {
  Md5HexDigits digits{};
  ASSERT_TRUE(Md5HexOf({"message", " ", "digest"}, digits));
  // The view takes its length from the array, so the comparison needs no terminating zero.
  EXPECT_EQ(std::string_view(digits.data(), digits.size()), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(Hex, DecodesBothCasesAndRejectsOthers) {
  EXPECT_EQ(HexDecode("00ffAb10"), (std::vector<unsigned char>{0x00, 0xff, 0xab, 0x10}));
  // Empty text is valid and gives an empty vector, which is different from a refusal.
  EXPECT_EQ(HexDecode(""), std::vector<unsigned char>{});
  // An odd digit count, letters past f, a leading space and an 0x prefix are all refused outright;
  // nothing is skipped or partly decoded.
  for (auto text : {"0", "0g", "zz", " 00", "0x00"}) EXPECT_FALSE(HexDecode(text).has_value()) << text;
  const std::vector<unsigned char> bytes{0xde, 0xad, 0x01};
  // Output is lower case, whichever case the decoder accepts, so encoded digests can be compared
  // as text.
  EXPECT_EQ(HexEncode(bytes), "dead01");
}

}  // namespace
}  // namespace tv::crypto
