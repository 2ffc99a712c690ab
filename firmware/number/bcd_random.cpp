// "Ran#" and "RanInt#(": the state lives in RAN as the last value drawn, a number between
// 0 and 1, and becomes the 32-bit generator state again by multiplying by 2^32 - 1.
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_int32_conversions.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_register_stubs.h"
#include "firmware/number/bcd_rounding_entries.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_token_operators.h"
#include "firmware/number/bcd_xorshift.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/code_tables.h"
#include "runtime/ram_areas.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kRandomRefused = 2;
constexpr uint8_t kBadBounds = 8;

// A verification replays a calculation and must get the same result, which a random
// number would not give.
bool RandomRefused() {
  if (IsVerify == 0) return false;
  const uint8_t mode = MODE_Main;
  return (mode == ModeFunctionTable && StateDisp == DispList) || mode == ModeCalculation ||
         mode == ModeComplex;
}

void SetKindAt(uint16_t number, uint8_t kind) {
  Regs.SetER(0, number);
  Regs.R[2] = kind;
  BcdSetKind();
  Regs.R[0] = kind;
}

uint16_t ConstantAddress(const BcdNumber& constant) {
  return emu::DataObjectAddress(&constant);
}

uint16_t One() {
  return ConstantAddress(BcdConstImage[1]);
}

}  // namespace

void BcdXor32(uint32_t& value, uint32_t& kept, uint32_t term) {
  value ^= term;
  kept = value;
}

uint32_t BcdXorShiftStep(uint32_t state) {
  uint32_t kept = state;
  BcdXor32(state, kept, state << 13);
  BcdXor32(state, kept, state >> 17);
  BcdXor32(state, kept, state << 5);
  return kept;
}

void BcdRandom() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t destination = Regs.ER(0);
  if (RandomRefused()) return SetKindAt(destination, kRandomRefused);

  FramePush(nullptr, BcdBytes);
  const uint16_t state = Regs.SP;
  On(BcdCopy, state, emu::RAN.Address());
  // A zero RAN (after a reset) starts the generator at the state 1 itself.
  if (On(BcdSignOf, state) == BcdSignZero) {
    On(BcdCopy, state, One());
  } else {
    Regs.SetER(4, state);
    Regs.SetER(2, ConstantAddress(BcdConstUInt32Max));
    BcdMulExactC();
    // The 23-digit value times 2^32 - 1 lands within a small fraction of the state.
    On(BcdIntegerOpA, state);
  }
  const uint32_t next = BcdXorShiftStep(BcdToInt32(emu::EmuHostAddress(state)));
  BcdFromInt32(emu::EmuHostAddress(state), next);
  // A plain quotient: an exact one would turn some draws into fractions.
  On(BcdDiv, state, ConstantAddress(BcdConstUInt32Max));
  Regs.SetER(4, state);
  Regs.SetER(8, emu::RAN.Address());
  BcdCopyStubA();
  Regs.SetER(10, destination);
  BcdCopyStubB();
  FramePop(nullptr, BcdBytes);
  Regs.R[0] = 0;
}

void BcdRandomInt() {
  ReturnSlot frame;
  SavedRegisters r4_to_r15(4, 12);
  const uint16_t a = Regs.ER(0);
  const uint16_t b = Regs.ER(2);
  if (RandomRefused()) return SetKindAt(a, kRandomRefused);

  FramePush(nullptr, 2 * BcdBytes);
  const uint16_t d = Regs.SP;
  const uint16_t r = static_cast<uint16_t>(d + BcdBytes);
  bool bounds_whole = true;
  for (const uint16_t bound : {a, b}) {
    On(BcdClearFlagNormalize, bound);
    bounds_whole = bounds_whole && Regs.Flag(emu::FlagZ) && On(BcdIsWholeBelow1e10, bound) == 0;
  }
  On(BcdCopy, d, b);
  if (bounds_whole) On(BcdSubAlt, d, a);
  if (!bounds_whole || On(BcdSignOf, d) != BcdSignPositive) {
    FramePop(nullptr, 2 * BcdBytes);
    return SetKindAt(a, kBadBounds);
  }
  On(BcdAddAlt, d, One());
  On(BcdRandom, r);
  On(BcdCopy, r, emu::RAN.Address());
  On(BcdMul, r, d);
  On(BcdFloor, r);
  On(BcdAddAlt, a, r);
  // A draw of exactly 1 (the state 2^32 - 1) would reach one past b.
  if (On(BcdCompare, a, b) == BcdGreater) On(BcdCopy, a, b);
  FramePop(nullptr, 2 * BcdBytes);
  Regs.R[0] = 0;
}

}  // namespace fw
