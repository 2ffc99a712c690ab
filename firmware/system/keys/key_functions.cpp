// The key functions of CATALOG, QR, FUNCTION and S<>D, and the check that keeps the key
// functions away from screens that cannot take their results.
#include "firmware/system/keys/key_functions.h"

#include <algorithm>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/sheet_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/result_display.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {
namespace {

// StateConve for each conversion of the result-format list.
struct Conversion {
  uint16_t item;
  uint8_t state;
};
// RunFormatMenu looks a chosen item up here after its special cases. An item missing from the
// table leaves NowKeyCode at 0.
constexpr Conversion Conversions[] = {
    {DecimalFormItem, 10},   {PrimeFactorsItem, 15},   {UnlistedConversionItem, 14},
    {MixedFractionItem, 12}, {SexagesimalFormItem, 2}, {RecurringDecimalItem, 1},
};

// The fraction-or-sexagesimal item: the sexagesimal text for a real part that carries the
// mark, unless a negative real result is shown in its polar view.
uint8_t ExactFormState() {
  // KEKKADATA holds the real part and then the imaginary part, BcdBytes each. A zero imaginary
  // part with a negative real part in view kind 0 gives 0x0D, whatever the real part's top nibble
  // holds.
  BcdNumber real{};
  BcdNumber imaginary{};
  std::copy_n(emu::KEKKADATA.Data(), BcdBytes, real.begin());
  std::copy_n(emu::KEKKADATA.Data() + BcdBytes, BcdBytes, imaginary.begin());
  const bool imaginary_zero = emu::CallBcdSignOf(imaginary.data()) == BcdSignZero;
  const bool real_negative = emu::CallBcdSignOf(real.data()) == BcdSignNegative;
  if (imaginary_zero && real_negative && ResultViewKind() == 0) return 0x0D;
  return (real[0] & 0xF0) == 0x40 ? 0x1D : 0x0D;
}

// The base-N mode has no menu: S<>D steps through the bases.
uint8_t StepBase() {
  // Sub-mode 1 gives 0xFC33, 9 gives 0xFC35, 15 gives 0xFC32, and any other gives 0xFC34. The 3
  // reports a chosen item, so GetKey passes that code on.
  switch (MODE_sub) {
    case 1:
      NowKeyCode = 0xFC33;
      break;
    case 9:
      NowKeyCode = 0xFC35;
      break;
    case 15:
      NowKeyCode = 0xFC32;
      break;
    default:
      NowKeyCode = 0xFC34;
      break;
  }
  return 3;
}

void ClearEngineeringState() {
  ENGminmax = 0;
  IsENGFormat = 0;
}

}  // namespace

uint8_t RunCatalogMenu() {
  CatalogSearch = 0;
  uint16_t code = CatalogList;
  const uint8_t result = SelectFromList(code);
  // Result 2 passes the chosen code and result 4 is HOME. The cell range item picks a reference
  // and reports 1 with NowKeyCode left as the caller set it. Every other result gives 0.
  if (result == 2) {
    NowKeyCode = code;
    return 1;
  }
  if (result == 4) {
    NowKeyCode = KeyCodeHome;
    return 4;
  }
  if (result == 3 && code == CatalogCellRangeItem) {
    PickCellReference();
    return 1;
  }
  return 0;
}

uint8_t RunQrKey() {
  const uint8_t answer = ShowQrCode(QrKindScreen, QrOnSecondPage);
  switch (answer) {
    case QrAnswerHome:
      ErrorToHOME = 1;
      NowKeyCode = KeyCodeHome;
      return 4;
    case QrAnswerTextRefused:
      return ShowMessageScreen(MessageScreenQrRefused) == KeyCodeHome ? 4 : 1;
    case QrAnswerTextFailed: {
      // IsWriteVRAM is saved and put back around ShowError, so it holds the same value after the
      // error screen as before.
      const uint8_t write_page = IsWriteVRAM;
      ShowError(BreakError);
      IsWriteVRAM = write_page;
      return 1;
    }
    // Answers 0 and 1 pass straight through; any unknown answer counts as 1.
    case 0:
    case 1:
      return answer;
    default:
      return 1;
  }
}

