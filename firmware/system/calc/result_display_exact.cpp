// The exact texts of a result: fractions, improper or mixed, multiples of pi and root
// forms, as template tokens for the natural display or as characters for the linear line.

#include <algorithm>
#include <array>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format_text.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/calc/result_form_routines.h"
#include "firmware/system/calc/result_pieces.h"
#include "firmware/system/input/token_classes.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/charset.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

constexpr uint8_t kKindImproper = 11;
constexpr uint8_t kKindMixed = 12;
constexpr uint8_t kKindRootForms = 13;
constexpr uint8_t kKindSolutions = 15;
// Below this request kind a small decimal is not searched for an exact form.
constexpr uint8_t kKindSearched = 11;
constexpr int16_t kLargestUnsearchedExponent = 9;
constexpr uint8_t kNoForm = 0;
constexpr uint8_t kOutOfRange = 0xFF;

// Template openers: the fraction, and the mixed fraction with its whole-number part.
constexpr std::array<uint8_t, 3> kFractionOpener = {TokenFraction, TemplateOpen, PartOpen};
constexpr std::array<uint8_t, 4> kMixedOpener = {TokenMixedFraction, MixedFractionMark, TemplateOpen,
                                                 PartOpen};
constexpr uint8_t kPiChar = 0x80;

// Whole part, numerator and denominator.
using FractionParts = std::array<BcdNumber, 3>;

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

bool IsZero(const BcdNumber& number) {
  return emu::CallBcdSignOf(number.data()) == BcdSignZero;
}

bool IsOne(const BcdNumber& number) {
  BcdNumber one{};
  emu::CallBcdFromByte(1, one.data());
  return emu::CallBcdCompare(number.data(), one.data()) == BcdEqual;
}

void PutEndMark(std::span<char> text, bool token_form) {
  TextWriter out(text);
  if (token_form) {
    out.Put(TokenExactEndMark);
  } else {
    out.PutPair(EndMarkLead, EndMarkSecond);
  }
}

// The request kinds that write a fraction as whole part and proper fraction: the mixed
// kind, and the kinds of the standard form when the setup asks for mixed fractions.
bool WritesMixed(uint8_t kind) {
  return kind == kKindMixed || ((kind == 0 || kind == kKindRootForms) && IsSetupFRACabc != 0);
}

void PutSign(std::span<char> text, bool negative, uint8_t sign, bool token_form) {
  if (negative) {
    AppendNegativeSign(text, token_form);
  } else if (sign != 0) {
    AppendPlusSign(text, token_form);
  }
}

// A value of whole part, numerator and denominator (any of them signed) as a fraction.
uint8_t WriteFraction(std::span<char> text, FractionParts parts, uint8_t sign, bool token_form,
                      uint8_t kind) {
  auto& [whole, numerator, denominator] = parts;
  const bool negative = IsNegative(whole) || IsNegative(numerator) || IsNegative(denominator);
  for (BcdNumber& part : parts) emu::CallBcdAbs(part.data());
  PutSign(text, negative, sign, token_form);

  const bool mixed = WritesMixed(kind);
  if (!mixed || IsZero(whole)) {
    emu::CallBcdMul(whole.data(), denominator.data());
    emu::CallBcdAddAlt(numerator.data(), whole.data());
  }
  // A whole number is written as one number: a denominator of 1 shows nothing.
  if (IsOne(denominator)) {
    AppendNumberText(text, mixed && !IsZero(whole) ? whole : numerator);
    return mixed ? ExactMixedFraction : ExactFraction;
  }
  if (mixed && !IsZero(whole)) {
    if (token_form) PutBytes(text, kMixedOpener);
    AppendNumberText(text, whole);
    AppendFractionMark(text, token_form);
  } else if (token_form) {
    PutBytes(text, kFractionOpener);
  }
  AppendNumberText(text, numerator);
  AppendDenominator(text, denominator, token_form);
  return mixed ? ExactMixedFraction : ExactFraction;
}

// One term c sqrt(q): the coefficient left out when it is 1 and a root is shown, the root
// left out when q is 1.
void PutRootTerm(std::span<char> text, BcdNumber coefficient, const BcdNumber& radicand, bool token_form) {
  emu::CallBcdAbs(coefficient.data());
  const bool root = !IsOne(radicand);
  if (!root || !IsOne(coefficient)) AppendNumberText(text, coefficient);
  if (root) AppendSquareRoot(text, radicand, token_form);
}

