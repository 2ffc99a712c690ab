// The distribution application's parameter screen (three rows of the type's parameters and
// its execute row) and the screen that shows one calculated value.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "firmware/apps/distr_work.h"
#include "firmware/apps/distribution_app.h"
#include "firmware/apps/value_entry.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/distributions/distribution_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/display/busy_indicator.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/editor_cursors.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/menu_values.h"
#include "firmware/system/text/message_numbers.h"
#include "firmware/system/text/messages.h"
#include "runtime/emu_memory.h"
#include "runtime/host_report.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

// Font size code used by every page this file draws; StartPage writes it into bFontSize.
constexpr uint8_t LargeFont = 14;
constexpr uint16_t ExecuteGlyph = 0xF033;
constexpr int ValueColumn = 66;
constexpr uint8_t ValueWidth = 6;

// The name message of a parameter kind; x is named by its type's family.
int KindName(uint8_t kind, uint8_t type) {
  // Indexed by parameter kind 1-9; index 0 is never read because kinds start at 1.
  static constexpr std::array<int, 10> Names = {0, 242, 243, 244, 84, 85, 86, 246, 247, 258};
  // Only kind 1 (x) depends on the type: types 4-5 (binomial) give message 245, types 6-7
  // (Poisson) give 257, and types 1-3 fall through to Names[1].
  if (kind == 1 && type >= DistrBinomialPd) return type <= DistrBinomialCd ? 245 : 257;
  return Names[kind];
}

std::string ParameterText(uint8_t kind) {
  BcdNumber value;
  // Kind k is read from DistrX + BcdBytes*(k-1) in emulated RAM, e.g. kind 9 is DistrLambda.
  std::memcpy(value.data(), emu::EmuHostAddress(DistrParamAddress(kind)), BcdBytes);
  std::array<char, 50> text{};
  FormatMenuItemValue(text, value, 0, ValueWidth);
  return std::string(text.data());
}

void StartPage() {
  ClearVram(ClearFirstPage);
  bFontSize = LargeFont;
  GradationType = 3;
}

void DrawResultScreen() {
  StateInput = InputResultShown;
  StartPage();
  const uint8_t type = MODE_sub;
  std::string header = "P=";
  // The header is "P=" unless the type is inverse normal or normal PD, which take their own
  // messages.
  if (type == DistrInverseNormal) header = std::string(GetMessage(MessageInverseX)) + "=";
  if (type == DistrNormalPd) header = std::string(GetMessage(MessageProbability)) + "=";
  DrawMessageText(0, 1, header);
  BcdNumber value;
  // The calculation leaves its value in the first BcdBytes of KEKKADATA.
  std::memcpy(value.data(), emu::KEKKADATA.Data(), BcdBytes);
  DrawNumberLine(value);
  std::array<char, 64> text{};
  FormatNumberText(value, text, 0);
  // The host gets the same formatted text that was drawn on the screen.
  emu::SetHostReportText(text.data());
  VramToLcd(0);
}

bool LeavesResult(uint16_t key) {
  return IsExecuteKey(key) || key == KeyCodeAc || key == KeyCodeBack;
}

bool IsDispatchedKey(uint16_t key) {
  return key == KeyCodeSettings || IsValueCommandKeyCode(key);
}

// The result screen's keys: 1 back to the parameters, 0 HOME.
uint8_t RunResultScreen() {
  for (;;) {
    DrawResultScreen();
    // Each pass redraws first, so whatever a dispatched settings or value-command key changed is
    // shown before the next key.
    const uint16_t key = GetKey(KeysNoCatalogFunctionTools);
    NowKeyCode = key;
    if (LeavesResult(key)) return 1;
    if (key == KeyCodeHome) return 0;
    if (IsDispatchedKey(key)) InputKeyDispatch(key);
  }
}

}  // namespace

uint8_t DrawDistributionScreen() {
  StartPage();
  const uint8_t type = MODE_sub;
  // The title is chosen by offset from MessageNormalDensity, so types 1-7 need seven consecutive
  // messages.
  DrawMessageText(0, 2, GetMessage(MessageNormalDensity + type - 1));
  bSetDispType = 0;
  uint8_t answer = 0;
  for (int line = 1; line <= 3; ++line) {
    const int y = 2 + 16 * line;
    const int row = line - 1 + bDispTop - 1;
    const uint8_t kind = DistrParamKind(type, IsDistr_List, static_cast<uint8_t>(row));
    // Kind 0 means the type has no row at this index, so the line stays blank.
    if (kind == 0) continue;
    std::string value;
    if (kind == DistrExecuteRow) {
      DrawGlyph(0, y, ExecuteGlyph);
      DrawMessageText(11, y, GetMessage(MessageExecute));
    } else {
      DrawMessageText(0, y, GetMessage(KindName(kind, type)));
      value = ParameterText(kind);
      DrawString(ValueColumn, y, ":" + value);
    }
    // Only the cursor's line is reported and inverted; on the execute row the report text is
    // empty.
    if (line != bCurGyou) continue;
    emu::SetHostReportText(value);
    const uint8_t write_type = bWriteType;
    // bWriteType is switched to 3 only for the inverting fill and then restored, so later drawing
    // is unaffected.
    bWriteType = 3;
    FillRect(0, y - 1, 188, 15, 1);
    bWriteType = write_type;
    answer = kind == DistrExecuteRow ? DistrExecuteRow : static_cast<uint8_t>(row);
  }
  bSetDispType = 3;
  return answer;
}

uint8_t RunDistributionCalc() {
  ShowBusyIndicator();
  if (IsDistr_List == 1) {
    CalcDistributionList();
  } else {
    CalcDistribution();
  }
  // The calculation returns its status in R[0]; nonzero means an error screen, then the list view,
  // and the parameter loop carries on.
  const uint8_t status = emu::Regs.R[0];
  if (status != 0) {
    NowKeyCode = ShowError(status);
    ShowBusyIndicator();
    EnterListView();
    NowKeyCode = 0;
    return 1;
  }
  // The list variant puts its results into the list rather than on a result screen, so the list
  // screen is set up to show them.
  if (IsDistr_List == 1) {
    EditorCursorHome();
    StateDisp = DispList;
    StateDispSub = 0;
    StateInput = InputListResults;
    NowKeyCode = 0;
    return 1;
  }
  StateDisp = DispCalculation;
  NowKeyCode = KeyCodeShiftedExe;
  return RunResultScreen();
}

}  // namespace fw
