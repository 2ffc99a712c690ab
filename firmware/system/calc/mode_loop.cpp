/*
 * Switches modes and runs the calculation mode's key loop. RunCalculateMode processes and draws a
 * key step, reads a key through FilterCalculationKey and returns only on Home or, while typing,
 * Back. FinishModeRun runs the mode menu, clears the answer buffers and the input and calculation
 * buffers, then calls EnterMode, which moves application work from the old mode to the new one and
 * resets input state and per-mode data. SelectEquationType walks the equation type lists and
 * enters the mode for the types it accepts.
 */
#include "firmware/system/calc/mode_loop.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/message_screens.h"
#include "firmware/system/screens/mode_menu.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// Keys the complex mode has no use for: the statistics and base-N keys and their
// templates.
constexpr std::array<uint16_t, 9> ComplexModeRefused = {
    TokenPolar,        TokenRectangular, TokenDivisionWithRemainder,
    KeyCodeDerivative, KeyCodeIntegral,  KeyCodeSum,
    KeyCodeProduct,    TokenPercent,     KeyCodeRecurringMark};
// Keys that cannot take part in a relation being verified.
constexpr std::array<uint16_t, 6> VerifyRefused = {
    TokenRandomNumber, TokenRandomInteger,         TokenPolar,
    TokenRectangular,  TokenDivisionWithRemainder, TokenSimplify};
// The equation application's entry screen that the formatter treats as plain.

template <std::size_t N>
bool Holds(const std::array<uint16_t, N>& keys, uint16_t key) {
  // A linear search; the tables hold at most nine keys.
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Clear(const emu::RamArea& area) {
  std::memset(area.Data(), 0, area.Size());
}

// Only these modes have MULTIREPBUFTOP cleared when FinishModeRun leaves them.
bool UsesAnswerHistory(uint8_t mode) {
  return mode == ModeBaseN || mode == ModeCalculation || mode == ModeComplex;
}

// ---- Equation types -------------------------------------------------------------------

constexpr uint8_t ListChosen = 3;
// ListChosen and ListLeftHome are SelectFromList results; TypeCancelled is what SelectEquationType
// returns when the choice is given up.
constexpr uint8_t ListLeftHome = 4;
constexpr uint8_t TypeCancelled = 7;
constexpr uint8_t TypeSolver = 8;

}  // namespace

// A typed key's code is the token it types.
uint16_t FilterCalculationKey(uint16_t key) {
  // A refused key becomes 0, which is neither Home nor Back, so the loop goes on.
  if (key == TokenEquals && IsVerify == 0) return 0;
  if (MODE_Main == ModeComplex && Holds(ComplexModeRefused, key)) return 0;
  if (IsVerify == 1 && Holds(VerifyRefused, key)) return 0;
  return key;
}

uint16_t RunCalculateMode() {
  StateDisp = DispCalculation;
  EnterInputScreen(1);
  ghanten = 0;
  for (;;) {
    ProcessCalcKey(0);
    VramToLcd(0);
    const uint16_t key = FilterCalculationKey(GetKey(KeysAllFunctions));
    NowKeyCode = key;
    // Back leaves the mode only while a line is being typed.
    if (key == KeyCodeHome || (key == KeyCodeBack && StateInput == InputTyping)) return key;
  }
}

void EnterMode(uint8_t mode, uint8_t sub_mode) {
  const uint8_t old = MODE_Main;
  if (mode != old) {
    StateDispSub = 0;
    // Set while the data move, so that a stop meanwhile reloads them whole at the start.
    AppDataHojiState = 1;
    // The old mode's work must be saved before the areas are cleared and the new mode's loaded.
    SaveAppWork(old);
    ClearWorkAreas();
    LoadAppWork(mode);
    // Statistics keeps the sub mode current after its data are loaded.
    if (mode == ModeStatistics) sub_mode = MODE_sub;
    AppDataHojiState = 0;
    EditorCursorHome();
    IsVerify = 0;
  }
  StateInput = InputCleared;
  StateInputSub = InputSubNone;
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  // The form of a result the last mode showed in natural display must not reach the new
  // mode's screens: their values are drawn as display characters, where the sign that
  // form writes is another letter.
  FcdShift = 0;
  // Set only after the data move, so SaveAppWork and LoadAppWork run with the old mode still
  // current.
  MODE_Main = mode;
  MODE_sub = sub_mode;
  Clear(emu::KEKKADATA);
  switch (mode) {
    case ModeStatistics:
      IsStatBIOSok = 0;
      STAT_FLAG_X = 0;
      STAT_FLAG_Y = 0;
      StateDisp = DispList;
      break;
    case ModeVector:
      StateDisp = DispCalculation;
      break;
    case ModeDistribution:
      // Sub mode 0 means the default, sub mode 1 with the list view off.
      if (sub_mode == 0) {
        MODE_sub = 1;
        IsDistr_List = 0;
      }
      // MODE_Main is already the distribution mode here, so ResetDistributionWork does clear the
      // work.
      if (old != ModeDistribution) ResetDistributionWork();
      EditorCursorHome();
      break;
    case ModeSpreadsheet:
      EditorCursorHome();
      break;
    case ModeEquation:
      MODE_sub = sub_mode != 0 ? sub_mode : 1;
      ResetMatrixWork();
      break;
    case ModeRatio:
      MODE_sub = sub_mode != 0 ? sub_mode : 1;
      InitRatioValues();
      break;
    case ModeFunctionTable:
      // Defaults and list data are loaded only when arriving from another mode.
      if (old != ModeFunctionTable) {
        LoadDefaultResults();
        ClearListData();
      } else {
        EditorCursorHome();
      }
      break;
    default:
      break;
  }
}

