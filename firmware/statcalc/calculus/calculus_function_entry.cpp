/*
 * Shared plumbing for the integral, derivative and sum. A CalculusFrame reserves and zeroes a work
 * block on the emulated stack and releases it when destroyed. Helpers move and test numbers at
 * emulated addresses, and thin wrappers pass arguments to the scanner and service routines through
 * the emulated registers. RunCalculusEntry checks the scan mode, reserves the frame, lowers SP by
 * two bytes more for the body, and answers the body's status.
 */
#include "firmware/statcalc/calculus/calculus_function_entry.h"

#include <algorithm>
#include <string>

#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;

// What one argument scan and the routines it calls push below a frame: the scanner's own
// handler chain with a few nested brackets.
constexpr unsigned kRoomBelowFrame = 0x100;

// Mask for CheckOperandKind that refuses vectors, matrices and complex values.
constexpr uint8_t kRealOnly = RefuseVector | RefuseMatrix | RefuseComplex;

}  // namespace

// The stack grows down, so the frame starts at the lowered SP and needs 0x100 spare bytes below
// it. For example, with SP = floor + 0x180, a 0x90-byte frame needs 0x190 and is refused.
CalculusFrame::CalculusFrame(uint16_t bytes) : bytes_(bytes) {
  const unsigned sp = Regs.SP;
  fits_ = sp >= emu::StackFloor && sp - emu::StackFloor >= unsigned{bytes} + kRoomBelowFrame;
  if (!fits_) return;
  Regs.SP = static_cast<uint16_t>(Regs.SP - bytes);
  base_ = Regs.SP;
  std::fill_n(&emu::EmuRam[base_ - emu::RamStart], bytes, 0);
}

// Releases only what was reserved. SP must be back at the frame's base by this point, or it is
// restored off by the difference.
CalculusFrame::~CalculusFrame() {
  if (fits_) Regs.SP = static_cast<uint16_t>(Regs.SP + bytes_);
}

BcdNumber ReadNumber(uint16_t at) {
  BcdNumber number{};
  LoadGroup(at, number.data(), BcdBytes);
  return number;
}

void WriteNumber(uint16_t at, const BcdNumber& number) {
  StoreGroup(at, number.data(), BcdBytes);
}

void CopyNumberAt(uint16_t to, uint16_t from) {
  WriteNumber(to, ReadNumber(from));
}

// Lead stays 0 if the load fails.
uint8_t LeadByte(uint16_t at) {
  uint8_t lead = 0;
  LoadByte(at, lead);
  return lead;
}

bool IsPlainNumber(uint16_t at) {
  return LeadByte(at) < BcdFlaggedLead;
}

bool IsZeroNumber(uint16_t at) {
  const BcdNumber number = ReadNumber(at);
  return std::all_of(number.begin(), number.end(), [](uint8_t b) { return b == 0; });
}

uint8_t SpecialKind(uint16_t at) {
  const uint8_t lead = LeadByte(at);
  return lead >= BcdSpecialLead ? static_cast<uint8_t>(lead & 0x0F) : 0;
}

BcdNumber SpecialValue(uint8_t kind) {
  BcdNumber number{};
  number[0] = static_cast<uint8_t>(BcdSpecialLead | ((kind & 0x0F) == 0 ? BcdKindInvalid : kind & 0x0F));
  return number;
}

// The exponent is biased by 100, with its tens and units packed as BCD in the low byte and its
// hundreds in the high byte. For example, -5 gives 0x95, 0x00 and 7 gives 0x07, 0x01.
BcdNumber PowerOfTen(int exponent) {
  const int biased = exponent + 100;
  BcdNumber number{};
  number[0] = 0x01;
  number[BcdExponentLow] = static_cast<uint8_t>(((biased / 10) % 10) << 4 | (biased % 10));
  number[BcdExponentHigh] = static_cast<uint8_t>(biased / 100);
  return number;
}

// Goes through decimal text; text that the parser refuses gives BcdInvalidValue.
BcdNumber WholeNumber(long long value) {
  return ParseBcdDecimal(std::to_string(value)).value_or(BcdInvalidValue);
}

