#include "firmware/system/screens/menu_visibility.h"

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"

namespace fw {
namespace {

// The spreadsheet's screens (StateDisp) and the fill form's row (StateDispSub) for its text.
constexpr uint8_t SheetFillTextRow = 1;

bool Recalling() {
  return gRclStrSW != 0;
}
bool InTable() {
  return TableCursor != 0;
}
bool Verifying() {
  return IsVerify != 0;
}
bool OnFreshLine() {
  return StateDispSub == 0 || StateDispSub == 0x10;
}

// The equation being verified is typed in.
bool EquationVerifyInput() {
  return Verifying() && MODE_Main == ModeEquation && StateDisp == DispCoefficientEditor && StateDispSub == 4;
}

bool CalculusAllowedMode() {
  return MODE_Main != ModeComplex && MODE_Main != ModeMathBox && MODE_Main != ModeTenVariables;
}

bool ListEntryMode(uint8_t mode) {
  return MODE_Main == mode && (StateDisp == DispCalculation || MODE_sub >= 4);
}

// The modes where a calculation line accepts the analysis functions.
bool RuleM() {
  return (MODE_Main == ModeCalculation && OnFreshLine() && !Verifying()) || ListEntryMode(ModeMatrix) ||
         ListEntryMode(ModeVector) ||
         (MODE_Main == ModeStatistics && StateDisp == DispCalculation && !Verifying());
}

// The sheet, where a cell is typed, or the first row of its fill form, which takes the text
// to fill with: the places where a range of cells means something.
bool SheetFormulaTyped() {
  return MODE_Main == ModeSpreadsheet &&
         (StateDisp == DispSheet || (StateDisp == DispForm && StateDispSub == SheetFillTextRow));
}

bool EquationPolynomialLine() {
  return MODE_Main == ModeEquation && MODE_sub == 8 && StateDispSub != 2;
}

}  // namespace

bool IsItemConditionMet(uint8_t condition) {
  const bool g = Recalling();
  const bool t = InTable();
  switch (condition) {
    case 0x01:
    case 0x02:
      return !g && (t || (CalculusAllowedMode() && !EquationVerifyInput()));
    case 0x03:
    case 0x04:
      return !g && (t || (CalculusAllowedMode() && !(MODE_Main == ModeEquation && MODE_sub == 8) &&
                          !EquationVerifyInput()));
    case 0x05:
      return !g && (t || RuleM());
    case 0x08:
    case 0x09:
      return !g && !t && RuleM();
    case 0x06:
    case 0x0F:
      return !g && !t && MODE_Main == ModeCalculation && OnFreshLine() && !Verifying();
    case 0x07:
      return !g && !t && IsSetup2D == 1 &&
             ((MODE_Main == ModeCalculation && OnFreshLine()) || EquationPolynomialLine());
    case 0x0B:
      return !g && !t && MODE_Main == ModeCalculation;
    case 0x0C:
      return t || (!g && MODE_Main != ModeComplex && !EquationVerifyInput());
    case 0x0D:
    case 0x0E:
      if (g || t) return true;
      return !(Verifying() && (MODE_Main == ModeCalculation || MODE_Main == ModeComplex)) &&
             !(MODE_Main == ModeFunctionTable && StateDisp == DispList && IsVerify == 1) &&
             !EquationVerifyInput() && !(MODE_Main == ModeEquation && MODE_sub == 8);
    case 0x12:
      return MODE_Main == ModeStatistics && MODE_sub != 3;
    case 0x13:
      return MODE_Main == ModeStatistics && MODE_sub == 3;
    case 0x16:
      return !g && !t && IsVerify == 1 && MODE_Main != ModeEquation && MODE_Main != ModeFunctionTable;
    case 0x17:
      return !t && MODE_Main == ModeComplex;
    case 0x18:
      return MODE_Main == ModeStatistics && StateDisp == DispCalculation && !g && !t;
    case 0x19:
      return !g && !t &&
             (EquationPolynomialLine() ||
              (EquationVerifyInput() && IsSetupEqnComplexResult != 0 && MODE_sub >= 4 && MODE_sub <= 6));
    case 0x1A:
      return !g && !t && ListEntryMode(ModeMatrix);
    case 0x1B:
      return !g && !t && ListEntryMode(ModeVector);
    case 0x1C:
      return SheetFormulaTyped() && !g && !t;
    case 0x1D:
      return MODE_Main == ModeTenVariables && StateDisp == DispCalculation && !g && !t;
    case 0x1E:
      return Verifying();
    case 0x1F:
      return !Verifying();
    case 0x31:
      return !g;
    default:
      return false;
  }
}

bool IsItemShown(uint8_t condition) {
  if (condition == 0 || IsItemConditionMet(condition)) return true;
  switch (condition) {
    case 0x2A:
      return TableCursor != TableCursorDefiningF;
    case 0x2B:
      return TableCursor != TableCursorDefiningG;
    case 0x29:
      return TableCursor == 0 && (StateDisp == DispCalculation || StateInput != InputTyping) &&
             !(MODE_Main == ModeFunctionTable && StateDisp == DispForm);
    case 0x10:
      return MODE_Main != ModeStatistics || MODE_sub != 1;
    case 0x11:
      return MODE_Main != ModeStatistics || MODE_sub <= 1;
    case 0x14:
      return IsFrequency != 0;
    case 0x2C:
      return IsVerify == 0;
    case 0x2D:
      return IsMathInput();
    case 0x2E:
      return Store_Enable != 0;
    case 0x2F:
      return Recall_Enable != 0;
    case 0x30:
      return Edit_Enable != 0;
    default:
      break;
  }
  if (IsResultItemShown(condition)) return true;
  if (condition == 0x37) return IsSetupEqnComplexResult == 0;
  if (condition >= 0x32 && condition <= 0x36) return MODE_Main == ModeGraph && graph_view_id != GraphListView;
  return false;
}

}  // namespace fw
