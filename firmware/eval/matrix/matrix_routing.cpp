/*
 * Decides from the kinds of the scan frame's two slots whether a token takes the number path or an
 * entry of MatrixOpTable, and readies the operands' slots for that entry. Routing keeps a copy of
 * the temporary-slot mask Sikisyori2. Temporaries are taken in it for results and freed when no
 * longer referred to. The copy is written back only when routing succeeds, so an error leaves the
 * global mask as it was. The free-slot helpers work on the mask in R0, and SwapOperands exchanges
 * the frame's slots 0 and 1.
 */
#include "firmware/eval/matrix/matrix_routing.h"

#include <array>
#include <cstdint>

#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kAllTaken = 0xF8;
constexpr uint8_t kLastTempSlot = 9;

// MatrixOpTable entries.
enum Entry : uint8_t {
  kVectorAbs = 0,
  kMatrixAbs = 1,
  kRound = 2,
  kDeterminant = 3,
  kTranspose = 4,
  kNegate = 5,
  kInverse = 6,
  kSquareEntry = 7,
  kCubeEntry = 8,
  kSum = 9,
  kDifference = 10,
  kTimesNumber = 11,
  kQuotient = 12,
  kDotProduct = 13,
  kTimesVector = 14,
  kTimesMatrix = 15,
  kRowEchelon = 16,
  kReducedRowEchelon = 17,
  kIdentityEntry = 18,
  kUnitVectorEntry = 19,
  kAngleBetween = 20,
};

enum class Kind : uint8_t { Number, Matrix, Vector };

// Byte 0 of a value: 0x90 and up is a vector reference, 0x60-0x7F a matrix reference, anything
// else a number.
Kind KindOf(uint8_t byte0) {
  if (byte0 >= 0x90) return Kind::Vector;
  if (byte0 >= 0x60 && byte0 < 0x80) return Kind::Matrix;
  return Kind::Number;
}

bool IsTemp(uint8_t slot) {
  return slot >= FirstTempSlot && slot <= kLastTempSlot;
}

uint8_t Byte0(uint16_t offset) {
  uint8_t byte = 0;
  LoadByte(static_cast<uint16_t>(Regs.ER(12) + offset), byte);
  return byte;
}

void SetByte0(uint8_t byte) {
  StoreGroup(Regs.ER(12), &byte, 1);
}

// The first temporary is bit 7, so the third temporary gives 0x80 >> 2 = 0x20.
uint8_t TempBit(uint8_t slot) {
  return static_cast<uint8_t>(0x80 >> (slot - FirstTempSlot));
}

// The routing's working state: the mask in R0 until it is written back.
class Routing {
 public:
  Routing() : mask_(Sikisyori2) {}

  // A fresh temporary, marked; 0 when none is free.
  uint8_t Take() {
    Regs.R[0] = mask_;
    FindFreeTempSlot();
    if (Regs.Flag(emu::FlagZ)) return 0;
    const uint8_t slot = Regs.R[4];
    MarkTempSlot();
    mask_ = Regs.R[0];
    return slot;
  }
  void Release(uint8_t slot) {
    if (!IsTemp(slot)) return;
    Regs.R[0] = mask_;
    Regs.R[4] = slot;
    FreeTempSlot();
    mask_ = Regs.R[0];
  }
  // The result gets a temporary of its own: an operand in a user slot (A-D, Ans) is first
  // copied into a fresh one, a temporary is worked on in place. False: none was free.
  bool OwnSlot() {
    const uint8_t byte0 = Byte0(ScanSlot0);
    if (IsTemp(byte0 & 0x0F)) return true;
    const uint8_t slot = Take();
    if (slot == 0) return false;
    SetByte0(static_cast<uint8_t>((byte0 & 0xF0) | slot));
    Copy(static_cast<uint8_t>(byte0 & 0x0F), slot);
    return true;
  }
  // Square and cube: slot 1 keeps referring to the operand, slot 0 to a fresh copy of it.
  bool FreshCopy() {
    const uint8_t byte0 = Byte0(ScanSlot0);
    const uint8_t slot = Take();
    if (slot == 0) return false;
    std::array<uint8_t, ScanFrameSlotBytes> value{};
    const unsigned bytes = CalcValueBytes();
    LoadGroup(Regs.ER(12), value.data(), bytes);
    StoreGroup(static_cast<uint16_t>(Regs.ER(12) + ScanSlot1), value.data(), bytes);
    SetByte0(static_cast<uint8_t>((byte0 & 0xF0) | slot));
    Copy(static_cast<uint8_t>(byte0 & 0x0F), slot);
    Release(byte0 & 0x0F);
    return true;
  }
  void WriteBack() const { Sikisyori2 = mask_; }

