/*
 * Wraps each converted number routine in a native call. CallWith puts each operand's emulated
 * address in ER0 and then ER2, passing a number in RAM in place and pushing a copy of any other.
 * It then runs the routine, pops in/out copies back into the caller's buffers and drops input
 * copies. Small helpers fix the common shapes, and the entries read the answer from R0, the Z flag
 * or ER0. The text, base-N and group bridges keep the same push, call and pop order with sizes of
 * their own.
 */
#include "runtime/bcd_bridges.h"

#include <algorithm>
#include <array>

#include "firmware/eval/operand_compare.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_pair_entries.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/number/bcd_token_operators.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace emu {

namespace {

constexpr unsigned kNumberBytes = fw::BcdBytes;
// A two-part value is two numbers back to back.
constexpr unsigned kPairBytes = 2 * fw::BcdBytes;

// An operand: its bytes, and where a copy made for the call goes back to (null for an
// input, which is dropped).
struct Operand {
  const uint8_t* buffer;  // null: not given
  // Where the popped copy goes; null drops the copy by raising SP instead.
  uint8_t* copy_back = nullptr;
  unsigned bytes = kNumberBytes;
};

Operand InOut(uint8_t* buffer, unsigned bytes = kNumberBytes) {
  // Source and destination are the same buffer, so the routine's changes to a stack copy come back
  // to the caller.
  return {buffer, buffer, bytes};
}
Operand Input(const uint8_t* buffer, unsigned bytes = kNumberBytes) {
  return {buffer, nullptr, bytes};
}

// The one pattern of every bridge: operands into ER0 (and ER2), the call, then each copy
// copied back or dropped, the second (pushed last) first.
void CallWith(Routine routine, Operand first, Operand second = Input(nullptr)) {
  unsigned first_pushed = 0;
  // With no first operand the second goes into ER0 instead of ER2.
  unsigned register_for_second = 0;
  if (first.buffer != nullptr) {
    first_pushed = EmuPassBuffer(0, first.buffer, first.bytes);
    register_for_second = 2;
  }
  unsigned second_pushed = 0;
  if (second.buffer != nullptr)
    second_pushed = EmuPassBuffer(register_for_second, second.buffer, second.bytes);
  routine();
  // The second was pushed last, so it lies on top and is popped before the first; a count of zero
  // means it was passed in place or not given, and nothing is removed.
  if (second_pushed != 0 && second.copy_back != nullptr) {
    EmuPop(second.copy_back, second.bytes);
  } else {
    // An input copy is dropped by raising SP by the count EmuPassBuffer reported: 14 for a 14-byte
    // number, one more for an odd size.
    Regs.SP = static_cast<uint16_t>(Regs.SP + second_pushed);
  }
  if (first_pushed == 0) return;
  if (first.copy_back != nullptr) {
    EmuPop(first.copy_back, first.bytes);
  } else {
    Regs.SP = static_cast<uint16_t>(Regs.SP + first_pushed);
  }
}

uint8_t TwoNumbers(Routine entry, uint8_t* first, const uint8_t* second) {
  CallWith(entry, InOut(first), Input(second));
  return Regs.R[0];
}

uint8_t OneNumber(Routine entry, uint8_t* number) {
  CallWith(entry, InOut(number));
  return Regs.R[0];
}

uint8_t WithByte(Routine entry, uint8_t byte, uint8_t* number) {
  // CallWith sets only ER0 for a lone operand, so the byte stored in R2 here reaches the routine.
  Regs.R[2] = byte;
  return OneNumber(entry, number);
}

uint8_t Question(Routine entry, const uint8_t* number) {
  // The number is an input: a stack copy of it is dropped, never copied over the caller's buffer.
  CallWith(entry, Input(number));
  return Regs.R[0];
}

}  // namespace

uint8_t CallBcdAdd(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdAdd, first, second);
}
uint8_t CallBcdAddAlt(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdAddAlt, first, second);
}
uint8_t CallBcdSubAlt(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdSubAlt, first, second);
}
uint8_t CallBcdSub(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdSub, first, second);
}
uint8_t CallBcdMul(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdMul, first, second);
}
uint8_t CallBcdDiv(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdDiv, first, second);
}
uint8_t CallBcdPairOpF(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdPairOpF, first, second);
}
uint8_t CallBcdAddExact(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdAddExact, first, second);
}
uint8_t CallBcdSubExact(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdSubExact, first, second);
}
uint8_t CallBcdMulExact(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdMulExact, first, second);
}
uint8_t CallBcdExactDivCheck(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdExactDivCheck, first, second);
}
uint8_t CallBcdWholePairFraction(uint8_t* first, const uint8_t* second) {
  return TwoNumbers(fw::BcdWholePairFraction, first, second);
}
uint8_t CallBcdDivMod(uint8_t* dividend, uint8_t* divisor) {
  // Both are in/out: the divisor's copy is popped first, then the dividend's.
  CallWith(fw::BcdDivMod, InOut(dividend), InOut(divisor));
  return Regs.R[0];
}
uint8_t CallBcdPolarPartB(uint8_t* x, uint8_t* y) {
  CallWith(fw::BcdPolarPartB, InOut(x), InOut(y));
  return Regs.R[0];
}
uint8_t CallBcdRandomInt(uint8_t* lower, const uint8_t* upper) {
  return TwoNumbers(fw::BcdRandomInt, lower, upper);
}

