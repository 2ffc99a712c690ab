// The small helpers the result view steps through its forms and pages with.

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

constexpr BcdNumber kHalfWordRange = BcdLiteral("65536");
constexpr BcdNumber kWordRange = BcdLiteral("4294967296");
constexpr BcdNumber kLargestSignedHalf = BcdLiteral("32767");
constexpr uint8_t kModeTwoParts = 2;
constexpr int kScreenBottom = 63;
constexpr int kDefaultRowHeight = 14;

// Special outcomes and their marks: plain glyphs, and the glyphs with FcdShift (a second
// byte of 0 means a one-byte glyph).
struct SuffixMarks {
  uint8_t outcome;
  std::array<std::array<uint8_t, 2>, 2> plain;
  std::array<std::array<uint8_t, 2>, 2> shifted;
};
constexpr std::array<SuffixMarks, 2> kSuffixMarks{{
    {InputSubRectangular, {{{0x10, 0}, {0x11, 0}}}, {{{0x47, 0}, {0x48, 0}}}},
    {InputSubPolar, {{{0x72, 0}, {0xC4, 0}}}, {{{0xFD, 0x13}, {0xFB, 0x42}}}},
}};

// Folds a value above 32767 into the signed 16-bit range by subtracting 65536. For example, 40000
// becomes -25536. Values at or below 32767 pass unchanged.
void ReduceToSignedHalf(BcdNumber& value) {
  if (emu::CallBcdCompare(value.data(), kLargestSignedHalf.data()) == BcdGreater)
    emu::CallBcdSubAlt(value.data(), kHalfWordRange.data());
}

bool IsNegativeSign(char c) {
  return c == NegativeSignChar || static_cast<uint8_t>(c) == TokenNegativeSign;
}

// Stored solutions after the one shown.
int SolutionsAfterShown() {
  // The difference is cast to uint8_t, so it wraps modulo 256. If DispNo is one past the current
  // entry, the result is 255, not -1.
  return static_cast<uint8_t>(CurrentEntryIndex() - DispNo);
}

}  // namespace

// Splits the record's first number into a quotient and remainder by 65536, each folded to signed.
// Mode 2 first adds 2^32. For example, 70000 gives quotient 1 in the first slot and remainder 4464
// in the second.
void CombineResultParts(std::span<uint8_t, ResultRecordBytes> record, uint8_t mode) {
  BcdNumber x{};
  std::copy_n(record.begin(), BcdBytes, x.begin());
  if (mode == kModeTwoParts) emu::CallBcdAddAlt(x.data(), kWordRange.data());
  BcdNumber divisor = kHalfWordRange;
  emu::CallBcdDivMod(x.data(), divisor.data());  // x: the remainder, divisor: the quotient
  ReduceToSignedHalf(divisor);
  ReduceToSignedHalf(x);
  std::copy(divisor.begin(), divisor.end(), record.begin());
  std::copy(x.begin(), x.end(), record.begin() + BcdBytes);
}

// The row's height is ExpYsize, or 14 when ExpYsize is zero, plus `height`. Anything below row 63
// is scrolled away. For example, 50 + 20 = 70 scrolls by 7 and returns 7. ExpYsize is cleared on
// every call, even when nothing scrolls.
int ResultRowOverflow(int height) {
  const int row = (ExpYsize == 0 ? kDefaultRowHeight : ExpYsize) + height;
  ExpYsize = 0;
  if (row <= kScreenBottom) return 0;
  const int excess = row - kScreenBottom;
  ScrollVramUp(excess);
  return excess;
}

// Appends to the text already in `text`. Nothing is written when StateInputSub has no table entry
// or `part` is above 1.
void ResultSuffixMark(uint8_t part, std::span<char> text) {
  const auto marks = std::find_if(kSuffixMarks.begin(), kSuffixMarks.end(),
                                  [](const SuffixMarks& m) { return m.outcome == StateInputSub; });
  if (marks == kSuffixMarks.end() || part > 1) return;
  const std::array<uint8_t, 2>& mark = FcdShift != 0 ? marks->shifted[part] : marks->plain[part];
  TextWriter out(text);
  if (mark[1] != 0) {
    out.PutPair(mark[0], mark[1]);
  } else {
    out.Put(mark[0]);
  }
}

bool IsEquationLastPage() {
  return MODE_Main == ModeEquation && MODE_sub == 4 && SolutionsAfterShown() < 2;
}

bool IsEquationNearEnd() {
  return MODE_Main == ModeEquation && MODE_sub == 5 && CurrentEntryIndex() > 4 && SolutionsAfterShown() < 4;
}

// A bare "1" or "-1" has its 1 replaced, so "-1" becomes "-" plus the glyph. Any other text gets
// the glyph appended, so "2" becomes "2" plus the glyph.
void ReplaceUnitCoefficient(std::span<char> text, uint8_t glyph) {
  const std::size_t length = StrLenOrZero(text.empty() ? nullptr : text.data());
  const std::size_t at = length >= 1 && IsNegativeSign(text[0]) ? 1 : 0;
  if (length == at + 1 && text[at] == '1') {
    text[at] = static_cast<char>(glyph);
    return;
  }
  TextWriter(text).Put(glyph);
}

// Returns 0 for the polar view (ShowsPolarView needs 0) and 1 otherwise. Outcomes and non-complex
// modes always get 1. Otherwise ComplexDispState 1 or 2 overrides the setup's choice.
uint8_t ResultViewKind() {
  if ((StateInputSub & InputSubOutcomeBit) != 0) return 1;
  const bool equation_complex = MODE_Main == ModeEquation && StateDisp == DispCalculation && MODE_sub >= 4 &&
                                MODE_sub <= 7 && IsSetupEqnComplexResult != 0 && !IsEquationLastPage() &&
                                !IsEquationNearEnd();
  if (!equation_complex && MODE_Main != ModeComplex) return 1;
  if (ComplexDispState == 1) return 1;
  if (ComplexDispState == 2) return 0;
  return IsSetupComplexDisp;
}

}  // namespace fw
