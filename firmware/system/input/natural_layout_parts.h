// What the template handlers share: their records, their parts measured in the measure
// passes and placed in the others, and the grey level of their strokes.
#pragma once

#include <cstdint>

#include "firmware/system/input/natural_layout.h"

namespace fw {

// Level 3, or with the highlight flag 3 inside the range and 2 outside it.
uint8_t LayoutLevel(int at, HighlightRange highlight, uint8_t flags);

// The measure passes lay the part at `start` out (in the small font when asked); every
// pass then reads its measured record, searched after the template's record. False when
// the part failed or no record holds it.
bool MeasurePart(const TokenLine& line, int record, int start, bool small_font, HighlightRange highlight,
                 uint8_t flags, LayoutRecord& part);
// The passes after the measure lay the measured part out at (x, y); the measure passes
// have nothing more to do.
bool PlacePart(const TokenLine& line, const LayoutRecord& part, bool small_font, int x, int y,
               HighlightRange highlight, uint8_t flags);

// The start of the next part after a part that ended at `end`: after 0x1C, or after a 0x1B
// that a 0x1A follows; -1 when no part follows.
int NextPartStart(const TokenLine& line, int end);

// The measure passes store the element's box and end into its record.
void FinishLayoutRecord(int record, const LayoutBox& box, int end);

// A bracket group: a class-10 function's name without its bracket (or nothing for "("),
// then the contents up to the matching ")" between brackets sized to them.
int LayoutBracketGroup(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                       uint8_t flags, bool named);

// The range of the innermost part or bracket group that holds the cursor, found by the
// last measure pass; false when no element of the line starts at the cursor.
bool CursorPartRange(HighlightRange& range);

// The element tracked in the locate pass (ElementPoint) and the point found for it.
void TrackElement(int at);
LayoutPoint TrackedElementPoint();

}  // namespace fw
