// The two display pages of the firmware and their copy to the LCD.
//
// A page is two bit planes of 64 rows of 24 bytes; pixel (x, y) is bit 7 - x % 8 of byte
// 24 y + x / 8, and its grey level is the plane-1 bit plus twice the plane-2 bit. Row 0
// holds the status indicators. IsWriteVRAM chooses the page every primitive draws into:
// non-zero the first page (VRAM, VRAMUPPER), 0 the second (VRAM2, VRAM2UPPER).
#pragma once

#include <cstdint>

namespace fw {

inline constexpr int kPageRows = 64;
inline constexpr int kPageRowBytes = 24;
inline constexpr int kPageWidth = 8 * kPageRowBytes;  // 192 pixels
inline constexpr int kPlaneBytes = kPageRows * kPageRowBytes;

// The two planes of a page, as host bytes.
struct PagePlanes {
  uint8_t* plane1;
  uint8_t* plane2;
};

PagePlanes FirstPage();
PagePlanes SecondPage();
// The page chosen by IsWriteVRAM.
PagePlanes DrawingPage();
bool DrawingIntoFirstPage();

// ClearVram kinds.
inline constexpr uint8_t ClearFirstPage = 1;
inline constexpr uint8_t ClearLcd = 2;  // LcdArea and the mailbox plane
inline constexpr uint8_t ClearBothPagesAndLcd = 3;
inline constexpr uint8_t ClearSecondPage = 4;

// Clears by kind; other kinds clear nothing.
void ClearVram(uint8_t kind);
void ClearVram2();
void ClearVramPage();
// Rows `row` to 63 of both planes of the first page.
void ClearVramFromRow(int row);
// Moves rows n + 1 to 63 of the first page up by n rows and clears the n rows at the
// bottom; row 0, the indicators, stays.
void ScrollVramUp(int rows);

// Copies a page (0 the first, any other value the second) to the LCD: plane 1 into
// LcdArea, plane 2 into the mailbox plane. Clears bCalculating; copies nothing while
// ErrorToHOME is pending.
void VramToLcd(uint8_t page);

}  // namespace fw
