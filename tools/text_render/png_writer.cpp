/*
 * Packs 8-bit RGB pixels into a PNG file using zlib for compression. RgbImage stores its pixels
 * row by row as three bytes each, and clips all drawing to its bounds. WritePng puts a filter byte
 * 0 (no filtering) before each row and deflates the result at level 9. It then emits the signature
 * and the IHDR, IDAT and IEND chunks, each with its big-endian length and CRC.
 */
#include "tools/text_render/png_writer.h"

#include <array>
#include <fstream>

#include <zlib.h>

namespace devtools {

// Every pixel starts as fill. A width or height of 0 gives an empty image.
RgbImage::RgbImage(int w, int h, std::uint32_t fill)
    : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 3) {
  FillRect(0, 0, w, h, fill);
}

// Out-of-range points are ignored silently. Colours are 0xRRGGBB: 0xB7C2A6 stores B7, C2, A6.
void RgbImage::Set(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
  p[0] = static_cast<std::uint8_t>(rgb >> 16);
  p[1] = static_cast<std::uint8_t>(rgb >> 8);
  p[2] = static_cast<std::uint8_t>(rgb);
}

// Clipping is left to Set, so rectangles may overhang the image. A w or h of 0 or less draws
// nothing.
void RgbImage::FillRect(int x, int y, int w, int h, std::uint32_t rgb) {
  for (int yy = y; yy < y + h; ++yy)
    for (int xx = x; xx < x + w; ++xx) Set(xx, yy, rgb);
}

namespace {

// Computes the reflected CRC-32 that PNG chunks carry, over data from index from onward. The
// lookup table is built once, on the first call.
std::uint32_t Crc32(const std::vector<std::uint8_t>& data, std::size_t from) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The register starts as all ones and is inverted at the end, as the CRC-32 definition requires.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < data.size(); ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length field counts only the body. The CRC covers the type and body, which is why start is
// taken after the length is written.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& body) {
  PutU32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, Crc32(out, start));
}

}  // namespace

bool WritePng(const RgbImage& image, const std::string& path) {
  std::vector<std::uint8_t> raw;  // each row: filter byte 0, then RGB
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>(y * row_bytes),
               image.pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row_bytes));
  }
  // compressBound gives the worst-case output size. compress2 then replaces packed_size with the
  // actual size, and the resize at 165 trims to it.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> z(packed_size);
  if (compress2(z.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
  z.resize(packed_size);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  // Bit depth 8 and colour type 2 (truecolor RGB), followed by compression, filter and interlace
  // methods, all 0.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // False if the file could not be opened or the write failed.
  return static_cast<bool>(file);
}

}  // namespace devtools
