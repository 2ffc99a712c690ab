// The exact texts of a result: fractions, improper or mixed, as template tokens for the
// natural display or as characters for the linear line.

#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/charset.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

constexpr uint8_t kKindMixed = 12;
constexpr uint8_t kKindRootForms = 13;
constexpr uint8_t kKindSolutions = 15;

// Template openers: the fraction, and the mixed fraction with its whole-number part.
constexpr std::array<uint8_t, 3> kFractionOpener = {TokenFraction, TemplateOpen, PartOpen};
constexpr std::array<uint8_t, 4> kMixedOpener = {TokenMixedFraction, MixedFractionMark, TemplateOpen,
                                                 PartOpen};
constexpr uint8_t kEndMarkToken = 0x97;

BcdNumber NumberAt(std::span<const uint8_t> bytes, std::size_t index) {
  BcdNumber number{};
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(index * BcdBytes), BcdBytes, number.begin());
  return number;
}

void PutBytes(std::span<char> text, std::span<const uint8_t> bytes) {
  TextWriter out(text);
  for (const uint8_t b : bytes) out.Put(b);
}

bool IsNegative(const BcdNumber& number) {
  return emu::CallBcdSignOf(number.data()) == BcdSignNegative;
}

void PutEndMark(std::span<char> text, bool token_form) {
  TextWriter out(text);
  if (token_form) {
    out.Put(kEndMarkToken);
  } else {
    out.PutPair(EndMarkLead, EndMarkSecond);
  }
}

uint8_t WriteFraction(std::span<char> text, const BcdNumber& value, uint8_t sign, bool token_form,
                      uint8_t kind) {
  std::array<uint8_t, FractionPartsBytes> parts{};
  std::copy(value.begin(), value.end(), parts.begin());
  SplitFractionParts(parts);
  BcdNumber whole = NumberAt(parts, 0);
  BcdNumber numerator = NumberAt(parts, 1);
  BcdNumber denominator = NumberAt(parts, 2);
  const bool negative = IsNegative(whole) || IsNegative(numerator);
  emu::CallBcdAbs(whole.data());
  emu::CallBcdAbs(numerator.data());
  emu::CallBcdAbs(denominator.data());

  if (negative) {
    AppendNegativeSign(text, token_form);
  } else if (sign != 0) {
    AppendPlusSign(text, token_form);
  }
  const bool mixed = kind == kKindMixed || ((kind == 0 || kind == kKindRootForms) && IsSetupFRACabc != 0);
  const bool whole_shown = mixed && emu::CallBcdSignOf(whole.data()) != BcdSignZero;
  if (whole_shown) {
    if (token_form) PutBytes(text, kMixedOpener);
    AppendNumberText(text, whole);
    AppendFractionMark(text, token_form);
  } else {
    if (!mixed) {
      emu::CallBcdMul(whole.data(), denominator.data());
      emu::CallBcdAddAlt(numerator.data(), whole.data());
    }
    if (token_form) PutBytes(text, kFractionOpener);
  }
  AppendNumberText(text, numerator);
  AppendDenominator(text, denominator, token_form);
  return mixed ? ExactMixedFraction : ExactFraction;
}

}  // namespace

uint8_t SplitFractionParts(std::span<uint8_t, FractionPartsBytes> record) {
  const BcdNumber fraction = NumberAt(record, 0);
  std::array<BcdNumber, 3> parts{fraction, fraction, fraction};
  emu::CallBcdPartConvert0(parts[0].data());
  emu::CallBcdPartConvert1(parts[1].data());
  emu::CallBcdPartConvert2(parts[2].data());
  for (std::size_t i = 0; i < parts.size(); ++i)
    std::copy(parts[i].begin(), parts[i].end(), record.begin() + static_cast<std::ptrdiff_t>(i * BcdBytes));
  return 1;
}

uint8_t FormatExactResult(std::span<char> text, std::span<const uint8_t, ResultRecordBytes> value,
                          uint8_t sign, bool token_form, uint8_t /*option*/, uint8_t kind) {
  if (!text.empty()) text[0] = 0;
  BcdNumber number = NumberAt(value, 0);
  if (number[0] >= BcdSpecialLead) return ExactNothing;
  if (kind == kKindSolutions) {
    BuildSolutionText(text, value);
    return ExactSolutionList;
  }

  const uint8_t flag = BcdFlagNibble(number[0]);
  uint8_t answer = ExactDecimalOnly;
  if (flag == BcdFractionForm) {
    answer = WriteFraction(text, number, sign, token_form, kind);
  } else {
    // Root forms and the recognition of exact forms in decimals need the evaluator's
    // workers, which this display reaches once they have bridges; until then such a value
    // goes on as a decimal, as it does whenever no exact form is found.
    return ExactDecimalOnly;
  }
  if (IsAddToInputCode == 0) PutEndMark(text, token_form);
  return answer;
}

}  // namespace fw