 private:
  static void Copy(uint8_t from, uint8_t to) {
    SavedRegisters r4_r5(4, 2);
    Regs.R[4] = from;
    Regs.R[5] = to;
    CopyMatrixSlotC();
  }
  uint8_t mask_;
};

constexpr uint8_t kNumberPath = RouteToNumberPath;

// The entry for a one-operand token on a matrix or vector, or a status (kNumberPath: the
// number path) in `status`.
uint8_t OneOperand(Routing& routing, Kind kind, uint8_t token, uint8_t& status) {
  const uint8_t slot = Byte0(ScanSlot0) & 0x0F;
  auto in_own_slot = [&](uint8_t entry) -> uint8_t {
    // A failed take only sets StackError; the entry returned with it is ignored because the router
    // checks the status first.
    if (!routing.OwnSlot()) status = StackError;
    return entry;
  };
  auto to_number = [&](uint8_t entry) -> uint8_t {
    // A result that is a number no longer needs the operand's slot; Release leaves user slots
    // untouched.
    routing.Release(slot);
    return entry;
  };
  if (kind == Kind::Vector) {
    switch (token) {
      case TokenVectorAngle:
        status = kNumberPath;
        return 0;
      case TokenUnitVector:
        return in_own_slot(kUnitVectorEntry);
      case TokenAbsoluteValue:
        return to_number(kVectorAbs);
      case TokenRound:
        return in_own_slot(kRound);
      case TokenNegativeSign:
        return in_own_slot(kNegate);
      default:
        status = SyntaxError;
        return 0;
    }
  }
  switch (token) {
    case TokenRowEchelon:
      return in_own_slot(kRowEchelon);
    case TokenReducedRowEchelon:
      return in_own_slot(kReducedRowEchelon);
    case TokenDeterminant:
      return to_number(kDeterminant);
    case TokenSquare:
    case TokenCube:
      // Square and cube need the operand unchanged in slot 1 while slot 0 holds the product, so
      // they use FreshCopy rather than OwnSlot.
      if (!routing.FreshCopy()) status = StackError;
      return token == TokenSquare ? kSquareEntry : kCubeEntry;
    case TokenAbsoluteValue:
      return in_own_slot(kMatrixAbs);
    case TokenRound:
      return in_own_slot(kRound);
    case TokenTranspose:
      return in_own_slot(kTranspose);
    case TokenNegativeSign:
      return in_own_slot(kNegate);
    case TokenReciprocal:
      return in_own_slot(kInverse);
    default:
      status = SyntaxError;
      return 0;
  }
}

uint8_t TwoOperands(Routing& routing, uint8_t token, uint8_t& status) {
  const uint8_t left_slot = Byte0(ScanSlot0) & 0x0F;
  const uint8_t right = Byte0(ScanSlot1);
  const Kind right_kind = KindOf(right);
  if (token == TokenVectorAngleSecondArgument || token == TokenScalarProduct) {
    // The dot product and the angle leave a number, so both operands' temporaries are freed; a
    // number on the right has no slot to free.
    routing.Release(left_slot);
    if (right_kind != Kind::Number) routing.Release(right & 0x0F);
    return token == TokenScalarProduct ? kDotProduct : kAngleBetween;
  }
  uint8_t entry = 0;
  switch (token) {
    case TokenPlus:
      entry = kSum;
      break;
    case TokenMinus:
      entry = kDifference;
      break;
    case TokenDivide:
      entry = kQuotient;
      break;
    case TokenMultiply:
      // A number times a matrix arrives here swapped, as matrix times number, and takes entry 11.
      entry = right_kind == Kind::Vector   ? kTimesVector
              : right_kind == Kind::Matrix ? kTimesMatrix
                                           : kTimesNumber;
      break;
    default:
      status = SyntaxError;
      return 0;
  }
  // The left operand gets its own slot before the right is freed. Freeing first could let Take
  // hand out the right's slot and overwrite its elements with the left's copy.
  if (!routing.OwnSlot()) {
    status = StackError;
    return 0;
  }
  if (right_kind != Kind::Number) routing.Release(right & 0x0F);
  return entry;
}

}  // namespace

