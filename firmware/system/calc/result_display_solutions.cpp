// The factor form of a whole-number result: its prime factors parted by the multiplication
// sign, each exponent of 2 or more as an index, and the last factor in brackets when trial
// division left it unsplit (not proven prime).
//
// With natural input the text is tokens (the index as the power template's part), otherwise
// characters (the index as two-byte characters 0xFB and a digit code each).

#include <algorithm>

#include "firmware/statcalc/factor_list_work.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_form_routines.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

constexpr uint8_t kLastFactorUnsplit = 1;
constexpr uint8_t kFirstIndex = 2;
constexpr uint8_t kCharOpenBracket = 0x28;
constexpr uint8_t kCharCloseBracket = 0x29;

void PutIndexDigit(TextWriter& out, uint8_t digit, bool natural) {
  const auto code = static_cast<uint8_t>('0' + digit);
  if (natural) {
    out.Put(code);
  } else {
    out.PutPair(TokenLeadFB, code);
  }
}

// The exponent's digits, the tens digit only when not 0.
void PutIndex(std::span<char> text, uint8_t exponent, bool natural) {
  TextWriter out(text);
  if (natural) {
    out.Put(TokenPower);
    out.Put(PartOpen);
  }
  if (exponent / 10 != 0) PutIndexDigit(out, static_cast<uint8_t>(exponent / 10 % 10), natural);
  PutIndexDigit(out, exponent % 10, natural);
  if (natural) out.Put(PartClose);
}

}  // namespace

uint8_t BuildSolutionText(std::span<char> text, std::span<const uint8_t, ResultRecordBytes> value) {
  if (!text.empty()) text[0] = 0;
  const uint8_t status = emu::CallWithResultValue(ResultFormRoutines.solution_items, value.data());
  const uint8_t count = std::min<uint8_t>(ANS, FactorSlots);
  const bool natural = IsMathInput();
  for (uint8_t i = 0; i < count; ++i) {
    if (i != 0) TextWriter(text).Put(natural ? TokenMultiply : kCharTimes);
    const bool bracketed = status == kLastFactorUnsplit && i + 1 == count;
    if (bracketed) TextWriter(text).Put(natural ? TokenOpenBracket : kCharOpenBracket);
    BcdNumber factor{};
    std::copy_n(OBCD.Data() + i * BcdBytes, BcdBytes, factor.begin());
    AppendNumberText(text, factor);
    if (bracketed) TextWriter(text).Put(natural ? TokenCloseBracket : kCharCloseBracket);
    if (TIMES[i] >= kFirstIndex) PutIndex(text, TIMES[i], natural);
  }
  return ExactSolutionList;
}

}  // namespace fw
