/*
 * Draws one QR Code symbol into a display page from a record that holds codewords, version, level,
 * page and offsets. Each drawing step places its own module grid through PlaceGrid and silently
 * does nothing if that fails. BuildQrSymbol checks its inputs, then calls DrawOnce for the chosen
 * mask or, in automatic mode, for each of the 8 masks in turn, scoring each with ScoreQrPenalty.
 * The steps must run in this order: function patterns, then codewords into the unreserved modules,
 * then the mask over those same modules, and format information last so that it stays unmasked.
 */
#include "firmware/qr/qr_symbol.h"

#include "firmware/qr/qr_function_patterns.h"
#include "firmware/qr/qr_module_grid.h"
#include "firmware/qr/qr_penalty.h"
#include "firmware/qr/qr_versions.h"

namespace fw {
namespace {

// Column 6 holds the vertical timing pattern, so codeword placement never uses it as the right
// column of a pair.
constexpr int kTimingColumn = 6;
// The generator for the 10 BCH check bits, used in QrFormatWord's polynomial division.
constexpr uint16_t kFormatGenerator = 0x537;
// Applied to the whole 15-bit word after the check bits are appended.
constexpr uint16_t kFormatXor = 0x5412;
// Level indicators of the format information for L, M, Q, H.
constexpr uint8_t kLevelIndicator[4] = {0b01, 0b00, 0b11, 0b10};

// The grid of the record's version at its place; false where the symbol cannot be drawn.
bool PlaceGrid(const QrSymbolRecord& record, QrModuleGrid& grid) {
  // Null for an unsupported version. Version 3 is placed with doubled modules.
  const QrSymbolVersion* image = QrFunctionPatternImage(record.version);
  return image != nullptr &&
         grid.Place(record.page, image->module_count, record.version == 3, record.x_offset, record.y_offset);
}

// Clears the page first, so every candidate mask in BuildQrSymbol starts from a blank page rather
// than from the previous drawing. Format information is not drawn here.
void DrawOnce(const QrSymbolRecord& record, uint8_t mask) {
  ClearVram(QrClearKindOfPage(record.page));
  DrawQrFunctionPatterns(record);
  PlaceQrCodewords(record);
  ApplyQrMask(record, mask);
}

}  // namespace

// i is the row and j the column. Any mask above 7 matches no module, so ApplyQrMask then inverts
// nothing.
bool QrMaskCondition(uint8_t mask, int i, int j) {
  switch (mask) {
    case 0:
      return (i + j) % 2 == 0;
    case 1:
      return i % 2 == 0;
    case 2:
      return j % 3 == 0;
    case 3:
      return (i + j) % 3 == 0;
    case 4:
      return (i / 2 + j / 3) % 2 == 0;
    case 5:
      // True only when i * j is a multiple of 6. For example, i = 2 and j = 3 give 6, so 0 + 0 = 0
      // and the module is inverted.
      return (i * j) % 2 + (i * j) % 3 == 0;
    case 6:
      return ((i * j) % 2 + (i * j) % 3) % 2 == 0;
    case 7:
      return ((i + j) % 2 + (i * j) % 3) % 2 == 0;
    default:
      return false;
  }
}

// Example: level M (1) has indicator 0b00, so mask 5 gives data 0b00101. Then 5 << 10 = 0x1400,
// and bit 12 is cleared with 0x537 << 2 = 0x14DC, leaving remainder 0x0DC. The word is 0x14DC ^
// 0x5412 = 0x40CE. `level & 3` keeps the table index in range.
uint16_t QrFormatWord(uint8_t level, uint8_t mask) {
  const uint16_t data = static_cast<uint16_t>(kLevelIndicator[level & 3] << 3 | (mask & 7));
  uint16_t remainder = static_cast<uint16_t>(data << 10);
  // Polynomial long division over GF(2): each set bit from 14 down to 10 is cancelled by the
  // shifted generator, so the remainder fits in 10 bits.
  for (int bit = 14; bit >= 10; --bit)
    if (remainder & (1 << bit)) remainder ^= static_cast<uint16_t>(kFormatGenerator << (bit - 10));
  return static_cast<uint16_t>((data << 10 | remainder) ^ kFormatXor);
}

// Sets only the dark modules of the pattern image and leaves light ones as the page already has
// them. DrawOnce clears the page beforehand.
void DrawQrFunctionPatterns(const QrSymbolRecord& record) {
  QrModuleGrid grid;
  if (!PlaceGrid(record, grid)) return;
  const QrSymbolVersion* image = QrFunctionPatternImage(record.version);
  for (int r = 0; r < image->module_count; ++r)
    for (int c = 0; c < image->module_count; ++c)
      if (image->Bit(r, c)) grid.Set(r, c, true);
}

void PlaceQrCodewords(const QrSymbolRecord& record) {
  QrModuleGrid grid;
  // A record without codewords draws nothing, and the reservation lookups below run only after
  // PlaceGrid has accepted the version.
  if (record.codewords == nullptr || !PlaceGrid(record, grid)) return;
  const QrSymbolVersion* map = QrReservationMap(record.version);
  const int n = map->module_count;
  // Capacity in bits. Modules reached after this many bits stay light.
  const int bits = 8 * FindQrVersion(record.version)->total_codewords;
  const QrCodewordBuffer& codewords = *record.codewords;
  int index = 0;
  bool upward = true;
  // Walks two-column strips from the right edge. When the strip would start at column 6 it is
  // shifted to 5, giving the pairs (5,4), (3,2) and (1,0). For example, n = 29 gives right = 28,
  // 26, …, 8, then 5, 3, 1.
  for (int right = n - 1; right >= 1; right -= 2) {
    if (right == kTimingColumn) right = kTimingColumn - 1;
    for (int step = 0; step < n; ++step) {
      // The first strip runs upward from the bottom row.
      const int row = upward ? n - 1 - step : step;
      // Within a row, the right module of the pair is filled before the left one.
      for (int column = right; column >= right - 1; --column) {
        // Reserved modules are skipped without using a bit, so index counts only data modules.
        if (map->Bit(row, column)) continue;
        // The remainder bits after the last codeword stay light.
        const bool dark = index < bits && (codewords[index / 8] & (0x80 >> (index % 8))) != 0;
        grid.Set(row, column, dark);
        ++index;
      }
    }
    // Each strip reverses the direction of the one before it.
    upward = !upward;
  }
}

void ApplyQrMask(const QrSymbolRecord& record, uint8_t mask) {
  QrModuleGrid grid;
  if (!PlaceGrid(record, grid)) return;
  // Only modules left free by the reservation map are inverted, so function patterns and format
  // areas keep their drawn values.
  const QrSymbolVersion* map = QrReservationMap(record.version);
  for (int i = 0; i < map->module_count; ++i)
    for (int j = 0; j < map->module_count; ++j)
      if (!map->Bit(i, j) && QrMaskCondition(mask, i, j)) grid.Invert(i, j);
}

// Bit i of the word is written, with i = 0 the least significant bit. The two copies follow the
// standard format-information positions.
void WriteQrFormatInfo(const QrSymbolRecord& record, uint8_t mask) {
  QrModuleGrid grid;
  if (!PlaceGrid(record, grid)) return;
  const int n = grid.ModuleCount();
  const uint16_t word = QrFormatWord(record.level, mask);
  for (int i = 0; i < 15; ++i) {
    const bool dark = (word >> i) & 1;
    // Around the top-left finder: up column 8 (the timing row skipped), then left along row 8.
    if (i < 6)
      grid.Set(i, 8, dark);
    else if (i < 8)
      grid.Set(i + 1, 8, dark);
    else if (i == 8)
      grid.Set(8, 7, dark);
    else
      grid.Set(8, 14 - i, dark);
    // The copy: right to left along row 8 at the top right, then down column 8 at the bottom left.
    if (i < 8)
      grid.Set(8, n - 1 - i, dark);
    else
      grid.Set(n - 15 + i, 8, dark);
  }
  // The single fixed dark module beside the bottom-left copy, set dark for every symbol.
  grid.Set(n - 8, 8, true);
}

bool BuildQrSymbol(const QrSymbolRecord& record, uint8_t mask) {
  QrModuleGrid grid;
  // Everything is checked before any drawing, so a refused record leaves the page untouched. Masks
  // 8–254 are refused.
  if (record.codewords == nullptr || (mask > 7 && mask != kQrAutomaticMask) || !PlaceGrid(record, grid))
    return false;
  uint8_t chosen = mask;
  if (mask == kQrAutomaticMask) {
    // best is first set by candidate 0 through the `candidate == 0` test.
    int best = 0;
    for (uint8_t candidate = 0; candidate < 8; ++candidate) {
      // Each candidate is a full redraw without format information, and the penalty is scored on
      // that drawing as it lies on the page.
      DrawOnce(record, candidate);
      const int score = ScoreQrPenalty(grid.ModuleCount(), record.version == 3 ? kQrDoubledModules : 0,
                                       record.x_offset, record.y_offset, record.page);
      // The strict `<` keeps the lower mask on a tie.
      if (candidate == 0 || score < best) {
        best = score;
        chosen = candidate;
      }
    }
  }
  // Needed even after automatic selection, because the page then still holds the last candidate
  // (mask 7) rather than the chosen one.
  DrawOnce(record, chosen);
  WriteQrFormatInfo(record, chosen);
  return true;
}

}  // namespace fw
