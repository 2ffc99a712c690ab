// A minimal PNG writer for the developer tools: 8-bit RGB through zlib, so the
// core stays free of an image library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devtools {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 3, row by row

  RgbImage(int w, int h, std::uint32_t fill);
  void Set(int x, int y, std::uint32_t rgb);
  void FillRect(int x, int y, int w, int h, std::uint32_t rgb);
};

// Writes the image; false when the file cannot be written.
bool WritePng(const RgbImage& image, const std::string& path);

}  // namespace devtools