void CallBcdCopy(uint8_t* destination, const uint8_t* source) {
  CallWith(fw::BcdCopy, InOut(destination), Input(source));
}
void CallBcdCopyPair(uint8_t* destination, const uint8_t* source) {
  CallWith(fw::BcdCopyPair, InOut(destination, kPairBytes), Input(source, kPairBytes));
}

uint8_t CallBcdPairMagnitude(uint8_t* pair) {
  CallWith(fw::BcdPairMagnitude, InOut(pair, kPairBytes));
  return Regs.R[0];
}

uint8_t CallBcdAbs(uint8_t* number) {
  return OneNumber(fw::BcdAbs, number);
}
uint8_t CallBcdNegate(uint8_t* number) {
  return OneNumber(fw::BcdNegate, number);
}
uint8_t CallBcdAdjustKeepFlag(uint8_t* number) {
  return OneNumber(fw::BcdAdjustKeepFlag, number);
}
uint8_t CallBcdFracPart(uint8_t* number) {
  return OneNumber(fw::BcdFracPart, number);
}
uint8_t CallBcdIntPart(uint8_t* number) {
  return OneNumber(fw::BcdIntPart, number);
}
uint8_t CallBcdIntegerOpA(uint8_t* number) {
  return OneNumber(fw::BcdIntegerOpA, number);
}
uint8_t CallBcdFloor(uint8_t* number) {
  return OneNumber(fw::BcdFloor, number);
}
uint8_t CallBcdPartConvert0(uint8_t* number) {
  return OneNumber(fw::BcdPartConvert0, number);
}
uint8_t CallBcdPartConvert1(uint8_t* number) {
  return OneNumber(fw::BcdPartConvert1, number);
}
uint8_t CallBcdPartConvert2(uint8_t* number) {
  return OneNumber(fw::BcdPartConvert2, number);
}
uint8_t CallBcdToFraction(uint8_t* number) {
  return OneNumber(fw::BcdToFraction, number);
}
void CallBcdPrepareOperand(uint8_t* number) {
  OneNumber(fw::BcdPrepareOperand, number);
}
uint8_t CallBcdClearFlagNormalize(uint8_t* number) {
  OneNumber(fw::BcdClearFlagNormalize, number);
  // The answer is the Z flag the routine leaves, not R0.
  return Regs.Flag(FlagZ) ? 1 : 0;
}
uint8_t CallBcdRoundDigits(uint8_t digits_plus_one, uint8_t* number) {
  return WithByte(fw::BcdRoundDigits, digits_plus_one, number);
}
uint8_t CallBcdSetSmallInt(uint8_t digit, uint8_t* number) {
  return WithByte(fw::BcdSetSmallInt, digit, number);
}
uint8_t CallBcdSetKind(uint8_t kind, uint8_t* number) {
  return WithByte(fw::BcdSetKind, kind, number);
}
void CallBcdFromByte(uint8_t value, uint8_t* number) {
  WithByte(fw::BcdFromByte, value, number);
}

uint8_t CallBcdKind(const uint8_t* number) {
  return Question(fw::BcdKind, number);
}
uint8_t CallBcdFlags(const uint8_t* number) {
  return Question(fw::BcdFlags, number);
}
uint8_t CallBcdSignOf(const uint8_t* number) {
  return Question(fw::BcdSignOf, number);
}
uint8_t CallBcdToByte(const uint8_t* number) {
  return Question(fw::BcdToByte, number);
}
uint16_t CallBcdExponentOf(const uint8_t* number) {
  CallWith(fw::BcdExponentOf, Input(number));
  // The exponent is a 16-bit answer, read from the whole of ER0.
  return Regs.ER(0);
}
uint8_t CallBcdIsWholeInRange(const uint8_t* number) {
  return Question(fw::BcdIsWholeInRange, number);
}
uint8_t CallBcdCompare(const uint8_t* first, const uint8_t* second) {
  CallWith(fw::BcdCompare, Input(first), Input(second));
  return Regs.R[0];
}
uint8_t CallCompareOperandCopies(const uint8_t* first, const uint8_t* second) {
  CallWith(fw::CompareOperandCopies, Input(first), Input(second));
  return Regs.R[0];
}