// The root form's group (p, q, r, s, d): (p sqrt q + r sqrt s) / d, a zero second term
// left out. Over a denominator the terms are the fraction's upper part, bracketed in a
// line of characters when there are two.
uint8_t WriteRootForm(std::span<char> text, const BcdNumber& value, uint8_t sign, bool token_form) {
  std::array<uint8_t, emu::NumberGroupBytes> group{};
  std::copy(value.begin(), value.end(), group.begin());
  if (emu::CallNumberGroupRoutine(ResultFormRoutines.prepare_root_form, group.data()) != 0)
    return ExactDecimalOnly;
  const BcdNumber p = NumberAt(group, 0), q = NumberAt(group, 1), r = NumberAt(group, 2),
                  s = NumberAt(group, 3), d = NumberAt(group, 4);
  const bool second = !IsZero(r);
  const bool over = !IsOne(d);
  const bool bracketed = over && second && !token_form;

  // The first term's sign goes before the whole value unless two terms share a denominator.
  const bool sign_inside = over && second;
  PutSign(text, !sign_inside && IsNegative(p), sign, token_form);
  if (over && token_form) PutBytes(text, kFractionOpener);
  if (bracketed) AppendOpenBracket(text, token_form);
  if (sign_inside && IsNegative(p)) AppendNegativeSign(text, token_form);
  PutRootTerm(text, p, q, token_form);
  if (second) {
    PutSign(text, IsNegative(r), 1, token_form);
    PutRootTerm(text, r, s, token_form);
  }
  if (bracketed) AppendCloseBracket(text, token_form);
  if (over) AppendDenominator(text, d, token_form);
  return ExactRootForm;
}

enum class Recognised { None, Fraction, PiMultiple };

// The exact form of a plain decimal: a fraction the examiner finds, or for the kinds that
// allow root forms and for large values a multiple of pi the converter finds.
Recognised RecogniseDecimal(const BcdNumber& value, uint8_t kind, FractionParts& parts) {
  const auto exponent = static_cast<int16_t>(emu::CallBcdExponentOf(value.data()));
  const bool large = exponent > kLargestUnsearchedExponent;
  if (!large && kind < kKindSearched) return Recognised::None;

  std::array<uint8_t, emu::NumberGroupBytes> group{};
  std::copy(value.begin(), value.end(), group.begin());
  const uint8_t examined = emu::CallNumberGroupRoutine(ResultFormRoutines.examine_number_form, group.data());
  if (examined != kNoForm && examined != kOutOfRange) {
    parts = {NumberAt(group, 0), NumberAt(group, 1), NumberAt(group, 2)};
    return Recognised::Fraction;
  }
  if (!large && kind < kKindRootForms) return Recognised::None;

  group.fill(0);
  std::copy(value.begin(), value.end(), group.begin());
  if (emu::CallNumberGroupRoutine(ResultFormRoutines.convert_number_form, group.data()) == kNoForm)
    return Recognised::None;
  // The converter leaves denominator, numerator and whole multiple, in that order.
  parts = {NumberAt(group, 2), NumberAt(group, 1), NumberAt(group, 0)};
  return Recognised::PiMultiple;
}

}  // namespace

uint8_t OtherFractionForm(uint8_t shown) {
  return WritesMixed(shown) ? kKindImproper : kKindMixed;
}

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
                          uint8_t sign, bool token_form, uint8_t option, uint8_t kind) {
  if (!text.empty()) text[0] = 0;
  const BcdNumber number = NumberAt(value, 0);
  if (number[0] >= BcdSpecialLead) return ExactNothing;
  if (kind == kKindSolutions) {
    BuildSolutionText(text, value);
    return ExactSolutionList;
  }

  uint8_t answer = ExactDecimalOnly;
  switch (BcdFlagNibble(number[0])) {
    case BcdFractionForm: {
      std::array<uint8_t, FractionPartsBytes> record{};
      std::copy(number.begin(), number.end(), record.begin());
      SplitFractionParts(record);
      answer = WriteFraction(text, {NumberAt(record, 0), NumberAt(record, 1), NumberAt(record, 2)}, sign,
                             token_form, kind);
      break;
    }
    case CompactRootForm:
      // Without root forms the value goes on as its decimal, which the caller writes.
      if ((!token_form && option == 0) || kind != kKindRootForms) return ExactDecimalOnly;
      answer = WriteRootForm(text, number, sign, token_form);
      break;
    case 0: {
      FractionParts parts{};
      const Recognised form = RecogniseDecimal(number, kind, parts);
      if (form == Recognised::None) return ExactDecimalOnly;
      // A whole number is its own decimal: no exact form (and no end mark) for it.
      if (form == Recognised::Fraction && IsOne(parts[2])) return ExactDecimalOnly;
      const std::size_t start = StrLenOrZero(text.empty() ? nullptr : text.data());
      answer = WriteFraction(text, parts, sign, token_form, kind);
      if (form == Recognised::PiMultiple) {
        // π itself, not "1π": a coefficient of 1 gives way to the symbol.
        ReplaceUnitCoefficient(text.subspan(start), token_form ? TokenPi : kPiChar);
        answer = ExactRootForm;
      }
      break;
    }
    default:
      return ExactDecimalOnly;
  }
  if (answer == ExactDecimalOnly) {
    text[0] = 0;
    return answer;
  }
  if (IsAddToInputCode == 0) PutEndMark(text, token_form);
  return answer;
}

}  // namespace fw
