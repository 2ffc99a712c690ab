/*
 * Recalls and stores the calculator's variable slots as a record of a real part followed by an
 * imaginary part. It also reads what each distribution screen row holds from a byte table, and
 * locates list cells in APPWORK. RecallVariable copies the real part from a slot or from
 * MathBoxValue. Outside natural display it prepares each part and turns a fraction into an
 * improper fraction. StoreVariable keeps the imaginary part only when ComplexValuesAllowed says
 * so. ListCellAddress and ListColumnCount read the same mode globals, so both answer for the
 * current screen.
 */
#include "firmware/system/calc/stored_variables.h"

#include <array>
#include <cstring>

#include "firmware/apps/mathbox_work.h"
#include "firmware/number/bcd_display_settings.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Equation sub-modes 4 to 6 are the only equation modes whose results may keep an imaginary part.
constexpr uint8_t EquationComplexFirst = 4;
constexpr uint8_t EquationComplexLast = 6;

// Rows of five bytes by distribution type and sub-state; the types 4-7 have a row for a
// single value and, four rows further, one for a list. The last byte ends the table.
constexpr std::array<uint8_t, 56> DistrResultKinds{
    1, 3,  2,  10, 0,   //
    4, 5,  3,  2,  10,  //
    6, 3,  2,  10, 0,   //
    1, 7,  8,  10, 0,   //
    1, 7,  8,  10, 0,   //
    1, 9,  10, 0,  0,   //
    1, 9,  10, 0,  0,   //
    7, 8,  10, 0,  0,   //
    7, 8,  10, 0,  0,   //
    9, 10, 0,  0,  0,   //
    9, 10, 0,  0,  0,   //
    0,
};

// Complex mode always allows complex values; equation mode allows them only in sub-modes 4-6, with
// the complex-result setup at 1 and the calculation display showing.
bool ComplexValuesAllowed() {
  if (MODE_Main == ModeComplex) return true;
  return MODE_Main == ModeEquation && MODE_sub >= EquationComplexFirst && MODE_sub <= EquationComplexLast &&
         IsSetupEqnComplexResult == 1 && StateDisp == DispCalculation;
}

// An exact fraction becomes numerator + whole part x denominator over the denominator; the
// imaginary half of the record serves as scratch for the denominator.
uint8_t ToImproperFraction(uint8_t* real, uint8_t* scratch) {
  // Three copies of the one fraction each go through a different part conversion. The product is
  // added into `real` only after the multiply, so the order of these calls matters.
  BcdNumber whole{};
  std::memcpy(whole.data(), real, BcdBytes);
  std::memcpy(scratch, real, BcdBytes);
  emu::CallBcdPartConvert0(whole.data());
  emu::CallBcdPartConvert1(real);
  emu::CallBcdPartConvert2(scratch);
  emu::CallBcdMul(whole.data(), scratch);
  emu::CallBcdAddAlt(real, whole.data());
  // This status is what RecallVariable returns for a variable slot.
  return emu::CallBcdWholePairFraction(real, scratch);
}

}  // namespace

uint8_t RecallVariable(uint8_t slot, ValueRecord record) {
  if (slot > RecallMathBoxValue) return BcdKindInvalid;
  const bool exact = NaturalDisplayOn();
  uint8_t* real = record.data();
  uint8_t* imaginary = record.data() + BcdBytes;
  const bool math_box = slot == RecallMathBoxValue;
  // The slot is cast to a VariableSlot only when it is 0-10, because 11 has already been taken as
  // the work value.
  const auto source = math_box ? MathBoxValue : VariableSlotRe(static_cast<VariableSlot>(slot));
  std::memcpy(real, source.Data(), BcdBytes);
  uint8_t status = 0;
  if (!exact) {
    emu::CallBcdPrepareOperand(real);
    // Only a value in fraction form is rewritten; `imaginary` is used as scratch here, before it
    // receives its own part.
    if (BcdFlagNibble(real[0]) == BcdFractionForm) status = ToImproperFraction(real, imaginary);
  }
  // The work value has no imaginary part, so it is set to 0 and that call's result is returned.
  if (math_box) return emu::CallBcdSetSmallInt(0, imaginary);
  // The copy must come after ToImproperFraction, which used this half as scratch.
  std::memcpy(imaginary, VariableSlotIm(static_cast<VariableSlot>(slot)).Data(), BcdBytes);
  if (!exact) emu::CallBcdPrepareOperand(imaginary);
  return status;
}

