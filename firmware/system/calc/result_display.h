// The result display: what other pieces call of it.
#pragma once

#include <cstdint>

#include "firmware/system/input/natural_layout.h"

namespace fw {

// Layout handler of the recurring-decimal template 0x2F.
int LayoutRecurringMark(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                        uint8_t flags);

// Shows the result record (two 14-byte numbers) below the line.
void ShowResult(const uint8_t* record);

}  // namespace fw
