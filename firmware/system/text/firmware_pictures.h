// Pictures the firmware draws: the busy and error symbols, the mode menu's icons and
// names, and the two pictures of the QR screen. Each is stored row by row, (width + 7) / 8
// bytes a row, leftmost pixel in the most significant bit; two-plane pictures keep their
// planes in separate arrays of the same shape (plane 1 light, plane 2 dark, both black).
// The art is in text_data/pictures.txt.
#pragma once

#include <array>
#include <cstdint>

namespace fw {

// 24 x 24, drawn at x 84-107 of rows 21-44 while a long calculation runs.
extern const std::array<std::uint8_t, 72> BusySymbolPlane1;
extern const std::array<std::uint8_t, 72> BusySymbolPlane2;

// 22 x 21, drawn at (85, 22) on the error screens of errors 2-15 and 48.
extern const std::array<std::uint8_t, 63> ErrorSymbolPlane1;
extern const std::array<std::uint8_t, 63> ErrorSymbolPlane2;

// The mode menu, in the mode table's order (calculation, statistics, distribution,
// spreadsheet, graph, table, equation, complex, vector, ratio, math box): icons of
// 64 x 16 in two planes, names of 64 x 13 in one plane (language 0).
inline constexpr int kModeMenuRows = 11;
extern const std::array<std::array<std::uint8_t, 128>, kModeMenuRows> ModeIconsPlane1;
extern const std::array<std::array<std::uint8_t, 128>, kModeMenuRows> ModeIconsPlane2;
extern const std::array<std::array<std::uint8_t, 104>, kModeMenuRows> ModeNamesLanguage0;

// The QR screen: 30 x 34 beside the identification text, 27 x 7 at the bottom left.
extern const std::array<std::uint8_t, 136> QrIdentityPicture;
extern const std::array<std::uint8_t, 28> QrBackHint;

}  // namespace fw
