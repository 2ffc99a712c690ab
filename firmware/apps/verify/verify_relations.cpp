/*
 * Implements the verify relations as register-level routines. Each public entry calls
 * CompareWithMask with the comparison bits under which its relation holds, and RelationNotEqual
 * inverts RelationEqual's outcome. CompareWithMask copies the second number into a stack frame and
 * normalizes both numbers. It then compares them with BcdCompareMode1 and writes 1 or 0 into the
 * first number, or the special kind NotComparable when the comparison gives RelSpecial. Answer
 * finally loads R0 with the status and R1 with the result's first byte.
 */
#include "firmware/apps/verify/verify_relations.h"

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/text/token_codes.h"

namespace fw {
namespace {

using emu::Regs;

// The comparison's relation bits.
constexpr uint8_t RelEqual = 0x01;
constexpr uint8_t RelLess = 0x02;
constexpr uint8_t RelGreater = 0x04;
constexpr uint8_t RelSpecial = 0xF0;
constexpr uint8_t NotComparable = 3;

// The setter takes the number's address in ER0 and its argument in R2.
void SetNumber(void (*setter)(), uint8_t value, uint16_t at) {
  Regs.SetER(0, at);
  Regs.R[2] = value;
  setter();
}

void Answer(uint16_t first, uint8_t status) {
  uint8_t lead = 0;
  LoadByte(first, lead);
  Regs.R[0] = status;
  Regs.R[1] = lead;
}

// The relation holds on the comparison `rel` equal to `any` or `also`; with `any` = equal,
// a quotient of exactly 1 counts as equal too.
void CompareWithMask(uint8_t any, uint8_t also) {
  ReturnSlot return_slot;
  SavedRegisters kept(2, 14);
  const uint16_t first = Regs.ER(0);
  BcdNumber second{};
  LoadGroup(Regs.ER(2), second.data(), BcdBytes);
  // The second number is worked on as a copy in the frame, so the original at ER2 stays unchanged;
  // `local` is the copy's address.
  FramePush(second.data(), BcdBytes);
  const uint16_t local = Regs.SP;

  On(BcdClearFlagNormalize, local);
  On(BcdClearFlagNormalize, first);
  const uint8_t rel = On(BcdCompareMode1, first, local);
  if (rel == RelSpecial) {
    SetNumber(BcdSetKind, NotComparable, first);
    // Every path pops the frame copy before calling Answer.
    FramePop(nullptr, BcdBytes);
    Answer(first, NotComparable);
    return;
  }
  bool holds = false;
  // For = and the two or-equal relations the tests run in order: exact equality, then the quotient
  // test, then the other allowed bit. For example, ≤ with rel equal to RelLess fails the first two
  // tests and passes on rel == also.
  if (any == RelEqual) {
    holds = rel == RelEqual;
    // A BcdDiv status of 0 leaves the quotient in the first number. That quotient is then compared
    // with a 1 written into the local copy.
    if (!holds && On(BcdDiv, first, local) == 0) {
      SetNumber(BcdSetSmallInt, 1, local);
      holds = On(BcdCompareMode1, first, local) == RelEqual;
    }
    if (!holds) holds = rel == also;
  } else {
    // For < and > the relation holds only on its own bit.
    holds = rel == any || rel == also;
  }
  SetNumber(BcdSetSmallInt, holds ? 1 : 0, first);
  FramePop(nullptr, BcdBytes);
  Answer(first, 0);
}

}  // namespace

bool HasRelationToken(uint16_t token) {
  return token == TokenEquals || (token >= TokenLessThan && token <= TokenGreaterThanOrEqual);
}

void RelationEqual() {
  CompareWithMask(RelEqual, RelEqual);
}
void RelationLess() {
  CompareWithMask(RelLess, RelLess);
}
void RelationGreater() {
  CompareWithMask(RelGreater, RelGreater);
}
void RelationLessEqual() {
  CompareWithMask(RelEqual, RelLess);
}
void RelationGreaterEqual() {
  CompareWithMask(RelEqual, RelGreater);
}

// Runs RelationEqual on the same ER0 first. Only a plain outcome (status 0 and a first byte of at
// most 1) is inverted, so an equal result of 1 becomes 0. Anything else becomes NotComparable.
void RelationNotEqual() {
  const uint16_t first = Regs.ER(0);
  RelationEqual();
  const uint8_t status = Regs.R[0];
  const uint8_t lead = Regs.R[1];
  ReturnSlot return_slot;
  SavedRegisters kept(2, 14);
  if (status == 0 && lead <= 1) {
    SetNumber(BcdSetSmallInt, lead == 0 ? 1 : 0, first);
    Answer(first, 0);
  } else {
    SetNumber(BcdSetKind, NotComparable, first);
    Answer(first, NotComparable);
  }
}

}  // namespace fw
