// The result display: what other pieces call of it.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/system/calc/number_format.h"

#include "firmware/system/input/natural_layout.h"

namespace fw {

// Layout handler of the recurring-decimal template 0x2F.
int LayoutRecurringMark(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                        uint8_t flags);

// Draws the result record (real and imaginary part) on the result row and reports its
// text to the host; answers the kind of text shown (a FormatExactResult kind, or 0x0A
// for a decimal text).
uint8_t ShowResult(std::span<const uint8_t, ResultRecordBytes> result);

}  // namespace fw
