/*
 * Encodes a tiny image and walks the resulting PNG by hand, using zlib for checksums and
 * decompression, then checks chosen bytes of the pixel data. An image without pixels must be
 * refused.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/image/Png.h"

namespace {
// Reads a big-endian number; the caller must have four bytes left at this offset.
std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}
}  // namespace

// Decodes the file again (chunk by chunk, with CRC checks) to prove it is a valid PNG.
TEST(Png, EncodedImageDecodesToTheSamePixels) {
  tv::RgbImage img(3, 2);
  img.Set(0, 0, 255, 0, 0);
  img.Set(2, 1, 0, 0, 255);
  const auto png = tv::EncodePng(img);
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::vector<std::uint8_t>(png.begin(), png.begin() + 8),
            (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}));
  size_t at = 8;
  std::vector<std::uint8_t> idat;
  std::vector<std::string> types;
  while (at < png.size()) {
    const std::uint32_t len = U32(png, at);
    const std::string type(png.begin() + at + 4, png.begin() + at + 8);
    types.push_back(type);
    // The checksum covers the type and the data but not the length field, hence len + 4 bytes.
    const uLong crc = crc32(0L, png.data() + at + 4, len + 4);
    EXPECT_EQ(U32(png, at + 8 + len), crc) << type;
    if (type == "IHDR") {
      EXPECT_EQ(U32(png, at + 8), 3u);
      EXPECT_EQ(U32(png, at + 12), 2u);
    }
    if (type == "IDAT") idat.insert(idat.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
    // Length, type and checksum take 4 bytes each.
    at += 12 + len;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Two rows, each a filter byte plus 3 pixels of 3 bytes: 20 in all.
  std::vector<std::uint8_t> raw(2 * (1 + 9));
  uLongf rawSize = raw.size();
  ASSERT_EQ(uncompress(raw.data(), &rawSize, idat.data(), idat.size()), Z_OK);
  // Filter 0 stores the row unchanged, so pixel bytes can be compared directly.
  EXPECT_EQ(raw[0], 0);
  EXPECT_EQ(raw[1], 255);
  // Skips row 0 (10 bytes) and the filter byte; offset 8 is the blue of pixel 2, as 2 * 3 + 2.
  EXPECT_EQ(raw[10 + 1 + 8], 255);
}

TEST(Png, EmptyImageIsRefused) {
  EXPECT_TRUE(tv::EncodePng(tv::RgbImage()).empty());
  EXPECT_FALSE(tv::WritePng("/tmp/never.png", tv::RgbImage()));
}
