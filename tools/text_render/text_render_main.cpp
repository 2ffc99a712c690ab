// Developer command: renders the firmware fonts' glyph sets and texts to PNG, as
// they look on the calculator's LCD. It draws straight from the glyph tables with the
// fonts' cell widths, not through the firmware's text drawing.
//
//   dorvelle_text_render sheet FONT OUT.png          every glyph of font 8, 10, 13 or 14
//   dorvelle_text_render text FONT OUT.png LINE...   UTF-8 lines on a 192 x 63 screen
//   dorvelle_text_render screen OUT.png [-i N] L1 L2 L3 L4
//                                                    the four-line message screen; a line
//                                                    "#n" is message n; -i inverts line N
//   dorvelle_text_render pictures OUT.png            the mode menu's icons and names, the
//                                                    busy, error and QR screen pictures
//   dorvelle_text_render natural OUT.png [-r] HEX    a token string laid out by the firmware's
//                                                    natural display as the input line, or
//                                                    with -r as a result, in its grey levels
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "firmware/system/text/charset.h"
#include "firmware/system/text/firmware_pictures.h"
#include "firmware/system/text/font_tables.h"
#include "firmware/system/text/message_table.h"
#include "tools/text_render/natural_screen.h"
#include "tools/text_render/png_writer.h"

namespace {

constexpr int kLcdWidth = 192;
constexpr int kLcdHeight = 64;

// A one-bit-per-dot monochrome screen, stored as one char per dot.
struct Canvas {
  int width;
  int height;
  std::vector<char> dots;
  Canvas(int w, int h) : width(w), height(h), dots(static_cast<std::size_t>(w) * h, 0) {}
  // Dots outside the canvas are dropped.
  void Set(int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) dots[static_cast<std::size_t>(y) * width + x] = 1;
  }
  // Toggles each dot, so inverting the same area twice restores it. The loops stop at the canvas's
  // right and bottom edges.
  void Invert(int x, int y, int w, int h) {
    for (int yy = y; yy < y + h && yy < height; ++yy)
      for (int xx = x; xx < x + w && xx < width; ++xx) dots[static_cast<std::size_t>(yy) * width + xx] ^= 1;
  }
};

// Draws one character cell; returns the pen advance.
int DrawChar(Canvas& canvas, int font, int x, int y, std::uint16_t code, int cell_override = 0) {
  // Codes above 0xFF are two-byte codes. Their high byte selects a glyph page.
  const bool two_byte = code > 0xFF;
  const std::uint8_t high = static_cast<std::uint8_t>(code >> 8);
  const int index = fw::GlyphIndex(code);
  // These pages advance the pen 12 dots without drawing, whatever the font.
  if (two_byte && (high == 0xF1 || high == 0xF2)) return 12;  // no wide glyphs of ours
  // The small fonts always use a 6-dot advance. Glyph bits are read most significant first and
  // placed one dot right of the pen.
  if (font == 8 || font == 10) {
    const int rows = font == 8 ? fw::kFont8Rows : fw::kFont10Rows;
    const std::uint8_t* table = font == 8  ? fw::Font8Glyphs.data()
                                : two_byte ? fw::Font10PageTable(high)
                                           : fw::Font10Glyphs.data();
    // A page with no table leaves a blank cell.
    if (table == nullptr) return 6;
    for (int r = 0; r < rows; ++r) {
      const unsigned bits = fw::SmallGlyphRow(table, rows, index, r);
      for (int c = 0; c < fw::kSmallGlyphBits; ++c)
        if (bits >> (fw::kSmallGlyphBits - 1 - c) & 1) canvas.Set(x + 1 + c, y + r);
    }
    return 6;
  }
  const std::uint16_t* table = two_byte ? fw::LargePageTable(high) : fw::LargeGlyphs.data();
  // The cell width is 6 for font 13 and 11 for font 14, unless overridden.
  const int cell = cell_override ? cell_override : font == 13 ? 6 : 11;
  if (table == nullptr) return cell;
  for (int r = 0; r < fw::kLargeRows; ++r) {
    const unsigned bits = fw::LargeGlyphRow(table, fw::kLargeRows, fw::kLargeGlyphBits, index, r);
    for (int c = 0; c < fw::kLargeGlyphBits; ++c)
      if ((bits >> (fw::kLargeGlyphBits - 1 - c) & 1) && 1 + c < cell) canvas.Set(x + 1 + c, y + r);
  }
  return cell;
}

