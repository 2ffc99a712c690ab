// The table's rows generated from Start, End and Step.
#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/apps/table_app.h"
#include "firmware/apps/table_evaluation.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/errors.h"
#include "firmware/system/screens/list_editor.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

constexpr uint8_t XSlot = 7;
constexpr uint8_t MostStepsBoth = 29;  // 30 rows of three cells
constexpr uint8_t MostStepsOne = 44;   // 45 rows of two

// Copies only the BcdBytes of the number from the RAM area.
BcdNumber Read(const emu::RamArea& area) {
  BcdNumber number;
  std::memcpy(number.data(), area.Data(), BcdBytes);
  return number;
}

// The exponent of a plain number, from its word of exponent + 100 in BCD.
int ExponentOf(const BcdNumber& number) {
  // The exponent word is stored low byte first.
  unsigned word = number[BcdExponentLow] | (unsigned{number[BcdExponentHigh]} << 8);
  // Removing the negative marker makes negative and positive numbers read the same exponent
  // digits.
  if (word >= BcdNegativeWord) word -= BcdNegativeWord;
  // Three BCD digits form exponent + 100. For example, a word of 0x101 gives 101, which is
  // exponent 1.
  const int biased = static_cast<int>(((word >> 8) & 0xF) * 100 + ((word >> 4) & 0xF) * 10 + (word & 0xF));
  return biased - 100;
}

// Steps from the whole part of q, read from its leading digits; -1 when there are more than
// the table can take.
int StepCount(const BcdNumber& whole) {
  // A zero quotient means Start equals End: zero steps and a single row.
  if (emu::CallBcdSignOf(whole.data()) == BcdSignZero) return 0;
  const int exponent = ExponentOf(whole);
  // For a whole number of 25, the exponent is 1 and the lead digit is 2; the next nibble is 5, so
  // the count is 25. Other exponents keep -1.
  const int lead = whole[0] & 0x0F;
  int count = -1;
  if (exponent == 0) count = lead;
  if (exponent == 1) count = 10 * lead + (whole[1] >> 4);
  const int most = SETupTableGX == 0 ? MostStepsBoth : MostStepsOne;
  return count >= 0 && count <= most ? count : -1;
}

void ClearX() {
  const std::array<uint8_t, ValueRecordBytes> zero{};
  StoreVariable(XSlot, zero);
}

}  // namespace

// Computes q = (End - Start) / Step and turns its whole part into a step count. For example, Start
// 1, End 5 and Step 0.5 give q = 8 and nine rows. If q is negative, the stored Step is negated so
// it moves toward End. For example, Start 5, End 1 and Step 1 become Step -1 with q = 4.
uint8_t BuildTableFromRange() {
  if (emu::CallBcdSignOf(TableStep.Data()) == BcdSignZero) return RangeError;
  const BcdNumber start = Read(TableStart);
  const BcdNumber end = Read(TableEnd);
  BcdNumber q = start;
  emu::CallBcdNegate(q.data());
  emu::CallBcdAdd(q.data(), end.data());
  emu::CallBcdDiv(q.data(), TableStep.Data());
  // A failed adjustment means the quotient overflowed.
  if (emu::CallBcdAdjustKeepFlag(q.data()) != 0) return MathError;
  if (emu::CallBcdSignOf(q.data()) == BcdSignNegative) {
    emu::CallBcdNegate(TableStep.Data());
    emu::CallBcdAbs(q.data());
  }
  emu::CallBcdIntPart(q.data());
  const int steps = StepCount(q);
  if (steps < 0) return RangeError;

  // The list is emptied before any row is written, so the new rows start from cleared cells.
  ClearListData();
  const BcdNumber step = Read(TableStep);
  const bool falling = emu::CallBcdSignOf(step.data()) == BcdSignNegative;
  BcdNumber x = start;
  // This writes steps + 1 rows, from row 1. A rounded x that passes End stops the loop early.
  for (int i = 1; i <= steps + 1; ++i) {
    if (i > 1) {
      uint8_t status = emu::CallBcdAdd(x.data(), step.data());
      if (status == 0) status = emu::CallBcdAdjustKeepFlag(x.data());
      if (status != 0) {
        // An overflow while stepping leaves no partial table and no stale x.
        ClearListData();
        ClearX();
        return status;
      }
      const uint8_t relation = emu::CallBcdCompare(x.data(), end.data());
      // A falling range stops once x drops below End, and a rising range stops once x exceeds End.
      if (relation == (falling ? BcdLess : BcdGreater)) break;
    }
    // Each written row extends the rows in use by one.
    xListLine = static_cast<uint8_t>(xListLine + 1);
    if (uint8_t* cell = TableCell(0, static_cast<uint8_t>(i))) std::copy(x.begin(), x.end(), cell);
  }
  // Fills both function columns for the rows just written.
  CalculateTableRows(TableBoth);
  return 0;
}

}  // namespace fw
