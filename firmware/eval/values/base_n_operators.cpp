#include "firmware/eval/values/base_n_operators.h"

#include <cstdint>

#include "firmware/eval/eval_constants.h"
#include "firmware/eval/values/base_n_words.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

uint32_t Word() {
  return uint32_t{Regs.R[0]} | uint32_t{Regs.R[1]} << 8 | uint32_t{Regs.R[2]} << 16 | uint32_t{Regs.R[3]} << 24;
}

// The word of the number at `address`; the 16-bit test of base 2 (C) does not matter here.
uint32_t WordOf(uint16_t address) {
  Regs.SetER(0, address);
  Regs.SetER(12, address);
  BcdToPackedDigits();
  PackedDigitsToInt32();
  return Word();
}

// The handlers' one body, with the registers they keep: the operands' words, combined, into
// the first operand; a word that has no negation gives the math error instead.
class BitwiseHandler {
 public:
  explicit BitwiseHandler(bool two_operands)
      : first_(Regs.ER(0)), second_(Regs.ER(2)), a_(WordOf(first_)), b_(two_operands ? WordOf(second_) : 0) {}
  uint32_t a() const { return a_; }
  uint32_t b() const { return b_; }

  void Answer(uint32_t result) {
    for (unsigned i = 0; i < 4; ++i) Regs.R[i] = static_cast<uint8_t>(result >> (8 * i));
    Int32ToPackedDigits();
    Regs.SetER(14, first_);
    PackedDigitsToBcd();
    Regs.SetER(0, first_);
    Regs.R[0] = 0;
  }
  void Refuse() {
    emu::EmuStore(first_, BcdInvalidValue.data(), BcdBytes);
    Regs.SetER(0, first_);
    Regs.R[0] = MathError;
  }

 private:
  ReturnSlot frame_;
  SavedRegisters er6_{6, 2};
  SavedRegisters r8_to_r15_{8, 8};
  uint16_t first_;
  uint16_t second_;
  uint32_t a_;
  uint32_t b_;
};

}  // namespace

void BaseNNot() {
  BitwiseHandler h(false);
  h.Answer(~h.a());
}

void BaseNNeg() {
  BitwiseHandler h(false);
  if (h.a() == 0x80000000U) {
    h.Refuse();
    return;
  }
  h.Answer(0U - h.a());
}

void BaseNOr() {
  BitwiseHandler h(true);
  h.Answer(h.a() | h.b());
}

void BaseNXor() {
  BitwiseHandler h(true);
  h.Answer(h.a() ^ h.b());
}

void BaseNXnor() {
  BitwiseHandler h(true);
  h.Answer(~(h.a() ^ h.b()));
}

void BaseNAnd() {
  BitwiseHandler h(true);
  h.Answer(h.a() & h.b());
}

// The limit is copied to a scratch on the emulated stack rather than into the frame's
// literal slot: the value checked need not lie in a scan frame (a recalled memory).
void CheckBaseNRange() {
  if (Regs.R[0] != 0 || Regs.R[6] != ModeBaseN) return;
  ReturnSlot frame;
  SavedRegisters er2(2, 2);
  const uint16_t value = Regs.ER(12);
  Regs.SetER(0, value);
  BcdSignOf();
  const uint8_t sign = Regs.R[0];
  if (sign == BcdSignZero) {
    Regs.R[0] = 0;
    return;
  }
  BcdNumber limit = Int32RangeLimit;
  if (sign == BcdSignNegative) limit[BcdExponentHigh] = 0x06;
  Regs.SP = static_cast<uint16_t>(Regs.SP - BcdBytes);
  const uint16_t scratch = Regs.SP;
  StoreGroup(scratch, limit.data(), BcdBytes);
  Regs.SetER(0, value);
  Regs.SetER(2, scratch);
  BcdCompare();
  const uint8_t relation = Regs.R[0];
  Regs.SP = static_cast<uint16_t>(Regs.SP + BcdBytes);
  const bool inside = sign == BcdSignNegative ? relation != BcdLess : relation == BcdLess;
  Regs.SetER(0, value);
  Regs.R[0] = inside ? 0 : MathError;
}

}  // namespace fw