uint8_t CallCalcWithText(Routine routine, std::span<uint8_t>& text, uint8_t* result) {
  // A text outside RAM goes through a full-size copy, so that a caller's short remainder
  // of a buffer is never read or written past its end.
  const std::size_t reach = std::min<std::size_t>(text.size(), CalcTextBytes);
  // The copy is zero-filled, so a short remainder reads as text followed by zeros: with 50 bytes
  // left, reach is 50 and bytes 50 to 199 stay 0.
  std::array<uint8_t, CalcTextBytes> copy{};
  std::copy_n(text.begin(), reach, copy.begin());
  // An empty span counts as outside RAM, so its data pointer is never handed to the routine.
  const bool in_ram = !text.empty() && EmuAddressOf(text.data()) != 0;
  // Text in RAM is passed in place and EmuPassBuffer returns 0, so copied stays false and nothing
  // is popped for it.
  const bool copied = EmuPassBuffer(0, in_ram ? text.data() : copy.data(), CalcTextBytes) != 0;
  // The text's emulated address, in place or on the stack, against which the advanced word is
  // measured.
  const uint16_t start = Regs.ER(0);

  // Pushes two bytes from R[0] and points ER0 at them; this is the word the routine advances as it
  // reads, popped below as reached.
  const bool word_pushed = EmuPush(&Regs.R[0], 2) != 0;
  Regs.SetER(0, Regs.SP);
  // Cleared before the push, so a refused push still leaves the caller a zeroed record.
  std::fill_n(result, CalcResultBytes, 0);
  const bool result_pushed = EmuPush(result, CalcResultBytes) != 0;
  Regs.SetER(2, Regs.SP);

  routine();
  const uint8_t status = Regs.R[0];

  // Only what was pushed is popped, so a full stack cannot unbalance SP.
  if (result_pushed) EmuPop(result, CalcResultBytes);
  // Starts at zero, so a word that could not be pushed gives reached 0 and the text is not
  // advanced.
  uint8_t word[2] = {};
  if (word_pushed) EmuPop(word, 2);
  const uint16_t reached = static_cast<uint16_t>(word[0] | word[1] << 8);

  if (copied) {
    std::array<uint8_t, CalcTextBytes> back{};
    EmuPop(back.data(), CalcTextBytes);  // refused near the top: the text comes back empty
    // Copies back up to and including the first zero within reach: a terminator at index 4 with
    // reach 50 restores five bytes; with no zero there, all reach bytes go back.
    const auto end = std::find(back.begin(), back.begin() + reach, 0);
    std::copy(back.begin(), end == back.begin() + reach ? end : end + 1, text.begin());
  }
  // reached minus start is the count of bytes read: start 0x9000 and reached 0x9006 move text on
  // by 6, clamped to its size.
  if (reached > start) text = text.subspan(std::min<std::size_t>(reached - start, text.size()));
  return status;
}

uint8_t CallBcdDropFlag(uint8_t* number) {
  return OneNumber(fw::BcdDropFlag, number);
}

void CallFormatBaseNDigits(Routine routine, const uint8_t* number, uint8_t* text, uint8_t grouping) {
  // The text is an output only: a copy made for the call starts empty.
  std::array<uint8_t, BaseNTextBytes> written{};
  // Text in RAM is written in place; any other gets the zeroed local copy pushed instead, so the
  // caller's old contents never reach the routine.
  const bool in_ram = EmuAddressOf(text) != 0;
  const unsigned text_pushed = EmuPassBuffer(2, in_ram ? text : written.data(), BaseNTextBytes);
  const uint16_t text_address = Regs.ER(2);
  // The text went on the stack first and lies deepest; the number and then the flag word go above
  // it.
  const unsigned number_pushed = EmuPassBuffer(0, number, kNumberBytes);
  const uint8_t flag[2] = {grouping, 0};
  const unsigned flag_pushed = EmuPush(flag, 2);
  Regs.SetER(2, text_address);
  routine();
  // Drops the flag word and the number copy together, leaving the text copy on top for the pop.
  Regs.SP = static_cast<uint16_t>(Regs.SP + flag_pushed + number_pushed);
  if (text_pushed != 0) {
    EmuPop(written.data(), BaseNTextBytes);
    // All 40 bytes are copied back; the last one is set to zero below whatever the routine wrote.
    std::copy(written.begin(), written.end(), text);
  } else if (!in_ram) {
    text[0] = 0;  // no room on the stack: nothing was written
  }
  text[BaseNTextBytes - 1] = 0;
}

uint8_t CallNumberGroupRoutine(Routine routine, uint8_t* group) {
  // The five numbers travel as one 70-byte in/out operand.
  CallWith(routine, InOut(group, NumberGroupBytes));
  return Regs.R[0];
}

uint8_t CallWithResultValue(Routine routine, const uint8_t* value) {
  CallWith(routine, Input(value, kPairBytes));
  return Regs.R[0];
}

}  // namespace emu
