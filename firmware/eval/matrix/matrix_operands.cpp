/*
 * Turns a matrix or vector name into a scanner operand. The name picks a slot, and an implicit
 * multiply may come first. The slot's size record must be 1-4 each way. A zero number whose first
 * byte is the reference is then stored at ER12.
 */
#include "firmware/eval/matrix/matrix_operands.h"

#include <array>
#include <cstdint>

#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/operator_tokens.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/errors.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kFirstVectorName = 0x25;
constexpr uint8_t kLastName = 0x29;
constexpr uint8_t kAfterOperand = 4;
constexpr uint8_t kLargestSide = 4;

}  // namespace

void LoadMatrixReference() {
  ReturnSlot frame;
  const uint8_t name = Regs.R[0];
  // 0xFB2A-0xFB2F share the class but name no slot.
  if (name < 0x20 || name > kLastName) {
    Regs.R[2] = SyntaxError;
    return;
  }
  // Names below 0x25 become matrix references (kind 6) and the rest vector references (kind 9),
  // slots from 0: 0x22 gives 0x62, 0x26 gives 0x91.
  const auto reference = static_cast<uint8_t>(name < kFirstVectorName ? name + 0x40 : name + 0x6B);
  // From state 3 up a multiply is inserted before the operand, and a nonzero R2 from it ends the
  // load.
  if (Regs.R[7] >= 3) {
    InsertImplicitMultiply();
    if (Regs.R[2] != 0) return;
  }
  uint8_t size[2] = {};
  LoadGroup(static_cast<uint16_t>(MatrixSizeRecords + 2 * (reference & 0x0F)), size, 2);
  // A size outside 1-4 (RAM from a file) would lead a routine past the slot's 224 bytes.
  if (size[0] < 1 || size[0] > kLargestSide || size[1] < 1 || size[1] > kLargestSide) {
    Regs.R[2] = UndefinedError;
    return;
  }
  std::array<uint8_t, ScanFrameSlotBytes> value{};
  const unsigned bytes = CalcValueBytes();
  LoadGroup(BcdConstZeroAddress(), value.data(), bytes);
  value[0] = reference;
  StoreGroup(Regs.ER(12), value.data(), bytes);
  Regs.R[7] = kAfterOperand;
  Regs.R[2] = 0;
}

}  // namespace fw
