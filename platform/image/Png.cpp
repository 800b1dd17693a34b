/*
 * Builds a complete PNG in memory from raw RGB pixels and optionally saves it. EncodePng puts the
 * filter byte before the rows, compresses them with zlib as one block and wraps the result in
 * chunks; WritePng stores those bytes. An empty vector is the failure signal between the two.
 */
#include "platform/image/Png.h"

#include <zlib.h>

#include <fstream>

#include "base/Log.h"

namespace tv {
namespace {

// PNG numbers are big-endian: 0x01020304 is stored as 01 02 03 04.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // An index is kept instead of a pointer because the inserts below may reallocate the buffer.
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The checksum covers type and data but not the length field, while the length counts the data
  // alone.
  const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  // The row copies below trust this size match; a shorter pixel buffer would be read past its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3)
    return {};
  // Every row starts with filter type 0 (none).
  const size_t rowBytes = static_cast<size_t>(image.width) * 3;
  std::vector<std::uint8_t> raw;
  // A 2 by 2 image needs (6 + 1) * 2 = 14 bytes.
  raw.reserve((rowBytes + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    const auto* row = image.pixels.data() + rowBytes * y;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  // This is zlib's worst case; compress2 replaces it with the real size, and the buffer is then
  // cut to that.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(packedSize);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePng(const std::filesystem::path& file, const RgbImage& image) {
  const auto bytes = EncodePng(image);
  if (bytes.empty()) {
    Log::Error("Screenshot not written (empty image): " + file.string());
    return false;
  }
  // Opened only after encoding has succeeded, so an image that cannot be encoded leaves an
  // existing file untouched.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open also ends up here, since writing to a failed stream does nothing.
  if (!out) {
    Log::Error("Screenshot not written: " + file.string());
    return false;
  }
  return true;
}

}  // namespace tv