int DecimalExponent(uint16_t at) {
  Regs.SetER(0, at);
  BcdExponentOf();
  return static_cast<int16_t>(Regs.ER(0));
}

bool IsNegativeNumber(uint16_t at) {
  return IsPlainNumber(at) && LeadByte(static_cast<uint16_t>(at + BcdExponentHigh)) >= (BcdNegativeWord >> 8);
}

// Removes the negative mark by subtracting it from the high exponent byte.
void MakeMagnitude(uint16_t at) {
  if (!IsNegativeNumber(at)) return;
  BcdNumber number = ReadNumber(at);
  number[BcdExponentHigh] = static_cast<uint8_t>(number[BcdExponentHigh] - (BcdNegativeWord >> 8));
  WriteNumber(at, number);
}

uint8_t ScanArgument(uint8_t mode) {
  Regs.R[6] = mode;
  ScanExpression();
  return Regs.R[0];
}

uint8_t EvaluateExpressionAt(uint16_t expression) {
  Regs.SetER(14, expression);
  return ScanArgument(ScanEvaluateAtX);
}

// CheckOperandKind reports a refusal with a nonzero R2. The value is normalised in place at ER12
// before the copy.
bool TakeRealArgument(uint16_t to) {
  Regs.R[0] = kRealOnly;
  CheckOperandKind();
  if (Regs.R[2] != 0) return false;
  Regs.SetER(0, Regs.ER(12));
  BcdClearFlagNormalize();
  CopyNumberAt(to, Regs.ER(12));
  return true;
}

void PutResult(uint16_t from) {
  CopyNumberAt(Regs.ER(12), from);
  if (CalcValueBytes() > BcdBytes)
    WriteNumber(static_cast<uint16_t>(Regs.ER(12) + ImaginaryPartOffset), BcdNumber{});
}

// The number and a zeroed imaginary half are pushed as one pair, so the store service reads the
// pair from the stack through ER2. ER2 and R0 are given back afterwards.
void StoreControlVariable() {
  BcdNumber number{};
  if (!LoadGroup(Regs.ER(2), number.data(), BcdBytes)) return;
  const uint8_t r0 = Regs.R[0];
  uint8_t pair[2 * BcdBytes] = {};
  std::copy(number.begin(), number.end(), pair);
  emu::EmuPush(pair, sizeof pair);
  Regs.R[0] = ControlVariableSlot;
  const uint16_t er2 = Regs.ER(2);
  Regs.SetER(2, Regs.SP);
  emu::SvcStoreAnswerValue();
  emu::EmuPop(nullptr, sizeof pair);
  Regs.SetER(2, er2);
  Regs.R[0] = r0;
}

void SetControlVariable(uint16_t from) {
  Regs.SetER(2, from);
  StoreControlVariable();
}

uint16_t ControlVariableAddress() {
  return VariableSlotRe(VariableSlot::X).Address();
}

bool BreakPolled() {
  emu::SvcPollBreakKey();
  return Regs.R[0] != 0;
}

void AnswerStatus(uint8_t status) {
  Regs.R[2] = status;
  Regs.R[0] = status;
}

void RunCalculusEntry(uint16_t frame_bytes, bool show_busy, CalculusBody body) {
  // Inside another special function, only R2 is set: R0 keeps its value and no frame is taken.
  if (Regs.R[6] != 0) {
    Regs.R[2] = SyntaxError;
    return;
  }
  CalculusFrame room(frame_bytes);
  if (!room.Fits()) return AnswerStatus(MemoryError);
  if (show_busy) ShowBusyIndicator();
  const uint16_t expression = Regs.ER(14);
  Regs.SP = static_cast<uint16_t>(Regs.SP - 2);  // the expression's scan position, as pushed
  const uint8_t status = body(room, expression);
  // SP returns before the frame object is destroyed, so the frame's own release finds SP at its
  // base.
  Regs.SP = static_cast<uint16_t>(Regs.SP + 2);
  AnswerStatus(status);
}

}  // namespace fw
