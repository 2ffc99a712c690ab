/*
 * Bridges native steps to the emulated machine. Frame builds a routine's stack frame of 14-byte
 * locals and tears it down again. The arithmetic wrappers call the number engine's entries on
 * emulated addresses and hand back their status, and the helpers read the stacked third operand,
 * push it for a call and poll the break key. Frames must end in the reverse order of their
 * creation, which nested C++ scopes give, because each destructor pops what its constructor
 * pushed.
 */
#include "firmware/statcalc/distributions/distr_steps.h"

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw::distr {

namespace {
constexpr unsigned SavedRegisterBytes = 12;  // R4-R15
}  // namespace

Frame::Frame(unsigned numbers) : numbers_(numbers) {
  // Four bytes are reserved first, then R4-R15 are pushed, then room for the locals is made; the
  // destructor undoes the three steps in reverse. base_ is the lowest local, so local i lies at
  // base_ + 14 i.
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - 4);
  emu::EmuPush(&emu::Regs.R[4], SavedRegisterBytes);
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - BcdBytes * numbers);
  base_ = emu::Regs.SP;
}

Frame::~Frame() {
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + BcdBytes * numbers_);
  emu::EmuPop(&emu::Regs.R[4], SavedRegisterBytes);
  emu::EmuDropReturnSlot();
}

// Must run before any Frame is built, since a Frame moves SP off this word. The low byte comes
// first.
uint16_t StackedOperand() {
  uint8_t bytes[2] = {0, 0};
  LoadGroup(emu::Regs.SP, bytes, 2);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

uint8_t CallWithStacked(void (*routine)(), uint16_t first, uint16_t second, uint16_t third) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(third), static_cast<uint8_t>(third >> 8)};
  emu::EmuPush(bytes, 2);
  const uint8_t status = On(routine, first, second);
  // The pushed word is dropped before R0 is set, so the caller sees the routine's status with SP
  // as it was.
  emu::EmuPop(nullptr, 2);
  emu::Regs.R[0] = status;
  return status;
}

void Answer(uint8_t status) {
  AnswerByte(status);
}

uint16_t EngineConstant(unsigned value) {
  return emu::DataObjectAddress(&BcdConstImage[value]);
}

uint16_t ConstantAt(const void* object) {
  return emu::DataObjectAddress(object);
}

// The copy goes through a host buffer, so `to` and `from` may be the same address.
void Copy(uint16_t to, uint16_t from) {
  BcdNumber number{};
  LoadGroup(from, number.data(), BcdBytes);
  StoreGroup(to, number.data(), BcdBytes);
}

void SetKind(uint16_t at, uint8_t kind) {
  emu::Regs.SetER(0, at);
  emu::Regs.R[2] = kind;
  BcdSetKind();
}

uint8_t KindOf(uint16_t at) {
  return On(BcdKind, at);
}

uint8_t Add(uint16_t a, uint16_t b) {
  return On(BcdAdd, a, b);
}
uint8_t Sub(uint16_t a, uint16_t b) {
  return On(BcdSub, a, b);
}
uint8_t AddAlt(uint16_t a, uint16_t b) {
  return On(BcdAddAlt, a, b);
}
uint8_t SubAlt(uint16_t a, uint16_t b) {
  return On(BcdSubAlt, a, b);
}
uint8_t Mul(uint16_t a, uint16_t b) {
  return On(BcdMul, a, b);
}
uint8_t Div(uint16_t a, uint16_t b) {
  return On(BcdDiv, a, b);
}
uint8_t Negate(uint16_t a) {
  return On(BcdNegate, a);
}
uint8_t Abs(uint16_t a) {
  return On(BcdAbs, a);
}
uint8_t Square(uint16_t a) {
  return On(BcdSquare, a);
}
uint8_t Reciprocal(uint16_t a) {
  return On(BcdReciprocal, a);
}
uint8_t Ln(uint16_t a) {
  return On(BcdLn, a);
}
uint8_t Exp(uint16_t a) {
  return On(BcdExp, a);
}
uint8_t SquareRoot(uint16_t a) {
  return On(BcdSqrt, a);
}

uint8_t Relation(uint16_t a, uint16_t b) {
  return On(BcdCompare, a, b);
}

uint8_t SignOf(uint16_t a) {
  return On(BcdSignOf, a);
}

// The engine leaves the exponent in ER0; the signed cast turns 0xFFF1 into -15, so tiny numbers
// compare below negative limits.
int16_t ExponentOf(uint16_t a) {
  On(BcdExponentOf, a);
  return static_cast<int16_t>(emu::Regs.ER(0));
}

bool BreakPressed() {
  emu::SvcPollBreakKey();
  return emu::Regs.R[0] != 0;
}

}  // namespace fw::distr