uint8_t RunFunctionMenu() {
  // bSetDispType is saved and restored on every path through the list and the edit screen.
  const uint8_t display_type = bSetDispType;
  uint16_t code = FunctionList;
  uint8_t result = SelectFromList(code);
  if (result == 2) {
    NowKeyCode = code;
  } else if (result == 3 && (code == DefineFItem || code == DefineGItem)) {
    // An edit result of 4 becomes this menu's 4. In table mode, a nonzero definition recalculates
    // the rows and returns the screen to the list.
    const uint8_t defined = RunExpressionEditScreen(code);
    if (defined == 4) {
      result = 4;
    } else if (defined != 0 && MODE_Main == ModeFunctionTable) {
      CalculateTableRows(defined);
      StateDisp = DispList;
    }
  }
  bSetDispType = display_type;
  return result;
}

uint8_t RunFormatMenu() {
  if (MODE_Main == ModeBaseN) return StepBase();
  uint16_t code = ResultFormatList;
  const uint8_t result = SelectFromList(code);
  if (result == 4) {
    ClearEngineeringState();
    NowKeyCode = KeyCodeHome;
    return 4;
  }
  // A result of 4 is HOME and 0 means nothing was chosen. Any other result except 3 passes with
  // NowKeyCode cleared. Only 3, an item chosen, changes the result form.
  if (result == 0) return 0;
  if (result != 3) {
    NowKeyCode = 0;
    return result;
  }
  // The shown form is read before StateConve is cleared, because OtherFractionForm needs the form
  // that was on screen.
  const uint8_t shown_form = StateConve & 0x0F;
  ClearEngineeringState();
  StateConve = 0;
  IsResScrol = 0;
  NowKeyCode = KeyCodeEngineeringStep;  // the calculation screen redraws the result
  if (code == StandardFormItem) {
    StateConve = ExactFormState();
    return 3;
  }
  if (code == FractionFormsItem) {  // a b/c <> d/c: to the other fraction form
    StateConve = OtherFractionForm(shown_form);
    return 3;
  }
  if (code == RectangularFormItem || code == PolarFormItem) {
    ResetResultView();
    ComplexDispState = code == RectangularFormItem ? 1 : 2;
    return 3;
  }
  for (const Conversion& c : Conversions) {
    if (c.item == code) {
      StateConve = c.state;
      return 3;
    }
  }
  // An unknown item still reports 3, but with NowKeyCode 0, so GetKey returns 0.
  NowKeyCode = 0;
  return 3;
}

bool IsKeyFunctionBlocked(uint8_t flag) {
  // Flag 0 (the variable switches) and flag 1 (the format key) differ in two places. Typing blocks
  // both, except that flag 1 passes in base-N. The outcome bit blocks only flag 1.
  if (StateInput == InputTyping && !(MODE_Main == ModeBaseN && flag != 0)) return true;
  if ((StateInputSub & InputSubOutcomeBit) && flag != 0) return true;
  switch (MODE_Main) {
    case ModeEquation:
      return MODE_sub == 8;
    case ModeFunctionTable:
      return StateDisp == DispForm;
    case ModeSpreadsheet:
      return SheetFillKind == 1 || SheetFillKind == 2 ||
             (IsSetupSS_ShowCellNumber == 0 && flag != 0 && SheetCursorHoldsFormula());
    case ModeDistribution:
      return StateDisp == DispValueView;
    case ModeMathBox: {
      // In the math box, only tools 9, 10 and 16 leave the key functions open.
      const uint8_t tool = emu::APPWORK[0];
      return tool != 9 && tool != 10 && tool != 16;
    }
    default:
      return false;
  }
}

}  // namespace fw
