/*
 * Reads a cell reference in the scanned expression and puts the referenced cell's value into the
 * number slot at ER12. HandleCellReference parses a column letter A-E, optional absolute marks and
 * a one- or two-digit row through ParseCellReference. TakeCellValue then inserts an implicit
 * multiply when needed, rejects a cell that is being evaluated, brings the cell up to date through
 * FetchCellValue and copies its value out. FetchCellValue marks a formula cell while
 * EvaluateReferencedCell runs ScanExpressionB on it with the scanner's state saved. ER14 is the
 * scan position and goes back to where the reference started when the text is no reference or the
 * value cannot be taken.
 */
#include "firmware/eval/cells/cell_references.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "firmware/apps/sheet_work.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/eval/scan/calc_value.h"
#include "firmware/eval/scan/eval_stacks.h"
#include "firmware/eval/scan/operator_tokens.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/errors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;

// R0 from ParseCellReference for a row past SheetRows; 0 there means no reference at all.
constexpr uint8_t kRowAbove = 0xFF;
constexpr uint8_t kAfterOperand = 4;
constexpr unsigned kNestingRoom = 1500;
constexpr unsigned kStacksBytes = 188;  // function stack and number stack

uint16_t NextToken() {
  FetchToken();
  return Regs.ER(0);
}

uint16_t SkippingMark(uint16_t token) {
  return token == TokenCellAbsoluteMark ? NextToken() : token;
}

// A digit token from `lowest` up to '9': a row's first digit starts at 1 and its second digit at
// 0.
bool IsDigit(uint16_t token, uint16_t lowest) {
  return token >= lowest && token <= 0x39;
}

// Registers R0-R7 kept on the emulated stack while a reference is read.
struct LowRegisters {
  std::array<uint8_t, 8> bytes{};
  LowRegisters() {
    for (unsigned r = 0; r < 8; ++r) bytes[r] = Regs.R[r];
  }
  void Restore() const {
    for (unsigned r = 0; r < 8; ++r) Regs.R[r] = bytes[r];
  }
};

// The kind is the low nibble of a lead byte at or above BcdSpecialLead; an ordinary number gives
// 0.
uint8_t SpecialKind(uint16_t value) {
  uint8_t lead = 0;
  LoadByte(value, lead);
  return lead >= BcdSpecialLead ? static_cast<uint8_t>(lead & 0x0F) : 0;
}

void SetKind(uint16_t value, uint8_t kind) {
  SavedRegisters r0_to_r3(0, 4);
  Regs.SetER(0, value);
  Regs.R[2] = kind;
  BcdSetKind();
}

// Steps 3-6 of a reference that was read: the status.
uint8_t TakeCellValue(uint16_t scan_before, uint8_t row, uint8_t column) {
  const LowRegisters saved;
  // R7 is the scanner's state, which this reference leaves at kAfterOperand. A state of 3 or more
  // first gets an implicit multiply, and a non-zero status from it is passed back with ER14
  // restored.
  if (Regs.R[7] >= 3) {
    InsertImplicitMultiply();
    if (Regs.R[2] != 0) {
      Regs.SetER(14, scan_before);
      return Regs.R[2];
    }
  }
  const uint16_t slot0 = Regs.ER(12);
  Regs.R[0] = row;
  Regs.R[1] = column;
  // With row and column in R0 and R1, SvcCellHasFlag answers non-zero for a cell that
  // FetchCellValue has marked as evaluating. A reference back to such a cell gives its slot the
  // CircularError kind.
  emu::SvcCellHasFlag();
  if (Regs.R[0] != 0) {
    SetKind(slot0, CircularError);
    Regs.SetER(14, scan_before);
    saved.Restore();
    return CircularError;
  }
  Regs.R[0] = row;
  Regs.R[1] = column;
  FetchCellValue();
  const uint8_t* value = GetCellValue(row, column);
  // A cell with no value storage reads as the zero constant.
  const uint16_t source = value != nullptr ? emu::EmuAddressOf(value) : BcdConstZeroAddress();
  Regs.SetER(0, source);
  Regs.SetER(2, slot0);
  CopyNumberOut();
  saved.Restore();
  // Any special kind in the copied value, such as an error or a postponed cell, becomes this
  // reference's status.
  if (const uint8_t kind = SpecialKind(slot0); kind != 0) {
    Regs.SetER(14, scan_before);
    return kind;
  }
  Regs.R[7] = kAfterOperand;
  return 0;
}

}  // namespace

