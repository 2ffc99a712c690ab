// The natural display: a token string in template form laid out in two dimensions, drawn
// into the current page, scrolled around the cursor, and searched for the element nearest
// a point.
//
// Layout space: x is a pixel column of the whole line, whose first column is 191; y is a
// row, the line's base row being 126. The drawing subtracts LayoutScrollX and
// LayoutScrollY and draws only columns bDispLocateX-191 and rows 0-63.
#pragma once

#include <array>
#include <cstdint>

#include "firmware/system/input/natural_layout_state.h"
#include "firmware/system/input/token_line.h"

namespace fw {

inline constexpr int kLayoutFirstColumn = 191;
inline constexpr int kLayoutBaseRow = 126;
// Taller lines are refused: up to 126 rows above and below the base row fit in a byte.
inline constexpr int kLayoutMaxHeight = 126;
inline constexpr int kLayoutMaxDepth = 27;
// Bytes of emulated stack that must stay free above its floor while a line is laid out.
inline constexpr int kLayoutStackMargin = 200;

// What the handlers and LayoutSequence answer instead of the offset after the element.
inline constexpr int kLayoutFailed = -1;

// Positions drawn in grey level 3 when the highlight flag is given; the others in level 2.
struct HighlightRange {
  int from = 0;
  int to = 0;
  bool Holds(int at) const { return at >= from && at <= to; }
};
inline constexpr uint8_t LayoutFlagHighlight = 0x01;

// Lays out the tokens of `line` from `at` to the end of their part (the part's closer,
// separator or the terminator; also a matching ")" when the flag below is given) at
// (x, y); answers the offset of the token that ended the sequence, or kLayoutFailed.
// `box` receives the sequence's box.
inline constexpr uint8_t LayoutFlagEndAtCloseBracket = 0x02;
int LayoutSequence(const TokenLine& line, LayoutBox& box, int at, int x, int y, HighlightRange highlight,
                   uint8_t flags);

// A template handler: the template token at `at`, the element's left column x and base
// row y. Answers the offset after the template, or kLayoutFailed.
using LayoutHandler = int (*)(const TokenLine& line, int at, LayoutBox& box, int x, int y,
                              HighlightRange highlight, uint8_t flags);
// Indexed by TemplateTokenIndex; slot 1 (0x2F) belongs to the result display.
extern const std::array<LayoutHandler, 14> LayoutHandlerTable;

// Handler helpers for templates that keep records of their own (the result display's 0x2F).
// In the measure passes a new record for the element at `at`, laid out at column x (parts
// are measured from column 0 before their template places them); in the others the one
// the measure pass left. Answers the record's index, or -1 when the records ran out or
// none is found.
int TakeLayoutRecord(int at, int x);

// Before every element and at the end of each sequence: in the draw pass the cursor's
// place when the element starts at bCursolPos; in the locate pass the nearest candidate
// and the tracked element's point.
void TrackCursorInLayout(int at, int x, int y);

// Sets LayoutPass, the font (14, or SETUP_MultiLineFontSize for results and for the
// linear-output states) and clears the per-layout state.
void ResetLayoutState(uint8_t pass, bool result_font = false);
// Pass 0 while typing, else 2 when a part is active, else 0.
void ResetLayoutStateForInput();

// Kinds of LayoutExpression.
inline constexpr uint8_t LayoutKindInput = 1;
inline constexpr uint8_t LayoutKindResult = 2;
// Margin 255 leaves bDispLocateX as it is.
inline constexpr uint8_t LayoutKeepMargin = 255;

// Lays out and draws the input line; kind 1 is the line being edited.
void LayoutInputLine(uint8_t kind);
// The whole layout of the string at pExecuteDisp. Answers false when it cannot be laid out
// (kind 1 then has put back the saved copy of the line, or emptied it).
bool LayoutExpression(uint8_t kind, uint8_t margin);

// Whether the token at `at` changes the structure, so that an edit there needs a full
// layout: templates, structure bytes, brackets and functions, unit conversions.
bool NeedsFullLayout(const TokenLine& line, int at);

// The offset in from..to whose element lies nearest the layout-space point (x, y): the
// smaller row distance first, then the smaller column distance. `from` when nothing in the
// range is laid out or the line cannot be laid out.
int LocateNearest(const TokenLine& line, int from, int to, int x, int y);

// Layout-space left column and base row of the element at `at`.
struct LayoutPoint {
  bool found = false;
  int x = 0;
  int y = 0;
};
LayoutPoint ElementPoint(const TokenLine& line, int at);

// The measure pass alone, in the large or the result font: nothing is drawn.
struct LayoutMeasure {
  bool fits = false;  // at most 191 columns wide and 126 rows high
  int width = 0;
  int height = 0;
  int descent = 0;
};
LayoutMeasure MeasureLayoutText(const TokenLine& line, bool result_font);

// A result laid out in the result font with its bottom row on row 63, right-aligned at
// column 191 (a cell less, and the engineering mark, when IsENGFormat is set); a wider
// line starts at column 0 shifted left by 8 x `scroll` pixels, with scroll arrows. On
// failure the page is untouched and the caller shows the linear text.
enum class ResultLayout { Failed, Fits, Wider };
ResultLayout DrawResultLayout(const TokenLine& line, uint8_t scroll);

}  // namespace fw
