/*
 * Gives each setup item code the setting it writes and the value it writes there, in one table,
 * and lets callers read and write that setting without knowing where it lives. A SetupSetting
 * holds a kind and one or two addresses; Address picks the f(x) or g(x) word from graph_edit_fxgx
 * at the moment of the call, so the same row follows whichever function is being edited. Get and
 * Set share that choice, and the input and output forms are combined into and split from one 0-3
 * value. FindSetupItem is the only way into the table; the writing side and the marking side both
 * use it.
 */
#include "firmware/system/screens/setup_items.h"

#include <array>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"

namespace fw {
namespace {

using Follow = SetupFollow;
using Mark = SetupMark;

// Reads and writes graph_show_gx while graph_edit_fxgx is non-zero, else graph_show_fx; the line
// type below works the same way.
constexpr SetupSetting ChosenShow{graph_show_fx, graph_show_gx};
constexpr SetupSetting ChosenLineType{graph_line_type_fx, graph_line_type_gx};

// Each code has at most one row, and codes missing from the table (0xEC1F, 0xEC20, 0xEC23 and
// others) get null from FindSetupItem. Rows without a follow or mark use Plain and Exact. The
// Digits rows 0xEC05-0xEC0E all write 8 and 0xEC0F-0xEC18 all write 9 to SETUP_DISP. Their digit
// count is taken from the item's place in FixDigitsItems or SciDigitsItems, not from this table.
// Rows marked None are never shown as chosen.
constexpr std::array SetupItems{
    SetupItem{0xEC02, SETUP_ANGLE, 4},
    SetupItem{0xEC03, SETUP_ANGLE, 5},
    SetupItem{0xEC04, SETUP_ANGLE, 6},
    SetupItem{0xEC05, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC06, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC07, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC08, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC09, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC0A, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC0B, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC0C, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC0D, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC0E, SETUP_DISP, 8, Follow::Digits},
    SetupItem{0xEC0F, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC10, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC11, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC12, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC13, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC14, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC15, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC16, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC17, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC18, SETUP_DISP, 9, Follow::Digits},
    SetupItem{0xEC19, SETUP_DISP, 0},
    SetupItem{0xEC1A, SETUP_DISP, 4},
    SetupItem{0xEC1B, IsSetupComplexDisp, 1, Follow::ComplexForm},
    SetupItem{0xEC1C, IsSetupComplexDisp, 0, Follow::ComplexForm, Mark::OrOther},
    SetupItem{0xEC1D, IsFrequency, 1, Follow::EmptyList},
    SetupItem{0xEC1E, IsFrequency, 0, Follow::EmptyList, Mark::OrOther},
    SetupItem{0xEC21, IsSetupDOT, 1, Follow::Plain, Mark::None},
    SetupItem{0xEC22, IsSetupDOT, 0, Follow::Plain, Mark::None},
    SetupItem{0xEC25, SetupSetting::InputOutput(), 0, Follow::InputForm},
    SetupItem{0xEC26, SetupSetting::InputOutput(), 1, Follow::InputForm},
    SetupItem{0xEC27, SetupSetting::InputOutput(), 2, Follow::InputForm},
    SetupItem{0xEC28, SetupSetting::InputOutput(), 3, Follow::InputForm},
    SetupItem{0xEC29, SETUP_MultiLineFontSize, 14, Follow::FontSize},
    SetupItem{0xEC2A, SETUP_MultiLineFontSize, 10, Follow::FontSize},
    SetupItem{0xEC2B, SETupAPO, 0, Follow::NoRebuild},
    SetupItem{0xEC2C, SETupAPO, 1, Follow::NoRebuild},
    SetupItem{0xEC2D, SETupTableGX, 0, Follow::EmptyList},
    SetupItem{0xEC2E, SETupTableGX, 1, Follow::EmptyList},
    SetupItem{0xEC2F, SETupTableGX, 2, Follow::EmptyList, Mark::OrOther},
    SetupItem{0xEC30, IsSetupFRACabc, 1, Follow::Plain, Mark::None},
    SetupItem{0xEC31, IsSetupFRACabc, 0, Follow::Plain, Mark::None},
    SetupItem{0xEC32, Setup_dispEXPI, 0},
    SetupItem{0xEC33, Setup_dispEXPI, 1, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC34, IsSetupEqnComplexResult, 1},
    SetupItem{0xEC35, IsSetupEqnComplexResult, 0, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC36, IsSetupSeparationDisp, 1},
    SetupItem{0xEC37, IsSetupSeparationDisp, 0, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC38, IsSetupSimpMAN, 0, Follow::Simplification},
    SetupItem{0xEC39, IsSetupSimpMAN, 1, Follow::Simplification, Mark::OrOther},
    SetupItem{0xEC3A, IsSetupENGDisp, 1, Follow::Plain, Mark::None},
    SetupItem{0xEC3B, IsSetupENGDisp, 0, Follow::Plain, Mark::None},
    SetupItem{0xEC40, IsSetupSS_AutoCalc, 1},
    SetupItem{0xEC41, IsSetupSS_AutoCalc, 0, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC42, IsSetupSS_ShowCellNumber, 0},
    SetupItem{0xEC43, IsSetupSS_ShowCellNumber, 1, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC44, SETUP_QRversion, 3},
    SetupItem{0xEC45, SETUP_QRversion, 11},
    SetupItem{0xEC47, Setup_algoBackground, 0, Follow::Plain, Mark::None},
    SetupItem{0xEC48, Setup_algoBackground, 1, Follow::Plain, Mark::None},
    SetupItem{0xEC49, Setup_algoBackground, 2, Follow::Plain, Mark::None},
    SetupItem{0xEC4A, Setup_algoBackground, 3, Follow::Plain, Mark::None},
    SetupItem{0xEC4B, Setup_algoUnit, 0, Follow::Plain, Mark::None},
    SetupItem{0xEC4C, Setup_algoUnit, 1, Follow::Plain, Mark::None},
    SetupItem{0xEC4D, ChosenShow, 1, Follow::ShowIfDefined},
    SetupItem{0xEC4E, ChosenShow, 0, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC54, ChosenLineType, 0},
    SetupItem{0xEC55, ChosenLineType, 1},
    SetupItem{0xEC56, ChosenLineType, 2},
    SetupItem{0xEC57, ChosenLineType, 3},
    SetupItem{0xEC58, graph_label_on, 1, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC59, graph_label_on, 0},
    SetupItem{0xEC5A, graph_grid_on, 1},
    SetupItem{0xEC5B, graph_grid_on, 0},
    SetupItem{0xEC5C, graph_grid_on, 2},
    SetupItem{0xEC5D, graph_axis_on, 1, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC5E, graph_axis_on, 0},
    SetupItem{0xEC5F, graph_derivative_on, 1, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC60, graph_derivative_on, 0},
    SetupItem{0xEC61, graph_function_on, 1, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC62, graph_function_on, 0},
    SetupItem{0xEC65, graph_zoom_factor, 2},
    SetupItem{0xEC66, graph_zoom_factor, 3},
    SetupItem{0xEC67, graph_zoom_factor, 10, Follow::Plain, Mark::OrOther},
    SetupItem{0xEC68, IsVerify, 1, Follow::Verify},
    SetupItem{0xEC69, IsVerify, 0, Follow::Verify},
};

}  // namespace

// Byte and Word settings store one address in both fields, so only ChosenFunctionWord can return
// of_g_.
uint16_t SetupSetting::Address() const {
  return kind_ == Kind::ChosenFunctionWord && graph_edit_fxgx != 0 ? of_g_ : of_f_;
}

// Byte reads 8 bits; Word and ChosenFunctionWord both fall to the 16-bit read in the default case.
uint16_t SetupSetting::Get() const {
  switch (kind_) {
    case Kind::Byte:
      return emu::RamU8{Address()};
    case Kind::InputOutput:
      // Only 0 and 1 in each byte map to a value. Anything larger gives NoValue (0xFFFF), which
      // equals no row's value, so no input/output row is marked.
      if (IsSetupMathLineOUT > 1 || IsSetup2D > 1) return NoValue;
      // For example, IsSetup2D 0 with IsSetupMathLineOUT 1 gives 2 + 1 = 3; IsSetup2D 1 with 0
      // gives 0.
      return static_cast<uint16_t>((IsSetup2D == 1 ? 0 : 2) + IsSetupMathLineOUT);
    default:
      return emu::RamU16{Address()};
  }
}

void SetupSetting::Set(uint16_t value) const {
  switch (kind_) {
    case Kind::Byte:
      // Only the low byte of the value is kept.
      emu::RamU8{Address()} = static_cast<uint8_t>(value);
      return;
    case Kind::InputOutput:
      // The switch of input form compares with the form in force, so it writes IsSetup2D itself.
      ApplyInputFormSetting(value < 2 ? 1 : 0);
      // The low bit picks the output form, so value 3 writes 1 here and Get then adds it to 2.
      IsSetupMathLineOUT = static_cast<uint8_t>(value & 1);
      return;
    default:
      // A ChosenFunctionWord write lands in the f(x) or g(x) word according to graph_edit_fxgx at
      // this moment.
      emu::RamU16{Address()} = value;
      return;
  }
}

// A linear scan that returns the first row with this code. ApplySetupItem treats null as "write
// nothing, apply rule R", and IsChosen treats it as never chosen.
const SetupItem* FindSetupItem(uint16_t item) {
  for (const SetupItem& row : SetupItems)
    if (row.item == item) return &row;
  return nullptr;
}

}  // namespace fw
