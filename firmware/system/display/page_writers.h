// The byte writers that every drawing primitive but PlotPixel ends in. Each combines source
// bits with both planes of the drawing page by bWriteType, inside a mask:
//   0 replace, 1 OR, 2 AND (page bits survive only where the source is 1),
//   4 replace with the inverted source, 3 and every other value XOR.
// Pixels outside the mask never change.
//
// Writes are placed by row and byte column. A byte past the right edge of its row is
// dropped rather than carried into the next row (or past the last row into the memory
// that follows the page), and so is every write into row 0 of the first page: only
// DrawStatusIndicators changes the indicator row there.
#pragma once

#include <cstdint>

namespace fw {

// The plane-1 and plane-2 source bits of a grey level: 1 plane 1, 2 plane 2, 3 both;
// 0 and any other value neither.
struct GreySources {
  bool plane1;
  bool plane2;
};
GreySources GreyLevelPlanes(uint8_t level);

// One byte of both planes under the write type; the planes take the source where the grey
// level (GradationType) has them, zero elsewhere.
void WriteGreyByte(int row, int column, uint8_t source, uint8_t mask);
// A 16-bit big-endian word: its high byte at `column`, its low byte at `column` + 1.
void WriteGreyWord(int row, int column, uint16_t source, uint16_t mask);
// One byte with a source byte of its own for each plane.
void WriteBitmapByte(int row, int column, uint8_t plane1_source, uint8_t plane2_source, uint8_t mask);

// Mask of the pixels from column `first` to `last` (pixel columns, inclusive) that fall
// into byte `column` of a row.
uint8_t SpanMask(int column, int first, int last);

}  // namespace fw
