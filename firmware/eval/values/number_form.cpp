/*
 * Recognises a computed decimal as an exact form. Examine checks the range, takes the magnitude
 * and either accepts a value already whole at 19 digits or has FindSimplestFraction find w + n/d
 * from continued-fraction expansions of the tolerance interval's ends. It reserves 448 bytes on
 * the emulated stack for the partial quotients. ConvertNumberForm instead divides by pi, scales by
 * PiFormCommonDenominator and reduces the whole result to w + r/d. Both work in the five-number
 * group at ER0, put the value's sign back at the end, and answer in R0.
 */
#include "firmware/eval/values/number_form.h"

#include <array>

#include "firmware/eval/eval_constants.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_whole_values.h"
#include "runtime/code_tables.h"

namespace fw {

namespace {

using emu::Regs;
using Wide = __int128;

constexpr unsigned kGroupNumbers = 5;
constexpr unsigned kGroupBytes = kGroupNumbers * BcdBytes;
constexpr unsigned kQuotientBytes = 32 * BcdBytes;
constexpr unsigned kMostQuotients = 29;
constexpr uint8_t kNotInRange = 0xFF;
constexpr uint8_t kPiFormFound = 0xFF;
// Largest exponent digit count of w, n and d together that still fits ten characters.
constexpr int kSizeLimit = 8;

uint16_t Element(uint16_t group, unsigned k) {
  return static_cast<uint16_t>(group + k * BcdBytes);
}

BcdNumber Load(uint16_t address) {
  BcdNumber n{};
  LoadGroup(address, n.data(), BcdBytes);
  return n;
}

void Store(uint16_t address, const BcdNumber& n) {
  StoreGroup(address, n.data(), BcdBytes);
}

uint8_t ByteOf(uint16_t number, unsigned k) {
  uint8_t b = 0;
  LoadByte(static_cast<uint16_t>(number + k), b);
  return b;
}

void SetByteOf(uint16_t number, unsigned k, uint8_t value) {
  StoreGroup(static_cast<uint16_t>(number + k), &value, 1);
}

uint8_t FromBcd(uint8_t b) {
  return static_cast<uint8_t>((b >> 4) * 10 + (b & 0x0F));
}

uint16_t ConstantAddress(const BcdNumber& constant) {
  return emu::DataObjectAddress(&constant);
}

// A plain non-negative number as a whole mantissa times 10^(exponent - 22).
struct Scaled {
  Wide mantissa = 0;
  int exponent = 0;
};

// Digit 0 is the low nibble of byte 0; bytes from 1 on hold two digits each, high nibble first.
// The exponent is the BCD word of the exponent bytes less 100, so high 0x01 and low 0x00 mean
// 10^0.
Scaled ScaledOf(const BcdNumber& n) {
  Scaled s;
  for (unsigned i = 0; i < BcdDigits; ++i) {
    const uint8_t byte = i == 0 ? static_cast<uint8_t>(n[0] & 0x0F) : n[(i + 1) / 2];
    const uint8_t digit = i == 0 ? byte : static_cast<uint8_t>(i % 2 == 1 ? byte >> 4 : byte & 0x0F);
    s.mantissa = s.mantissa * 10 + digit;
  }
  const unsigned word =
      (FromBcd(static_cast<uint8_t>(n[BcdExponentHigh] & 0x0F)) * 100u) + FromBcd(n[BcdExponentLow]);
  s.exponent = static_cast<int>(word) - 100;
  return s;
}

Wide PowerOfTen(int k) {
  Wide p = 1;
  for (int i = 0; i < k; ++i) p *= 10;
  return p;
}

int DigitCount(Wide value) {
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

// The partial quotients of 1 / f, f = numerator / denominator in (0, 1): Euclid's steps
// up to `most` quotients; `ends` when a remainder became zero.
struct Expansion {
  std::array<Wide, kMostQuotients + 1> q{};  // q[1] ...
  unsigned count = 0;
  bool ends = false;
};

// The dividend starts at scale, the unit, so the first quotient is the whole part of 1 / f.
Expansion Expand(Wide f, Wide scale, unsigned most) {
  Expansion e;
  Wide dividend = scale;
  Wide divisor = f;
  while (e.count < most) {
    const Wide quotient = dividend / divisor;
    const Wide remainder = dividend % divisor;
    e.q[++e.count] = quotient;
    if (remainder == 0) {
      e.ends = true;
      break;
    }
    dividend = divisor;
    divisor = remainder;
  }
  return e;
}

// The magnitude of the value in element 0: the sign byte kept to be put back.
uint8_t TakeMagnitude(uint16_t number) {
  // The sign lives in the exponent's high byte: values from BcdNegativeHigh up are negative and
  // lose that offset here.
  const uint8_t sign = ByteOf(number, BcdExponentHigh);
  if (sign >= BcdNegativeHigh)
    SetByteOf(number, BcdExponentHigh, static_cast<uint8_t>(sign - BcdNegativeHigh));
  return sign;
}

uint8_t Examine() {
  const uint16_t group = Regs.ER(0);
  const uint16_t value = Element(group, 0);
  const uint8_t sign = TakeMagnitude(value);
  // Every refusal restores the sign byte, so element 0 holds the original value again.
  auto refuse = [&](uint8_t answer) {
    SetByteOf(value, BcdExponentHigh, sign);
    return answer;
  };
  const uint8_t high = ByteOf(value, BcdExponentHigh);
  const uint8_t low = ByteOf(value, BcdExponentLow);
  // On the magnitude, a zero high byte means a negative exponent, and below 0x92 is under 10^-8.
  // Otherwise an exponent above 6 is 10^7 or more.
  if (high == 0 ? low < 0x92 : low > 0x06) return refuse(kNotInRange);

  // Element 4 takes the rounded copy, so a value that is not whole stays unrounded in element 0.
  const uint16_t work = Element(group, 4);
  On(BcdCopy, work, value);
  SavedRegisters er12(12, 2);
  Regs.SetER(12, work);
  IntegerAt19Digits();
  if (Regs.Flag(emu::FlagZ)) {
    // Whole: w := the rounded value, n := 0, d := BcdConstImage[1]; from 10^6 on, only this branch
    // is accepted.
    On(BcdCopy, value, work);
    Store(Element(group, 1), BcdNumber{});
    On(BcdCopy, Element(group, 2), ConstantAddress(BcdConstImage[1]));
  } else {
    if (high != 0 && low >= 0x06) return refuse(kNotInRange);
    emu::EmuPush(nullptr, kQuotientBytes);
    Regs.SetER(10, Regs.SP);
    Regs.SetER(12, group);
    FindSimplestFraction();
    const uint8_t found = Regs.R[0];
    emu::EmuPop(nullptr, kQuotientBytes);
    if (found == 0) return refuse(0);
  }
  if (sign >= BcdNegativeHigh) {
    On(BcdNegate, value);
    On(BcdNegate, Element(group, 1));
  }
  return 1;
}

}  // namespace

void IntegerAt19Digits() {
  ReturnSlot frame;
  SavedRegisters xr0(0, 4);
  const uint16_t number = Regs.ER(12);
  // Byte 10 holds digits 19 and 20 in ScaledOf's order, so its high nibble is the first digit past
  // the 19 kept. A value of 5 or more there fills bytes 10 and 11 with nines, else with zeros,
  // before BcdAdjustKeepFlag.
  const bool up = ByteOf(number, 10) >= 0x50;
  SetByteOf(number, 10, up ? 0x99 : 0x00);
  SetByteOf(number, 11, up ? 0x99 : 0x00);
  On(BcdAdjustKeepFlag, number);
  const bool whole = On(BcdIsWholeBelow1e23, number) == 0;
  Regs.SetFlag(emu::FlagZ, whole);
}

void FindSimplestFraction() {
  ReturnSlot frame;
  const uint16_t group = Regs.ER(12);
  const uint16_t quotients = Regs.ER(10);
  const Scaled x = ScaledOf(Load(Element(group, 0)));
  // In units of 10^(e - 22): the tolerance 4 x 10^(e - 17) and the whole part's scale.
  const Wide tolerance = 400000;
  const Wide scale = PowerOfTen(22 - x.exponent);
  auto answer = [](uint8_t r0) { Regs.R[0] = r0; };
  const Wide whole = x.mantissa / scale;
  // lower and upper are the fractional parts of x - tolerance and x + tolerance. A zero part, or
  // lower above upper, means the interval touches or crosses a whole number, and no fraction is
  // sought.
  const Wide lower = (x.mantissa - tolerance) % scale;
  const Wide upper = (x.mantissa + tolerance) % scale;
  if (lower == 0 || upper == 0 || lower > upper) return answer(0);

  // The two expansions share quotients up to depth j. The fraction keeps that prefix and, at j,
  // takes the smallest quotient between the two ends; each depth reverses which end is larger,
  // hence the odd and even cases. For x = 0.333...3, 1 / lower gives 3 and 1 / upper gives 2 at j
  // = 1, so q[1] := 3, giving 1/3.
  Expansion low = Expand(lower, scale, kMostQuotients);
  const Expansion high = Expand(upper, scale, kMostQuotients);
  unsigned j = 1;
  while (j <= low.count && j <= high.count && low.q[j] == high.q[j]) {
    if (j == low.count || (high.ends && j == high.count)) break;
    ++j;
  }
  unsigned count = j;
  if (j <= low.count && j <= high.count && low.q[j] != high.q[j]) {
    if (j % 2 == 1) {
      low.q[j] = high.q[j] + (high.ends && j == high.count ? 0 : 1);
    } else {
      low.q[j] = low.q[j] + (low.ends && j == low.count ? 0 : 1);
    }
  }
  if (count >= kMostQuotients) return answer(0);
  Store(quotients, BcdWholeNumber(whole));
  for (unsigned k = 1; k <= count; ++k)
    Store(static_cast<uint16_t>(quotients + k * BcdBytes), BcdWholeNumber(low.q[k]));

  // Folds the quotients from the deepest up, each step forming d·q[k] + n over the old d: q = (2,
  // 3) gives 3/7, that is 1/(2 + 1/3).
  Wide n = 1;
  Wide d = low.q[count];
  for (unsigned k = count - 1; k >= 1; --k) {
    const Wide next = d * low.q[k] + n;
    n = d;
    d = next;
  }
  // The size adds the whole part's digits plus one to the digits of n and d less one each: 12 +
  // 3/7 gives 3 + 0 + 0 = 3.
  const int size = (whole != 0 ? DigitCount(whole) + 1 : 0) + (DigitCount(n) - 1) + (DigitCount(d) - 1);
  if (DigitCount(n) > kSizeLimit || DigitCount(d) > kSizeLimit || size >= kSizeLimit) return answer(0);
  Store(Element(group, 0), BcdWholeNumber(whole));
  Store(Element(group, 1), BcdWholeNumber(n));
  Store(Element(group, 2), BcdWholeNumber(d));
  answer(1);
}

void ExamineNumberForm() {
  ReturnSlot frame;
  SavedRegisters r2_to_r15(2, 14);
  const uint8_t answer = Examine();
  AnswerByte(answer);
}

void ExamineNumberFormFlag() {
  ReturnSlot frame;
  ExamineNumberForm();
  // 0xFF, out of range, is answered as no fraction.
  AnswerByte(Regs.R[0] == kNotInRange ? 0 : Regs.R[0]);
}

void ConvertNumberForm() {
  ReturnSlot frame;
  SavedRegisters r2_to_r15(2, 14);
  const uint16_t group = Regs.ER(0);
  const uint16_t value = Element(group, 1);
  On(BcdCopy, value, Element(group, 0));
  const uint8_t lead = ByteOf(value, 0);
  // A special lead byte or a zero value has no pi form.
  if (lead >= BcdSpecialLead || On(BcdSignOf, value) == BcdSignZero) return AnswerByte(0);
  const uint8_t sign = TakeMagnitude(value);
  if (ByteOf(value, BcdExponentHigh) != 0 && ByteOf(value, BcdExponentLow) >= 0x06) return AnswerByte(0);

  const uint16_t pi = Element(group, 2);
  On(BcdLoadPi, pi);
  // Below pi x 10^-99 the quotient underflows to zero, which would pass for a whole
  // multiple: only a quotient that exists can be a form.
  if (On(BcdDiv, value, pi) != 0 || On(BcdSignOf, value) == BcdSignZero) return AnswerByte(0);
  // Scaling by PiFormCommonDenominator makes whole any multiple whose denominator divides it.
  On(BcdMul, value, ConstantAddress(PiFormCommonDenominator));
  Regs.SetER(12, value);
  IntegerAt19Digits();
  if (!Regs.Flag(emu::FlagZ)) return AnswerByte(0);

  const uint16_t denominator = Element(group, 2);
  const uint16_t divisor = Element(group, 3);
  On(BcdCopy, denominator, ConstantAddress(PiFormCommonDenominator));
  On(BcdCopy, divisor, ConstantAddress(PiFormCommonDenominator));
  // The common divisor reduces the multiple and the denominator together. For 1.5707963..., the
  // multiple 12600 and the divisor 12600 give 1 over 2, and 1 divided with remainder by 2 leaves
  // quotient 0 and remainder 1.
  On(BcdWholePairGcd, divisor, value);
  On(BcdDiv, value, divisor);
  On(BcdDiv, denominator, divisor);
  On(BcdCopy, Element(group, 0), denominator);
  On(BcdDivMod, value, denominator);
  if (sign >= BcdNegativeHigh) {
    // Parts with a nonzero exponent high byte get 0x06 there to carry the negative sign; parts
    // whose high byte is zero are left unchanged.
    for (const uint16_t part : {Element(group, 0), value}) {
      if (ByteOf(part, BcdExponentHigh) != 0) SetByteOf(part, BcdExponentHigh, 0x06);
    }
  }
  AnswerByte(kPiFormFound);
}

}  // namespace fw
