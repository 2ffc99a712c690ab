// What kind of key a code is, and the codes each mode keeps away from its screens.
#include <algorithm>
#include <span>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"

namespace fw {
namespace {

// SelectKeyFilter turns any code in the current mode's list into 0. Only the spreadsheet list
// lacks 0xA5, and only the default list holds 0xE9.
constexpr uint16_t SpreadsheetFilter[] = {0x7E, 0x7F, 0xAA, 0xFC4F, 0xFC51};
constexpr uint16_t EquationVerifyFilter[] = {0xFC5D, 0xFC5E, 0xFC5F, 0xFC4E, 0xD7, 0xFD18, 0x87,
                                             0xFC4F, 0x7E,   0x7F,   0xAA,   0xA5, 0xFC51};
constexpr uint16_t EquationSub8Filter[] = {0x7E,   0x7F,   0xAA,   0xFC4F, 0xA5,
                                           0xFC51, 0xFC5F, 0xFC4E, 0xFD18, 0x87};
constexpr uint16_t TableVerifyFilter[] = {0xFD18, 0x87, 0x7E, 0x7F, 0xAA, 0xA5, 0xFC4F, 0xFC51};
constexpr uint16_t MathBoxFilter[] = {0xFC5E, 0xFC5D, 0xFC5F, 0xFC4E, 0xAA, 0xFC4F, 0x7E, 0x7F, 0xA5, 0xFC51};
constexpr uint16_t DefaultFilter[] = {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9};

// The verify screen test comes before the sub-mode test, so the equation verify screen wins over
// MODE_sub 8.
std::span<const uint16_t> FilterOfMode() {
  switch (MODE_Main) {
    case ModeSpreadsheet:
      return SpreadsheetFilter;
    case ModeEquation:
      if (IsVerify && StateDisp == DispCoefficientEditor && StateDispSub == 4) return EquationVerifyFilter;
      if (MODE_sub == 8) return EquationSub8Filter;
      return DefaultFilter;
    case ModeFunctionTable:
      if (StateDisp == DispList && IsVerify) return TableVerifyFilter;
      return DefaultFilter;
    case ModeMathBox:
      return MathBoxFilter;
    default:
      return DefaultFilter;
  }
}

}  // namespace

// Left and right are set apart as 0xFC01. Every other code falls into its high byte class: 0x0031
// gives 0x0000 and 0xFD18 gives 0xFD00.
uint16_t ClassifyKeyCode(uint16_t code) {
  if (code == KeyCodeRight || code == KeyCodeLeft) return 0xFC01;
  if ((code & 0xFF00) == 0xFC00) return 0xFC00;
  return code & 0xFF00;
}

// Outside the 0xFC page, any nonzero code is a token key. Inside it, only EDIT and the template
// codes are.
bool IsTokenKeyCode(uint16_t code) {
  if ((code >> 8) != 0xFC) return code != 0;
  return code == KeyCodeEdit || IsTemplateKeyCode(code);
}

bool IsTemplateKeyCode(uint16_t code) {
  return code >= KeyCodeFirstTemplate && code <= KeyCodeLastTemplate;
}

bool IsValueCommandKeyCode(uint16_t code) {
  return code == 0xFC31 || (code >= 0xFC36 && code <= 0xFC3B);
}

// Returns the code unchanged, or 0 when the mode's filter lists it.
uint16_t SelectKeyFilter(uint16_t code) {
  const std::span<const uint16_t> filter = FilterOfMode();
  return std::find(filter.begin(), filter.end(), code) != filter.end() ? 0 : code;
}

}  // namespace fw
