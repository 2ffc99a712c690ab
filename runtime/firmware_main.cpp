/*
 * Runs the firmware's top level. StartUp checks the RAM signature and resets RAM when it is
 * absent, builds system state, places the mode menu on MODE_Main and reloads an application's data
 * if a save was under way. FirmwareMain then loops forever: it maps MODE_Main to a ModeCase, runs
 * that case until it returns, and calls FinishModeRun. Each case ends on a key read back through
 * fw::NowKeyCode, which the firmware's screen routines leave set. All of this state lives in the
 * firmware's globals in emulated RAM, and the reset runs before InitSystemState, so system state
 * is built on cleared memory.
 */
#include "runtime/firmware_main.h"

#include <algorithm>
#include <cstring>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/mode_handlers.h"
#include "firmware/apps/vector_element_screen.h"
#include "firmware/eval/cells/sheet_cells.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/startup_state.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"

namespace emu {

const std::array<uint8_t, 11> ModeTable = {
    fw::ModeCalculation, fw::ModeStatistics,    fw::ModeDistribution, fw::ModeSpreadsheet,
    fw::ModeGraph,       fw::ModeFunctionTable, fw::ModeEquation,     fw::ModeComplex,
    fw::ModeVector,      fw::ModeRatio,         fw::ModeMathBox};

std::array<char, 6> ModelTag{};
std::array<char, 2> EditionTag{};

namespace {

constexpr std::array<char, 6> OurModelTag = {'D', 'R', 'V', '0', '3', '5'};
constexpr std::array<char, 2> OurEditionTag = {'F', '1'};  // the French edition, first issue

// The reset clears RAM up to the floor of the emulated stack.
constexpr uint16_t ResetEnd = StackFloor;
// The signature is the bytes 15, 14, … 1.
constexpr int SignatureBytes = 15;

bool IsHomeOrBack(uint16_t key) {
  return key == fw::KeyCodeHome || key == fw::KeyCodeBack;
}

// The input-line step shared by the statistics and vector loops.
uint16_t ReadInputKey() {
  fw::VramToLcd(0);
  fw::ShowEmptyInputHint();
  const uint16_t key = FilterInputKey(fw::GetKey(1));
  // Storing the key in NowKeyCode gives this path the same exit test as the RunListEditor path,
  // which reports its key only there.
  fw::NowKeyCode = key;
  return key;
}

void RunStatisticsInput() {
  for (;;) {
    uint16_t key;
    if (fw::StateDisp == fw::DispList) {
      fw::RunListEditor();
      key = fw::NowKeyCode;
    } else {
      fw::ProcessCalcKey(0);
      key = ReadInputKey();
    }
    // Only BACK while typing goes to the list; any other key, and BACK outside typing, runs the
    // loop again, so only HOME ends statistics.
    if (key == fw::KeyCodeBack && fw::StateInput == fw::InputTyping) {
      // BACK on the input line goes to the data list.
      fw::StateMain = 0;
      fw::StateDisp = fw::DispList;
      fw::EditorCursorHome();
      std::memset(INPUTBUFTOP.Data(), 0, INPUTBUFTOP.Size());
      fw::YajirushiSymbol = 0;
      continue;
    }
    if (key == fw::KeyCodeHome) return;
  }
}

void RunVectorInput() {
  for (;;) {
    uint16_t key;
    if (fw::IsStateDisp19Or20()) {
      fw::RunVectorElementScreen();
      key = fw::NowKeyCode;
    } else {
      fw::ProcessCalcKey(0);
      // ProcessCalcKey may move StateDisp to 19 or 20, so the element screen runs in this same
      // pass instead of waiting for a key first.
      if (fw::IsStateDisp19Or20()) {
        fw::RunVectorElementScreen();
        key = fw::NowKeyCode;
      } else {
        key = ReadInputKey();
      }
    }
    if (key == fw::KeyCodeHome) return;
    // Unlike statistics, BACK while typing leaves the vector loop.
    if (key == fw::KeyCodeBack && fw::StateInput == fw::InputTyping) return;
  }
}

void RunRatioCase() {
  for (;;) {
    uint16_t item = fw::RatioTypeList;
    fw::StateMain = 3;
    const uint8_t result = fw::SelectFromList(item);
    // A result of 4, or 3 with MenuTopLeaveAsAc, leaves. A result of 3 with another item enters
    // that item as the sub-mode; any other result enters sub-mode 0.
    if (result == 4 || (result == 3 && item == fw::MenuTopLeaveAsAc)) return;
    uint8_t sub_mode = 0;
    if (result == 3) {
      fw::StateMain = 0;
      fw::NowKeyCode = 0;
      sub_mode = static_cast<uint8_t>(item);
    }
    fw::EnterMode(fw::ModeRatio, sub_mode);
    fw::RunRatioMode();
    if (fw::NowKeyCode == fw::KeyCodeHome) return;
  }
}

void RunModeCase(ModeCase mode_case) {
  switch (mode_case) {
    case ModeCase::Table:
      fw::EnterInputScreen(1);
      fw::StateDisp = fw::DispList;
      fw::StateDispSub = 0x05;
      fw::TableCalculating = 0;
      // The editor runs at least once, so a HOME left in NowKeyCode from before is not tested
      // until it has run.
      do fw::RunListEditor();
      while (!IsHomeOrBack(fw::NowKeyCode));
      return;
    case ModeCase::Equation:
      fw::RunEquationMode();
      return;
    case ModeCase::Ratio:
      RunRatioCase();
      return;
    case ModeCase::Statistics:
      fw::StateDisp = fw::DispCalculation;
      // 0xFE from the menu leaves without entering the mode.
      if (fw::RunStatisticsMenu(fw::StatTypeList) == 0xFE) return;
      fw::EnterMode(fw::ModeStatistics, fw::MODE_sub);
      // A sub-mode of 0 after EnterMode is forced to 1, and the input screen is built afresh.
      if (fw::MODE_sub == 0) {
        fw::MODE_sub = 1;
        fw::StateDisp = fw::DispCalculation;
        fw::EnterInputScreen(1);
      }
      RunStatisticsInput();
      return;
    case ModeCase::Vector:
      if (fw::StateDisp != fw::DispMatrix && fw::StateDisp != fw::DispVector) {
        fw::StateDisp = fw::DispCalculation;
        fw::EnterInputScreen(1);
      }
      RunVectorInput();
      return;
    case ModeCase::Distribution:
      fw::RunDistributionMode();
      return;
    case ModeCase::Spreadsheet:
      // SheetStoreState 2 on entry: the cells are emptied first.
      if (fw::SheetStoreState == 2) fw::ClearSheetData();
      do fw::RunSpreadsheetMode();
      while (!IsHomeOrBack(fw::NowKeyCode));
      return;
    case ModeCase::MathBox:
      fw::RunMathBoxMode();
      return;
    case ModeCase::Graph:
      // A graph is shown only when the first byte of its kept function is nonzero.
      fw::graph_show_fx = TBL_FX_KEEP[0] != 0 ? 1 : 0;
      fw::graph_show_gx = TBL_GX_KEEP[0] != 0 ? 1 : 0;
      fw::RunGraphMode();
      return;
    case ModeCase::Calculation:
      fw::RunCalculateMode();
      return;
  }
}

void StartUp() {
  ModelTag = OurModelTag;
  EditionTag = OurEditionTag;
  fw::IsTestMode = 0;
  if (!RamSignatureHolds()) {
    RamReset();
    // StateMain 1 makes the end of StartUp call FinishModeRun.
    fw::StateMain = 1;
  }
  fw::InitSystemState();

  const auto row = std::find(ModeTable.begin(), ModeTable.end(), fw::MODE_Main);
  if (row != ModeTable.end()) fw::IconNo = static_cast<uint8_t>(row - ModeTable.begin());
  // IconMenuPage is IconNo / 3, less one above row 8: rows 0–2 give page 0, rows 3–5 give page 1,
  // and rows 6–10 give page 2. An unknown MODE_Main keeps the old IconNo.
  fw::IconMenuPage = static_cast<uint8_t>(fw::IconNo / 3 - (fw::IconNo > 8 ? 1 : 0));
  fw::ValidateSettings();

  // An application's data were being saved when the machine stopped: reload them whole.
  if (fw::AppDataHojiState == 1) {
    const uint8_t mode = fw::MODE_Main;
    fw::ClearWorkAreas();
    // Only modes from ModeDataFirst to ModeDataLast have data slots, indexed from ModeDataFirst.
    if (mode >= fw::ModeDataFirst && mode <= fw::ModeDataLast)
      fw::ClearAppData(static_cast<uint8_t>(mode - fw::ModeDataFirst));
    fw::LoadAppWork(mode);
    fw::xListLine = 0;
    if (mode == fw::ModeFunctionTable) fw::LoadDefaultResults();
  }
  // Cleared whether or not a reload ran, so an interrupted save is reloaded at most once.
  fw::AppDataHojiState = 0;
  if (fw::StateMain == 1 || fw::StateMain == 2) fw::FinishModeRun();
  // This makes the spreadsheet case empty the cells on its first entry.
  if (fw::MODE_Main == fw::ModeSpreadsheet) fw::SheetStoreState = 2;
}

}  // namespace

ModeCase ModeCaseOf(uint8_t mode) {
  switch (mode) {
    case fw::ModeStatistics:
      return ModeCase::Statistics;
    case fw::ModeVector:
      return ModeCase::Vector;
    case fw::ModeGraph:
      return ModeCase::Graph;
    case fw::ModeDistribution:
      return ModeCase::Distribution;
    case fw::ModeSpreadsheet:
      return ModeCase::Spreadsheet;
    case fw::ModeEquation:
      return ModeCase::Equation;
    case fw::ModeRatio:
      return ModeCase::Ratio;
    case fw::ModeMathBox:
      return ModeCase::MathBox;
    case fw::ModeFunctionTable:
      return ModeCase::Table;
    default:
      return ModeCase::Calculation;
  }
}

void FirmwareMain() {
  StartUp();
  for (;;) {
    // MODE_Main is read again on each pass, so an application that changes it chooses the next
    // one.
    RunModeCase(ModeCaseOf(fw::MODE_Main));
    fw::FinishModeRun();
  }
}

bool RamSignatureHolds() {
  for (int i = 0; i < SignatureBytes; ++i)
    if (RAM_CHECK_ADR[i] != SignatureBytes - i) return false;
  return true;
}

void RamReset() {
  // Clears 0xD69C - 0x9000 = 0x469C bytes; the stack area from StackFloor up keeps its contents.
  std::memset(EmuRam.data(), 0, ResetEnd - RamStart);
  fw::Contrast = 18;
  fw::Contrast_for_QR = 18;
  fw::IsWriteVRAM = 1;
  fw::ResetAllSettings();
  // The signature is written last, so a reset that does not complete leaves no signature and the
  // next start resets again.
  for (int i = 0; i < SignatureBytes; ++i) RAM_CHECK_ADR[i] = static_cast<uint8_t>(SignatureBytes - i);
}

uint16_t FilterInputKey(uint16_t key) {
  return fw::FilterVectorBlockedKey(key);
}

int EmptyHandler() {
  return 0;
}

}  // namespace emu
