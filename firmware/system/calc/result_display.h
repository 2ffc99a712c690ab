// The result display: the result of a calculation shown below its input, in decimal or
// exact form, and the texts of those forms.
#pragma once

#include <cstdint>
#include <span>

#include "firmware/number/bcd_number.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/input/natural_layout.h"

namespace fw {

// Draws the result record (real and imaginary part) on the result row and reports its
// text to the host; answers the kind of text shown (a FormatExactResult kind, or 0x0A
// for a decimal text).
uint8_t ShowResult(std::span<const uint8_t, ResultRecordBytes> result);

// FormatExactResult's answers.
inline constexpr uint8_t ExactNothing = 0x00;  // special value: nothing built
inline constexpr uint8_t ExactDecimalOnly = 0x0A;
inline constexpr uint8_t ExactFraction = 0x0B;
inline constexpr uint8_t ExactMixedFraction = 0x0C;
inline constexpr uint8_t ExactRootForm = 0x0D;
inline constexpr uint8_t ExactSolutionList = 0x0F;

// The exact text of `value` (a two-part record) in token form or in display characters.
// `sign` set puts "+" before a value that is not negative; `kind` is the form asked for
// (12 the mixed fraction, 13 root forms allowed, 15 the solution list).
uint8_t FormatExactResult(std::span<char> text, std::span<const uint8_t, ResultRecordBytes> value, uint8_t sign,
                          bool token_form, uint8_t option, uint8_t kind);

// The form that shows a fraction the other way from the form `shown` (a conversion code,
// StateConve's low nibble): the improper fraction (11) when `shown` writes fractions mixed,
// else the mixed fraction (12). The format menu's "a b/c <> d/c" steps between the two.
uint8_t OtherFractionForm(uint8_t shown);

// A fraction's whole part, numerator and denominator, in that order, from the fraction in
// the record's first number; 1.
inline constexpr std::size_t FractionPartsBytes = 3 * BcdBytes;
uint8_t SplitFractionParts(std::span<uint8_t, FractionPartsBytes> record);

// The factor form of a whole-number result, from its prime factor list; ExactSolutionList.
uint8_t BuildSolutionText(std::span<char> text, std::span<const uint8_t, ResultRecordBytes> value);

// Layout handler of the recurring-decimal template 0x2F.
int LayoutRecurringMark(const TokenLine& line, int at, LayoutBox& box, int x, int y, HighlightRange highlight,
                        uint8_t flags);

}  // namespace fw
