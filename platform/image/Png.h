#pragma once
// PNG encoding of 8-bit RGB images, for screenshots.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tv {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // row-major, top row first, 3 bytes a pixel

  RgbImage() = default;
  RgbImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 3, 0) {}
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    pixels[i] = r;
    pixels[i + 1] = g;
    pixels[i + 2] = b;
  }
};

// The PNG file bytes, or empty for an image without pixels.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);
// Writes (replacing) the file; false with a log line on failure.
bool WritePng(const std::filesystem::path& file, const RgbImage& image);

}  // namespace tv