void StoreVariable(uint8_t slot, ConstValueRecord record) {
  // Slot 11, the work value, is readable but cannot be stored.
  if (slot >= VariableSlotCount) return;
  const auto variable = static_cast<VariableSlot>(slot);
  std::memcpy(VariableSlotRe(variable).Data(), record.data(), BcdBytes);
  uint8_t* imaginary = VariableSlotIm(variable).Data();
  // Zeroing the imaginary part keeps a real-only store from leaving an older imaginary part
  // behind.
  if (ComplexValuesAllowed())
    std::memcpy(imaginary, record.data() + BcdBytes, BcdBytes);
  else
    std::memset(imaginary, 0, BcdBytes);
}

namespace {

// For example, type 5 as a list at row 2 gives shift 4 and index 5 x 8 + 2 = 42, which is 10, the
// execute row. As a single value it gives index 22, which is 8. The check on type comes after the
// arithmetic, so a type below 1, which would give a negative index, still answers 0.
uint8_t DistrKindAt(int type, uint8_t list, int row) {
  const int shift = type >= 4 && list == 1 ? 4 : 0;
  const int index = 5 * (type - 1 + shift) + row;
  if (type < 1 || index >= static_cast<int>(DistrResultKinds.size())) return 0;
  return DistrResultKinds[static_cast<std::size_t>(index)];
}

}  // namespace

// Only type >= 1 and the table's end bound this lookup, not the 1-7 and 0-4 ranges that
// DistrParamKind checks.
uint8_t DistrResultKind() {
  return DistrKindAt(MODE_sub, IsDistr_List, StateDispSub);
}

uint8_t DistrParamKind(uint8_t type, uint8_t list, uint8_t row) {
  if (type < 1 || type > 7 || row >= 5) return 0;
  return DistrKindAt(type, list, row);
}

bool IsTableListState() {
  return MODE_Main == ModeFunctionTable && StateDisp == DispList;
}

// In statistics the count is 1, plus a second column unless MODE_sub is 1, plus a frequency
// column. For example, MODE_sub 2 with frequency gives 3 columns.
uint8_t ListColumnCount() {
  if (MODE_Main == ModeFunctionTable) return SETupTableGX != 0 ? 2 : 3;
  if (MODE_Main == ModeDistribution) return 2;
  return static_cast<uint8_t>(1 + (MODE_sub != 1 ? 1 : 0) + (IsFrequency == 1 ? 1 : 0));
}

uint8_t ListCellAddress(uint8_t column, uint8_t row, uint16_t& cell) {
  if (row == 0 || row > xListLine) return ListCellNone;
  const bool one_variable_statistics =
      MODE_Main != ModeFunctionTable && MODE_Main != ModeDistribution && MODE_sub == 1;
  // One-variable data keep their frequencies in the second column.
  if (one_variable_statistics && column == 2) column = 1;
  // For example, column 1, row 3 with 3 columns gives cell 1 + 3 x 2 = 7, at APPWORK + 14 x 7 =
  // APPWORK + 98.
  const uint32_t number = column + uint32_t{ListColumnCount()} * (row - 1u);
  const uint32_t address = emu::APPWORK.Address() + BcdBytes * number;
  // The whole 14-byte cell must fit before APPWORK's end, or `cell` is left unchanged.
  if (address + BcdBytes > emu::APPWORK.End()) return ListCellNone;
  cell = static_cast<uint16_t>(address);
  return ListCellFound;
}

}  // namespace fw
