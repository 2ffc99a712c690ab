// Numbers as text: one BcdNumber written in the calculator's character code under the
// display setup (Norm, Fix, Sci, sexagesimal), or as input tokens; the bottom line that
// shows one number; and the small helpers the result view steps through its forms with.
//
// Every writer takes the whole text buffer and stops at its capacity, keeping the text
// terminated; the mantissa and exponent writers append to the text already there.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/number/bcd_number.h"
#include "firmware/system/text/token_codes.h"

namespace fw {

// A number taken apart for writing: d1.d2d3... x 10^exponent. The callers complete it with
// the place of the point, the digits to write and how trailing zeros end.
struct DigitRecord {
  std::array<uint8_t, BcdDigits> digits;  // d1..d23, one per byte, leading digit first
  uint8_t sign;                           // 1 for a negative number
  int16_t exponent;
  int16_t point;  // the point follows digit `point`; below 0 puts zeros before d1
  uint8_t count;  // digits to write; above 23 writes nothing
  uint8_t zero_mode;
  uint16_t spare;
};
static_assert(sizeof(DigitRecord) == 32);
static_assert(offsetof(DigitRecord, sign) == 23 && offsetof(DigitRecord, exponent) == 24);
static_assert(offsetof(DigitRecord, point) == 26 && offsetof(DigitRecord, count) == 28);
static_assert(offsetof(DigitRecord, zero_mode) == 29);

// DigitRecord::zero_mode.
inline constexpr uint8_t ZeroModeKeep = 0;
inline constexpr uint8_t ZeroModeDrop = 1;
inline constexpr uint8_t ZeroModeKeepMark = 2;  // and an integer ends with the decimal mark
inline constexpr uint8_t ZeroModeDropMark = 3;

// The characters the writers use.
inline constexpr char NegativeSignChar = 0x60;
inline constexpr char DigitGroupMark = 0x01;

// Length of a zero-terminated text; 0 for none.
std::size_t StrLenOrZero(const char* text);
// Copies `source` with its terminator as far as `destination` holds it; a missing source
// empties the destination. Null for an empty destination, else its start.
char* CopyText(std::span<char> destination, const char* source);

// 0 (record untouched) for a number with a flag nibble; otherwise clears the record and,
// for a nonzero number, fills digits, sign and exponent; 1.
uint8_t UnpackNumber(const BcdNumber& number, DigitRecord& record);

// Writes `number` as text; answers the conversion code shown (0 for the plain decimal).
// Kinds 2 and 5 keep the engineering path away.
uint8_t FormatNumberText(const BcdNumber& number, std::span<char> text, uint8_t kind);
// The three decimal forms, on a number without flags.
void FormatNormText(const BcdNumber& number, std::span<char> text, bool grouping);
void FormatFixText(const BcdNumber& number, std::span<char> text, bool grouping);
void FormatSciText(const BcdNumber& number, std::span<char> text, bool grouping);

// Append the mantissa of `record` and its exponent; both answer the text's new length.
std::size_t FormatMantissaText(const DigitRecord& record, std::span<char> text, bool grouping);
std::size_t FormatExponentText(const DigitRecord& record, std::span<char> text);

// Writes `number` as input tokens in the form it is shown in (the display setup's digits);
// their length, 0 for a special value.
std::size_t FormatNumberForInput(const BcdNumber& number, std::span<char> tokens);
// Writes `number` as the input tokens that give it back unchanged when the line is
// confirmed, whatever the display setup: every digit it holds, an exact fraction as a
// fraction, the degree mark kept. Their length; 0, nothing written, for a special value
// and a root form.
std::size_t FormatStoredNumberForInput(const BcdNumber& number, std::span<char> tokens);
// The input line emptied and filled with `number` as FormatStoredNumberForInput writes it,
// for editing a stored value; the tokens' length.
std::size_t LoadNumberIntoInputLine(const BcdNumber& number);

// Formats `number` and draws it right-aligned on the bottom band of the page.
void DrawNumberLine(const BcdNumber& number);

// The result view back at its first form, unscrolled.
void ResetResultView();

bool UsesSexagesimalForm(const BcdNumber& number);
// Degrees, minutes and seconds; 1, or 10 (nothing written) for a value too large.
uint8_t FormatSexagesimalText(const BcdNumber& number, std::span<char> text, bool grouping);

// ---- The result view's helpers ---------------------------------------------------------

// The first number of the record as two signed 16-bit halves (quotient and remainder by
// 65536), in place of the record's two numbers.
inline constexpr std::size_t ResultRecordBytes = 2 * BcdBytes;
void CombineResultParts(std::span<uint8_t, ResultRecordBytes> record, uint8_t mode);
// Scrolls the page when the expression row and `height` pass the screen; the excess.
int ResultRowOverflow(int height);
// Appends the mark of a special outcome (StateInputSub 0x11-0x15) for part 0 or 1.
void ResultSuffixMark(uint8_t part, std::span<char> text);
bool IsEquationLastPage();
bool IsEquationNearEnd();
// The equation application's label of the found values' page.
void DrawEquationResultText();
// "1" becomes `glyph`, a signed "1" keeps its sign; anything else gets `glyph` appended.
void ReplaceUnitCoefficient(std::span<char> text, uint8_t glyph);
// 1 for the rectangular (or only) view of a result, 0 for the polar one.
uint8_t ResultViewKind();

}  // namespace fw
