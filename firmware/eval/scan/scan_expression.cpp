#include "firmware/eval/scan/scan_expression.h"

#include "firmware/eval/matrix/matrix_operands.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/precedence.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/eval/scanner_class_table.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_ops.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kLastClass = 10;
constexpr uint8_t kFirstEndCode = 0x80;
constexpr uint8_t kExpressionEnd = 0xFF;
constexpr uint8_t kSimplified = 0xFC;
constexpr uint8_t kEqualsSeen = 0x01;        // bit of Sikisyori1
constexpr uint8_t kMatrixSlotsInUse = 0x18;  // temporary slots 8 and 9 in the matrix mode

// The bottom mark: no two-part outcome pending.
constexpr uint16_t kBottomSentinel = 0x00FF;

constexpr uint8_t kStatusPolar = 0x22;
constexpr uint8_t kStatusRectangular = 0x23;
constexpr uint8_t kStatusQuotientRemainder = 0x25;
constexpr uint8_t kStatusSimplified = 0x26;

// Room the outer entry needs below SP: its return slot, QR8, XR4, ER0 and the frame. A push
// that does not fit would be skipped and the frame would lie over the caller's stack.
constexpr unsigned kOuterEntryRoom = 4 + 8 + 4 + 2 + ScanFrameBytes;

uint8_t ByteAt(uint16_t address) {
  uint8_t byte = 0;
  LoadByte(address, byte);
  return byte;
}

uint16_t BottomMark() {
  uint8_t token[2] = {0, 0};
  LoadGroup(FunctionStackAddress, token, 2);
  return static_cast<uint16_t>(token[1] << 8 | token[0]);
}

// Reads tokens and calls their handlers until one ends the scan; answers its R2.
uint8_t RunScanLoop() {
  for (;;) {
    FetchToken();
    const uint8_t token_class = Regs.R[2];
    if (token_class > kLastClass) return SyntaxError;
    Regs.R[2] = static_cast<uint8_t>(2 * token_class);
    emu::CallTableSlot(ScannerClassTable, token_class);
    if (Regs.R[2] != 0) return Regs.R[2];
  }
}

// Slot 1's number into bytes 14-27 of the result record.
void CopySecondNumber() {
  uint8_t number[BcdBytes];
  if (LoadGroup(static_cast<uint16_t>(Regs.ER(12) + ScanSlot1), number, BcdBytes))
    StoreGroup(static_cast<uint16_t>(Regs.ER(8) + BcdBytes), number, BcdBytes);
}

void MarkError(uint8_t error) {
  Regs.SetER(0, Regs.ER(8));
  Regs.R[2] = error;
  BcdSetKind();
}

// A matrix or vector that ends a calculation is taken only where it is shown (StateDisp
// 1), with its elements finished. Answers 0, or the error that replaces the end.
uint8_t CheckEndingValue(uint8_t code) {
  const uint8_t byte0 = ByteAt(Regs.ER(12));
  if (byte0 < 0x60 || (byte0 >= 0x80 && byte0 < 0x90)) return 0;
  if (StateDisp != DispCalculation) return SyntaxError;
  {
    SavedRegisters r2(2, 1);
    Regs.SetER(0, Regs.ER(12));
    FinishMatrixElements();
  }
  Regs.R[2] = code;
  return Regs.R[0] != 0 ? MathError : 0;
}

// The status of a top-level end, with the result record written.
uint8_t TopLevelStatus(uint8_t code) {
  Regs.SetER(0, Regs.ER(8));
  LoadCalcValue();
  if (code == kExpressionEnd) {
    const uint16_t mark = BottomMark();
    uint8_t status = 0;
    if (mark == TokenDivisionWithRemainder) status = kStatusQuotientRemainder;
    if (mark == TokenPolarSecondArgument) status = kStatusPolar;
    if (mark == TokenRectangularSecondArgument) status = kStatusRectangular;
    if (status != 0) {
      CopySecondNumber();
      return status;
    }
    if ((StateDisp & DispEquationBit) != 0) {
      // Without a right side the second number reads as zero.
      if (mark != TokenEquals) {
        Regs.SetER(0, BcdConstZeroAddress());
        StoreNextCalcValue();
      }
      CopySecondNumber();
    }
    return 0;
  }
  if (code == kSimplified) {
    CopySecondNumber();
    return kStatusSimplified;
  }
  return static_cast<uint8_t>(0xFF - code + 0x21);
}

