#include "firmware/number/bcd_whole_tests.h"

#include "firmware/number/bcd_digit_shifts.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

unsigned TrailingZeros(const Mantissa& m) {
  unsigned zeros = 0;
  while (zeros < 24 && m[zeros] == 0) ++zeros;
  return zeros;
}

void IsWholeUpTo(int largest_exponent) {
  ReturnSlot frame;
  const uint8_t lead = SlotW0.Lead();
  if (lead == 0) return AnswerByte(0);
  if (lead >= BcdFlaggedLead) return AnswerByte(1);
  const int e = SlotW0.Exponent();
  const bool whole = e >= 0 && e <= largest_exponent &&
                     TrailingZeros(SlotW0.ReadMantissa()) >= static_cast<unsigned>(22 - e);
  AnswerByte(whole ? 0 : 1);
}

}  // namespace

void BcdIsIntegerW0() {
  IsWholeUpTo(22);
}

void BcdIsSmallIntegerW0() {
  IsWholeUpTo(9);
}

void BcdAreIntegersW0W1() {
  ReturnSlot frame;
  if (SlotW0.Lead() >= BcdFlaggedLead || SlotW1.Lead() >= BcdFlaggedLead) return AnswerByte(2);
  BcdIsIntegerW0();
  uint8_t answer = Regs.R[0];
  BcdSwapW0W1();
  BcdIsIntegerW0();
  answer = static_cast<uint8_t>(answer | Regs.R[0]);
  BcdSwapW0W1();
  AnswerByte(answer);
}

void BcdTrailingZerosW0() {
  ReturnSlot frame;
  AnswerByte(static_cast<uint8_t>(TrailingZeros(SlotW0.ReadMantissa())));
}

// The exponent byte, taken as a digit count, brings the units digit up into the lead
// position. Only counts 0..19 can reach it; everything else shifts W3 out to zero.
void BcdIsOddW3() {
  ReturnSlot frame;
  const uint8_t exponent_byte = SlotW3.Bytes()[0];
  unsigned count = exponent_byte >= 0x10 && exponent_byte <= 0x19 ? exponent_byte - 6u : exponent_byte;
  // A negative exponent's byte (down to 0x01 for -99) would read as a small count and
  // test some digit of a number below one; such a number is even (units digit 0).
  if (SlotW3.Exponent() < 0) count = 26;
  BcdShiftCount = static_cast<uint8_t>(count);
  BcdShiftLeftW3();
  AnswerByte(SlotW3.Lead() & 1);
}

}  // namespace fw