uint8_t FinishModeRun() {
  StateMain = 1;
  ErrorToHOME = 0;
  const uint8_t chosen = RunModeMenu();
  YajirushiSymbol = 0;
  // Runs before EnterMode, so it tests the mode being left.
  if (UsesAnswerHistory(MODE_Main)) Clear(emu::MULTIREPBUFTOP);
  Clear(VariableSlotRe(VariableSlot::PreAns));
  Clear(VariableSlotIm(VariableSlot::PreAns));
  Clear(emu::INPUTBUFTOP);
  Clear(emu::CALCBUFTOP);
  // Statistics passes its current sub mode on.
  EnterMode(chosen, chosen == ModeStatistics ? MODE_sub : 0);
  StateMain = 0;
  return chosen;
}

// Types 1 and 4 enter the mode at once; 2, 3, 5 and 6 enter it unless IsVerify is 1; in verify
// these and type 8 show a message and return to their list. For example, type 5 in verify goes
// back to the polynomial list. so_far is 1 after the simultaneous list was opened and 4 after the
// polynomial one.
uint8_t SelectEquationType(uint16_t list) {
  uint8_t so_far = 0;
  for (;;) {
    uint16_t item = list;
    const uint8_t result = SelectFromList(item);
    if (result == ListChosen) {
      if (item == SimultaneousTypesItem) {
        list = SimultaneousTypeList;
        so_far = 1;
        continue;
      }
      if (item == PolynomialTypesItem) {
        list = PolynomialTypeList;
        so_far = 4;
        continue;
      }
      const auto type = static_cast<uint8_t>(item & 0xFF);
      const bool refused_in_verify = type >= 2 && type <= 6 && type != 4;
      if (type == 1 || type == 4 || (refused_in_verify && IsVerify != 1)) {
        EnterMode(ModeEquation, type);
        return type;
      }
      if (refused_in_verify || (type == TypeSolver && IsVerify == 1)) {
        if (ShowMessageScreen(MessageScreenNotWhileVerifying) == KeyCodeHome) return TypeCancelled;
        list = type == TypeSolver ? EquationTypeList : type >= 5 ? PolynomialTypeList : SimultaneousTypeList;
        continue;
      }
      return type;
    }
    if (result == 0 || result == 1) {
      if (item != MenuTopLeaveAsAc) return so_far;
      // Leaving a sub list goes back to the top list; leaving the top list cancels.
      if (list != SimultaneousTypeList && list != PolynomialTypeList) return TypeCancelled;
      list = EquationTypeList;
      continue;
    }
    // Any other result ends the choice with 0.
    return result == ListLeftHome ? TypeCancelled : 0;
  }
}

void EnterListView() {
  StateConve = 0;
  IsResScrol = 0;
  StateInput = InputResultShown;
  if (IsDistr_List != 0) {
    EditorCursorHome();
    StateDisp = DispList;
  } else {
    StateDisp = DispValueView;
  }
}

void ResetDistributionWork() {
  // Clears only while the distribution mode is current.
  if (MODE_Main != ModeDistribution) return;
  xListLine = 0;
  EditorCursorHome();
  std::memset(emu::APPWORK.Data(), 0, 1820);
}

bool IsEquationInputScreen() {
  return MODE_Main == ModeEquation && StateDisp == DispCalculation && MODE_sub != 8;
}
bool IsMode4BEntry() {
  return MODE_Main == ModeInequality && MODE_sub != 8 && StateDisp == DispCalculation;
}
bool IsVerifyEquationInput() {
  return IsVerify != 0 && MODE_Main == ModeEquation && StateDisp == DispCoefficientEditor &&
         StateDispSub == 4;
}
bool IsVerifyCalcMode() {
  return IsVerify != 0 && (MODE_Main == ModeCalculation || MODE_Main == ModeComplex);
}

}  // namespace fw