// R0 := the outcome of the scan, with the result record (or the caller's area) written.
void DecideOutcome(uint8_t code) {
  const bool top_level = Regs.R[6] == 0;
  if (code >= kFirstEndCode) {
    const uint8_t refused = CheckEndingValue(code);
    if (refused == 0) {
      Regs.R[0] = top_level ? TopLevelStatus(code) : code;
      return;
    }
    code = refused;
  }
  // The error position is the offending token; a break keeps the pointer where the scan
  // stood, unless it stopped on the end of the text.
  if (top_level && (ByteAt(static_cast<uint16_t>(Regs.ER(14) - 1)) == 0 || code != BreakError))
    PreviousTokenPosition();
  MarkError(code);
  Regs.R[0] = code;
}

// Drops the frame, writes the final position into the caller's word and restores the
// caller's registers.
void ReleaseFrame() {
  emu::EmuPop(nullptr, ScanFrameBytes);
  emu::EmuPop(&Regs.R[12], 2);
  const uint8_t position[2] = {Regs.R[14], Regs.R[15]};
  StoreGroup(Regs.ER(12), position, 2);
  emu::EmuPop(&Regs.R[4], 4);
  emu::EmuPop(&Regs.R[8], 8);
}

void CompareWithArgumentEnd() {
  emu::EmuCmp8(Regs.R[0], 0xFE);
}

}  // namespace

void ClearScanStart() {
  ScanStartWord = 0;
}

void ScanExpressionB() {
  if (Regs.SP < emu::StackFloor || unsigned{Regs.SP} - emu::StackFloor < kOuterEntryRoom) {
    Regs.R[0] = MemoryError;
    CompareWithArgumentEnd();
    return;
  }
  {
    ReturnSlot frame;
    emu::EmuPush(&Regs.R[8], 8);
    emu::EmuPush(&Regs.R[4], 4);
    emu::EmuPush(&Regs.R[0], 2);
    Sikisyori2 = MODE_Main == ModeMatrix ? kMatrixSlotsInUse : 0;
    uint8_t text[2] = {0, 0};
    LoadGroup(Regs.ER(0), text, 2);
    Regs.R[14] = text[0];
    Regs.R[15] = text[1];
    Regs.SetER(8, Regs.ER(2));
    Regs.R[6] = 0;
    Regs.R[7] = 0;
    ScanStartWord = Regs.ER(14);
    Regs.SP = static_cast<uint16_t>(Regs.SP - ScanFrameBytes);
    Regs.SetER(12, Regs.SP);
    Regs.R[10] = 0;
    Regs.SetER(0, kBottomSentinel);
    PushFunction();
    Regs.R[10] = 0;
    Regs.R[11] = 0;

    DecideOutcome(RunScanLoop());
    ReleaseFrame();
    ClearScanStart();
    Sikisyori1 = static_cast<uint8_t>(Sikisyori1 & ~kEqualsSeen);
  }
  CompareWithArgumentEnd();
}

void CalcEntry() {
  ScanExpressionB();
}

void ScanExpression() {
  {
    ReturnSlot frame;
    // An "=" met before the argument stays met after it.
    const uint8_t equals_seen = Sikisyori1 & kEqualsSeen;
    Sikisyori1 = static_cast<uint8_t>(Sikisyori1 | kEqualsSeen);
    Regs.R[7] = 0;
    DecideOutcome(RunScanLoop());
    ClearScanStart();
    Sikisyori1 = static_cast<uint8_t>((Sikisyori1 & ~kEqualsSeen) | equals_seen);
  }
  CompareWithArgumentEnd();
}

}  // namespace fw