void DrawText(Canvas& canvas, int font, int x, int y, const std::string& text) {
  // A NUL byte ends the text early.
  for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
    std::uint16_t code = static_cast<std::uint8_t>(text[i]);
    int cell = 0;
    // The narrow space is not a glyph. It moves the pen 4 dots.
    if (code == fw::kCharNarrowSpace) {
      x += 4;
      continue;
    }
    // The marker applies to the byte after it, which font 14 then draws in a 9-dot cell. A marker
    // at the very end of the text is drawn as an ordinary code.
    if (code == fw::kCharNarrowCell && i + 1 < text.size()) {
      code = static_cast<std::uint8_t>(text[++i]);
      if (font == 14) cell = 9;
    }
    // A lead byte of 0xF0 or above joins with the next byte: F0 41 becomes 0xF041. A lead byte at
    // the end stays a one-byte code.
    if (code >= 0xF0 && i + 1 < text.size())
      code = static_cast<std::uint16_t>(code << 8 | static_cast<std::uint8_t>(text[++i]));
    x += DrawChar(canvas, font, x, y, code, cell);
  }
}

// The LCD look: dark dots with a one-pixel gap on a grey-green glass.
devtools::RgbImage ToLcdImage(const Canvas& canvas, int scale) {
  // Each dot fills scale - 1 by scale - 1 pixels, leaving a one-pixel gap. At scale 4, a 192 x 64
  // canvas becomes 784 x 272 with an 8-pixel border.
  const int border = 2 * scale;
  devtools::RgbImage image(canvas.width * scale + 2 * border, canvas.height * scale + 2 * border, 0xB7C2A6);
  for (int y = 0; y < canvas.height; ++y)
    for (int x = 0; x < canvas.width; ++x) {
      const bool on = canvas.dots[static_cast<std::size_t>(y) * canvas.width + x] != 0;
      image.FillRect(border + x * scale, border + y * scale, scale - 1, scale - 1, on ? 0x1F261C : 0xB1BC9F);
    }
  return image;
}

// "#n" is replaced by message n, with references expanded. A lone "#" is treated as ordinary text.
// Text that cannot be converted ends the process with status 1.
std::string ToCalc(const std::string& utf8) {
  if (utf8.size() > 1 && utf8[0] == '#')
    return fw::ExpandMessageReferences(fw::MessageText(std::atoi(utf8.c_str() + 1)));
  std::string calc;
  if (!fw::Utf8ToCalcText(utf8, calc)) {
    std::fprintf(stderr, "no calculator character for part of \"%s\"\n", utf8.c_str());
    std::exit(1);
  }
  return calc;
}