void ParseCellReference() {
  // Absolute marks before the column and before the row are skipped. A column outside A-E gives R0
  // = 0.
  const uint16_t column_token = SkippingMark(Regs.ER(0));
  if (column_token < TokenVariableA || column_token > TokenVariableE) {
    Regs.R[0] = 0;
    return;
  }
  const uint16_t first = SkippingMark(NextToken());
  if (!IsDigit(first, 0x31)) {
    Regs.R[0] = 0;
    return;
  }
  // For example, the tokens '1','2' give row 12, while '1' followed by a non-digit gives row 1 and
  // the scan steps back to the non-digit.
  unsigned row = first & 0x0F;
  if (const uint16_t second = NextToken(); IsDigit(second, 0x30))
    row = 10 * row + (second & 0x0F);
  else
    PreviousTokenPosition();
  if (row > SheetRows) {
    Regs.R[0] = kRowAbove;
    return;
  }
  // On success R0 holds the row, counted from 1, and R1 the column, with A as 1.
  Regs.R[0] = static_cast<uint8_t>(row);
  Regs.R[1] = static_cast<uint8_t>(column_token - TokenVariableA + 1);
}

void HandleCellReference() {
  ReturnSlot frame;
  const uint16_t scan_before = Regs.ER(14);
  const LowRegisters saved;
  ParseCellReference();
  const uint8_t row = Regs.R[0];
  const uint8_t column = Regs.R[1];
  if (row == 0) {
    Regs.SetER(14, scan_before);
    saved.Restore();
    Regs.R[0] = 0;
    return;
  }
  saved.Restore();
  // A row past the sheet is a syntax error. R0 = 1 reports that a reference was read, with its
  // status in R2.
  const uint8_t status = row == kRowAbove ? SyntaxError : TakeCellValue(scan_before, row, column);
  Regs.R[2] = status;
  Regs.R[0] = 1;
}

void FetchCellValue() {
  ReturnSlot frame;
  SavedRegisters er4_to_er7(4, 4);
  const uint8_t row = Regs.R[0];
  const uint8_t column = Regs.R[1];
  uint8_t* formula = GetCellFormula(row, column);
  if (formula == nullptr) return;
  bool evaluate = false;
  // SheetEvalMode 2 evaluates any formula cell for which TestCellValue is false, and mode 1 never
  // evaluates. Other modes evaluate only with auto-calc on.
  if (SheetEvalMode == 2)
    evaluate = !TestCellValue(row, column);
  else if (SheetEvalMode != 1)
    evaluate = IsSetupSS_AutoCalc != 0 && !TestCellValue(row, column);
  if (!evaluate) return;
  // The cell stays marked while its formula runs, so a reference back to it meets the circular
  // check; it is marked evaluated afterwards.
  MarkCellEvaluating(row, column);
  ShowBusyIndicator();
  Regs.SetER(0, emu::EmuAddressOf(formula));
  Regs.R[2] = row;
  Regs.R[3] = column;
  EvaluateReferencedCell();
  UnmarkCellEvaluating(row, column);
  MarkCellEvaluated(row, column);
}

void EvaluateReferencedCell() {
  ReturnSlot frame;
  SavedRegisters all(0, 16);
  const uint16_t text = Regs.ER(0);
  const uint8_t row = Regs.R[2];
  const uint8_t column = Regs.R[3];
  uint8_t* value = GetCellValue(row, column);
  // With less than kNestingRoom bytes of stack above StackFloor, the cell is not evaluated and its
  // value gets CellKindPostponed instead. This bounds the nesting through chains of references.
  if (Regs.SP < emu::StackFloor || unsigned{Regs.SP} - emu::StackFloor < kNestingRoom) {
    if (value != nullptr) SetKind(emu::EmuAddressOf(value), CellKindPostponed);
    return;
  }
  Regs.SetER(14, text);
  // The formula's first token is skipped, and the start after it is pushed as a word so
  // ScanExpressionB can take that word's address in ER0.
  SkipToken();
  const uint16_t start[1] = {Regs.ER(14)};
  emu::EmuPush(start, 2);
  const uint16_t start_word = Regs.SP;
  const uint8_t saved_flags[2] = {Sikisyori1, Sikisyori2};
  const uint16_t saved_start = ScanStartWord;
  {
    // SavedRamBlock holds the function and number stacks for this block's scope, around the nested
    // scan.
    SavedRamBlock stacks(emu::FUNCSTACKTOP.Address(), kStacksBytes);
    std::array<uint8_t, CalcValuePairBytes> record{};
    emu::EmuPush(record.data(), record.size());
    Regs.SetER(0, start_word);
    Regs.SetER(2, Regs.SP);
    ScanExpressionB();
    emu::EmuPop(record.data(), record.size());
    // Only the first BcdBytes of the result record become the cell's value.
    if (value != nullptr) std::copy_n(record.begin(), BcdBytes, value);
  }
  // The scanner's start word and the two Sikisyori flags are restored after the nested scan, and
  // the pushed start word is dropped last.
  ScanStartWord = saved_start;
  Sikisyori1 = saved_flags[0];
  Sikisyori2 = saved_flags[1];
  emu::EmuPop(nullptr, 2);
}

}  // namespace fw
