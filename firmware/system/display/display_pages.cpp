/*
 * Gives host pointers to the two display pages and the page chosen by IsWriteVRAM. It clears and
 * scrolls the first page and copies a page to the LCD. Drawing code writes into DrawingPage.
 * VramToLcd then copies a page, applies the battery indicator to the LCD and clears bCalculating.
 */
#include "firmware/system/display/display_pages.h"

#include <algorithm>
#include <cstring>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/lcd_planes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

void ClearPage(PagePlanes page) {
  std::memset(page.plane1, 0, kPlaneBytes);
  std::memset(page.plane2, 0, kPlaneBytes);
}

}  // namespace

PagePlanes FirstPage() {
  return {emu::VRAM.Data(), emu::VRAMUPPER.Data()};
}

PagePlanes SecondPage() {
  return {emu::VRAM2.Data(), emu::VRAM2UPPER.Data()};
}

bool DrawingIntoFirstPage() {
  return IsWriteVRAM != 0;
}

PagePlanes DrawingPage() {
  return DrawingIntoFirstPage() ? FirstPage() : SecondPage();
}

void ClearVram(uint8_t kind) {
  switch (kind) {
    case ClearFirstPage:
      ClearPage(FirstPage());
      return;
    case ClearLcd:
      ClearLcdPlanes();
      return;
    case ClearBothPagesAndLcd:
      ClearPage(FirstPage());
      ClearPage(SecondPage());
      ClearLcdPlanes();
      return;
    case ClearSecondPage:
      ClearPage(SecondPage());
      return;
    default:
      return;
  }
}

void ClearVram2() {
  ClearPage(SecondPage());
}

void ClearVramPage() {
  ClearPage(FirstPage());
}

void ClearVramFromRow(int row) {
  if (row < 0 || row >= kPageRows) return;
  const PagePlanes page = FirstPage();
  // For example, row 60 clears 4 x 24 = 96 bytes of each plane.
  const int bytes = (kPageRows - row) * kPageRowBytes;
  std::memset(page.plane1 + row * kPageRowBytes, 0, bytes);
  std::memset(page.plane2 + row * kPageRowBytes, 0, bytes);
}

void ScrollVramUp(int rows) {
  if (rows <= 0) return;
  // The line editor scrolls by a font height kept in RAM; more than the 63 drawing rows
  // simply empties them, and row 0 is never touched.
  const int n = std::min(rows, kPageRows - 1);
  const PagePlanes page = FirstPage();
  // For example, scrolling by 10 moves rows 11-63 to rows 1-53 and clears rows 54-63.
  const int kept_rows = kPageRows - 1 - n;
  for (uint8_t* plane : {page.plane1, page.plane2}) {
    // The source and destination overlap, so memmove is needed.
    std::memmove(plane + kPageRowBytes, plane + (1 + n) * kPageRowBytes, kept_rows * kPageRowBytes);
    std::memset(plane + (1 + kept_rows) * kPageRowBytes, 0, n * kPageRowBytes);
  }
}

void VramToLcd(uint8_t page) {
  // The flag is cleared even when a pending return to HOME skips the copy.
  bCalculating = 0;
  // A pending return to HOME skips every screen on the way.
  if (ErrorToHOME != 0) return;
  const PagePlanes planes = page == 0 ? FirstPage() : SecondPage();
  CopyPlanesToLcd(planes.plane1, planes.plane2);
  // The battery indicator is applied after the copy, so the page's row 0 does not replace it.
  ApplyBatteryIndicatorToLcd();
}

}  // namespace fw