bool Save(const Canvas& canvas, const std::string& path) {
  if (devtools::WritePng(ToLcdImage(canvas, 4), path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// Draws a header row of hex digits 0 to F in font 8, then one row per 16 codes starting at y = 10.
// Each row is labelled with its high hex digits.
int Sheet(int font, const std::string& path) {
  // Rows of 16 codes: the one-byte codes 0x10-0xEF, then the rows of two-byte
  // pages that hold characters (fonts 8 and 10 cannot draw the 0xF1/0xF2 pages,
  // and font 8 draws no page at all).
  std::vector<std::uint16_t> row_starts;
  for (std::uint16_t start = 0x10; start < 0xF0; start += 16) row_starts.push_back(start);
  if (font != 8) {
    // A page row of 16 codes is included only if at least one of its codes is a known character.
    for (std::uint32_t start = 0xF000; start < 0x10000; start += 16) {
      for (std::uint32_t c = start; c < start + 16; ++c)
        if (fw::FindCharacter(static_cast<std::uint16_t>(c)) != nullptr) {
          row_starts.push_back(static_cast<std::uint16_t>(start));
          break;
        }
    }
  }
  const int cell_w = font == 8 || font == 10 ? 6 : 11;
  const int cell_h = font == 8 ? 9 : font == 10 ? 11 : 15;
  const int label_w = 26;
  // For font 14 the width is 26 + 16 * 12 = 218. The height is 10 plus cell_h + 1 for each row.
  Canvas canvas(label_w + 16 * (cell_w + 1), 10 + static_cast<int>(row_starts.size()) * (cell_h + 1));
  const char* hex = "0123456789ABCDEF";
  for (int c = 0; c < 16; ++c)
    DrawChar(canvas, 8, label_w + c * (cell_w + 1) + (cell_w - 6) / 2, 0, static_cast<std::uint8_t>(hex[c]));
  int y = 10;
  for (const std::uint16_t start : row_starts) {
    int x = 0;
    // Two-byte rows get three label digits, so row 0xF120 reads "F12". One-byte rows get only
    // their high nibble.
    if (start > 0xFF) {
      x += DrawChar(canvas, 8, x, y + 1, static_cast<std::uint8_t>(hex[start >> 12]));
      x += DrawChar(canvas, 8, x, y + 1, static_cast<std::uint8_t>(hex[start >> 8 & 15]));
    }
    DrawChar(canvas, 8, x, y + 1, static_cast<std::uint8_t>(hex[start >> 4 & 15]));
    for (int c = 0; c < 16; ++c) {
      const std::uint16_t code = static_cast<std::uint16_t>(start + c);
      // Unknown codes and the narrow space leave their cells empty.
      if (fw::FindCharacter(code) == nullptr || code == fw::kCharNarrowSpace) continue;
      const int cx = label_w + c * (cell_w + 1);
      // The bar cursor is shown as a solid bar 3 dots wide and cell_h - 2 tall, instead of a
      // glyph.
      if (code == fw::kCharBarCursor) {
        for (int r = 0; r < cell_h - 2; ++r)
          for (int b = 0; b < 3; ++b) canvas.Set(cx + b, y + r);
        continue;
      }
      DrawChar(canvas, font, cx, y, code);
    }
    y += cell_h + 1;
  }
  return Save(canvas, path) ? 0 : 1;
}

int Text(int font, const std::string& path, const std::vector<std::string>& lines) {
  Canvas canvas(kLcdWidth, kLcdHeight);
  // Line pitch is 16 for fonts 13 and 14, 12 for font 10 and 10 for font 8. The first line starts
  // at y = 2. Lines past the bottom are clipped.
  const int pitch = font == 14 || font == 13 ? 16 : font == 10 ? 12 : 10;
  int y = 2;
  for (const std::string& line : lines) {
    DrawText(canvas, font, 0, y, ToCalc(line));
    y += pitch;
  }
  return Save(canvas, path) ? 0 : 1;
}

int Screen(const std::string& path, int inverted, const std::vector<std::string>& lines) {
  Canvas canvas(kLcdWidth, kLcdHeight);
  // Up to four lines in font 14, at y = 2, 18, 34 and 50. Extra lines are ignored.
  for (std::size_t i = 0; i < lines.size() && i < 4; ++i)
    DrawText(canvas, 14, 0, 2 + 16 * static_cast<int>(i), ToCalc(lines[i]));
  // Line N's band starts at 16N - 15 and is 15 dots tall: N = 2 covers rows 17 to 31, around the
  // line drawn at 18. Other N values invert nothing.
  if (inverted >= 1 && inverted <= 4) canvas.Invert(0, 16 * inverted - 15, 188, 15);
  return Save(canvas, path) ? 0 : 1;
}

// Grey levels as the LCD shows them: plane 1 light, plane 2 dark, both black.
struct GreyCanvas {
  int width;
  int height;
  std::vector<int> level;
  GreyCanvas(int w, int h) : width(w), height(h), level(static_cast<std::size_t>(w) * h, 0) {}
  // Reads source rows packed (w + 7) / 8 bytes wide, most significant bit first. A null plane adds
  // 0 to every pixel. Pixels overwrite the canvas rather than blend, and those past the right or
  // bottom edge are skipped.
  void Blit(int x, int y, int w, int h, const std::uint8_t* plane1, const std::uint8_t* plane2) {
    const int row_bytes = (w + 7) / 8;
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const int bit = 0x80 >> (c % 8);
        const int at = r * row_bytes + c / 8;
        const int v = (plane1 != nullptr && (plane1[at] & bit) ? 1 : 0) +
                      (plane2 != nullptr && (plane2[at] & bit) ? 2 : 0);
        if (x + c < width && y + r < height) level[static_cast<std::size_t>(y + r) * width + x + c] = v;
      }
  }
};

// The LCD look in four grey levels.
bool SaveGrey(const GreyCanvas& canvas, const std::string& path) {
  const int scale = 4, border = 8;
  // Indexed by grey level, from 0 (lightest) to 3 (darkest).
  const std::uint32_t colours[] = {0xB1BC9F, 0x7F8A6F, 0x4A5240, 0x1F261C};
  devtools::RgbImage image(canvas.width * scale + 2 * border, canvas.height * scale + 2 * border, 0xB7C2A6);
  for (int yy = 0; yy < canvas.height; ++yy)
    for (int xx = 0; xx < canvas.width; ++xx)
      image.FillRect(border + xx * scale, border + yy * scale, scale - 1, scale - 1,
                     colours[canvas.level[static_cast<std::size_t>(yy) * canvas.width + xx]]);
  if (devtools::WritePng(image, path)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

// Three slots of 64 x 32 per row for the mode menu, then a final row at y = 130 for the symbols
// and QR pictures. Passing one array as both planes makes those pictures two-level, 0 or 3.
int Pictures(const std::string& path) {
  // The mode menu's two screens one above the other, then the symbols and QR pictures.
  GreyCanvas canvas(192, 4 * 32 + 40);
  for (int i = 0; i < fw::kModeMenuRows; ++i) {
    const int x = 64 * (i % 3), y = 32 * (i / 3);
    canvas.Blit(x, y + 2, 64, 16, fw::ModeIconsPlane1[i].data(), fw::ModeIconsPlane2[i].data());
    canvas.Blit(x, y + 18, 64, 13, fw::ModeNamesLanguage0[i].data(), fw::ModeNamesLanguage0[i].data());
  }
  const int y = 4 * 32 + 2;
  canvas.Blit(4, y, 24, 24, fw::BusySymbolPlane1.data(), fw::BusySymbolPlane2.data());
  canvas.Blit(40, y, 22, 21, fw::ErrorSymbolPlane1.data(), fw::ErrorSymbolPlane2.data());
  canvas.Blit(80, y, 30, 34, fw::QrIdentityPicture.data(), fw::QrIdentityPicture.data());
  canvas.Blit(120, y, 27, 7, fw::QrBackHint.data(), fw::QrBackHint.data());
  return SaveGrey(canvas, path) ? 0 : 1;
}

// Returns 2 for bad hex, and 1 when the display refuses the line or the PNG cannot be written.
int Natural(const std::string& path, bool result, const std::string& hex) {
  std::vector<std::uint8_t> line;
  if (!devtools::ParseTokenHex(hex, line)) {
    std::fprintf(stderr, "not a token string in hexadecimal: \"%s\"\n", hex.c_str());
    return 2;
  }
  GreyCanvas canvas(kLcdWidth, kLcdHeight);
  // The canvas keeps its 192 x 64 size, and the returned levels are read row by row at that width.
  canvas.level = devtools::NaturalScreenLevels(line, result);
  if (canvas.level.empty()) {
    std::fprintf(stderr, "the natural display refuses \"%s\"\n", hex.c_str());
    return 1;
  }
  return SaveGrey(canvas, path) ? 0 : 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: dorvelle_text_render sheet FONT OUT.png\n"
               "       dorvelle_text_render text FONT OUT.png LINE...\n"
               "       dorvelle_text_render screen OUT.png [-i N] LINE1 LINE2 LINE3 LINE4\n"
               "       dorvelle_text_render pictures OUT.png\n"
               "       dorvelle_text_render natural OUT.png [-r] HEX\n");
  return 2;
}

bool IsFont(int font) {
  return font == 8 || font == 10 || font == 13 || font == 14;
}

}  // namespace

// Dispatch depends on the argument count and the leading words. A font must be 8, 10, 13 or 14 as
// parsed by atoi. Any other combination prints usage and exits with 2.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "sheet" && IsFont(std::atoi(args[1].c_str())))
    return Sheet(std::atoi(args[1].c_str()), args[2]);
  if (args.size() >= 4 && args[0] == "text" && IsFont(std::atoi(args[1].c_str())))
    return Text(std::atoi(args[1].c_str()), args[2], {args.begin() + 3, args.end()});
  if (args.size() == 2 && args[0] == "pictures") return Pictures(args[1]);
  if (args.size() == 3 && args[0] == "natural") return Natural(args[1], false, args[2]);
  if (args.size() == 4 && args[0] == "natural" && args[2] == "-r") return Natural(args[1], true, args[3]);
  if (args.size() >= 2 && args[0] == "screen") {
    int inverted = 0;
    std::size_t first = 2;
    // "-i N" is recognised only directly after OUT.png. The screen lines then start after N, and
    // fewer than four lines are allowed.
    if (args.size() >= 4 && args[2] == "-i") {
      inverted = std::atoi(args[3].c_str());
      first = 4;
    }
    return Screen(args[1], inverted, {args.begin() + static_cast<std::ptrdiff_t>(first), args.end()});
  }
  return Usage();
}