void FindFreeTempSlot() {
  const uint8_t mask = Regs.R[0];
  // The top five bits are the five temporaries, so 0xF8 and above leave none free.
  if (mask >= kAllTaken) {
    Regs.R[4] = 0;
    Regs.SetFlag(emu::FlagZ, true);
    return;
  }
  uint8_t slot = FirstTempSlot;
  // Counts set bits from bit 7 down to the first clear one, which the check above guarantees among
  // the top five: mask 0xC0 gives the first slot + 2, 0xA0 the first + 1.
  for (Regs.R[5] = mask; (Regs.R[5] & 0x80) != 0; Regs.R[5] = static_cast<uint8_t>(Regs.R[5] << 1)) ++slot;
  Regs.R[4] = slot;
  Regs.SetFlag(emu::FlagZ, false);
}

void MarkTempSlot() {
  Regs.R[5] = TempBit(Regs.R[4]);
  Regs.R[0] = static_cast<uint8_t>(Regs.R[0] | Regs.R[5]);
}

void FreeTempSlot() {
  Regs.R[5] = TempBit(Regs.R[4]);
  Regs.R[0] = static_cast<uint8_t>(Regs.R[0] & ~Regs.R[5]);
}

void SwapOperands() {
  std::array<uint8_t, ScanFrameSlotBytes> left{};
  std::array<uint8_t, ScanFrameSlotBytes> right{};
  const unsigned bytes = CalcValueBytes();
  const uint16_t frame = Regs.ER(12);
  const auto second = static_cast<uint16_t>(frame + ScanSlot1);
  LoadGroup(frame, left.data(), bytes);
  LoadGroup(second, right.data(), bytes);
  StoreGroup(frame, right.data(), bytes);
  StoreGroup(second, left.data(), bytes);
}

void RouteMatrixOperands() {
  ReturnSlot frame;
  // R4 and R5 are restored on return, since the mask helpers and the slot copies change them.
  SavedRegisters r4_r5(4, 2);
  const uint8_t token = Regs.R[1];
  // R5 is 1 only for a one-operand token; any other value, such as 0xFF after the second pass,
  // means two operands.
  const bool two_operands = Regs.R[5] != 1;
  Routing routing;
  uint8_t status = 0;
  uint8_t entry = 0;
  if (token == TokenIdentity) {
    const uint8_t slot = routing.Take();
    if (slot == 0) {
      Regs.R[2] = StackError;
      return;
    }
    // The identity's n moves to slot 1, where entry 18 reads it, and slot 0 becomes a matrix
    // reference (kind 6) to the fresh temporary.
    SwapOperands();
    SetByte0(static_cast<uint8_t>(0x60 | slot));
    entry = kIdentityEntry;
  } else {
    Kind left = KindOf(Byte0(ScanSlot0));
    if (left == Kind::Number) {
      // A lone number, or two numbers, take the number path untouched.
      if (!two_operands || KindOf(Byte0(ScanSlot1)) == Kind::Number) {
        Regs.R[2] = 0;
        Regs.R[0] = kNumberPath;
        return;
      }
      // Only multiplication takes a number on the left. It is swapped so that the matrix or vector
      // is always the left operand.
      if (token != TokenMultiply) {
        Regs.R[2] = MathError;
        return;
      }
      SwapOperands();
      left = KindOf(Byte0(ScanSlot0));
    }
    entry = two_operands ? TwoOperands(routing, token, status) : OneOperand(routing, left, token, status);
  }
  // OneOperand asks for the number path this way for the angle token on a single vector.
  if (status == kNumberPath) {
    Regs.R[2] = 0;
    Regs.R[0] = kNumberPath;
    return;
  }
  // Errors return before WriteBack, so temporaries taken or freed during this routing are not
  // recorded in Sikisyori2.
  if (status != 0) {
    Regs.R[2] = status;
    return;
  }
  routing.WriteBack();
  Regs.R[2] = 0;
  Regs.R[0] = entry;
}

}  // namespace fw
