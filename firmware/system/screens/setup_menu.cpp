/*
 * Applies a setup item and decides whether the screen behind the menu must be rebuilt, finds which
 * row of a setup list to mark, and runs the three resets. ApplySetupItem looks up the item's row,
 * writes its value, then runs the follow-up named by the row. Each follow-up ends in RuleR, in
 * Rebuild (which answers 1), or in 0. CurrentSetupChoice reads the same rows through IsChosen and
 * ChoiceOf. When a list finds nothing, it walks a fixed chain of lists and returns the index from
 * the first list that answers. ApplyResetItem saves the contrast, auto power off and, for the full
 * reset, the key counters, then puts them back after the reset.
 */
#include "firmware/system/screens/setup_menu.h"

#include <cstring>
#include <optional>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/list_editor.h"
#include "firmware/system/screens/menu_list_table.h"
#include "firmware/system/screens/setup_items.h"
#include "runtime/firmware_main.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {
namespace {

bool ChosenFunctionEmpty() {
  // A zero first byte in the kept definition of g(x) (while graph_edit_fxgx is set) or f(x) counts
  // as "no definition".
  return (graph_edit_fxgx != 0 ? emu::TBL_GX_KEEP : emu::TBL_FX_KEEP)[0] == 0;
}

// Clears the conversion, complex-display and result-scroll states. Its 1 is the "rebuild" answer
// that ApplySetupItem passes up.
uint8_t Rebuild() {
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
  return 1;
}

// After a plain setting: the screen must be rebuilt while an input is pending or a
// result of these applications is shown.
uint8_t RuleR() {
  const bool shown = StateDisp == DispCalculation;
  // A pending input always forces a rebuild. Otherwise only the calculation display of the
  // Equation and Inequality modes (unless MODE_sub is 8), Ratio, or Distribution does.
  const bool rebuild =
      (StateDisp & DispInputPendingBit) || (MODE_Main == ModeEquation && shown && MODE_sub != 8) ||
      (MODE_Main == ModeRatio && shown) || (MODE_Main == ModeInequality && MODE_sub != 8 && shown) ||
      (MODE_Main == ModeDistribution && shown);
  return rebuild ? Rebuild() : 0;
}

// Back to the plain calculation line when a screen of it was being shown.
void BackToCalculationLine() {
  // Leaves every state untouched unless an entry-rows screen was showing.
  if (StateDisp & DispEntryRowsBit) {
    StateDisp = DispCalculation;
    StateDispSub = 0;
    StateInput = InputTyping;
    StateInputSub = InputSubNone;
  }
}

uint8_t RedrawInNewFont() {
  // In math input, a font change is handled like a plain setting, so it rebuilds only under rule
  // R.
  if (IsMathInput()) return RuleR();
  if (InputKindIs(InputTyping)) {
    EnterInputScreen(0x81);
  } else {
    ClearVramPage();
    ResetLineOrigin();
    // Outside typing, the page is cleared and the relayout bit is added to StateInputSub, keeping
    // its other bits.
    StateInputSub = StateInputSub | InputSubRelayoutBit;
  }
  return Rebuild();
}

uint8_t AfterSimplification() {
  BackToCalculationLine();
  EnterInputScreen(2);
  ClearReplayBuffers();
  return Rebuild();
}

// Only the Calculation, Statistics and Complex modes go back to the calculation line, but every
// mode answers a rebuild.
uint8_t AfterVerify() {
  if (MODE_Main == ModeCalculation || MODE_Main == ModeStatistics || MODE_Main == ModeComplex) {
    BackToCalculationLine();
    EnterInputScreen(1);
    ClearReplayBuffers();
  }
  return Rebuild();
}

uint8_t DigitsOf(uint16_t item) {
  // Uses the item's index in FixDigitsItems when it is there, else its index in SciDigitsItems.
  // For example, the fourth entry of either gives SETUP_FIG 3.
  return static_cast<uint8_t>(FixDigitsItems.Holds(item) ? FixDigitsItems.IndexOf(item)
                                                         : SciDigitsItems.IndexOf(item));
}

}  // namespace

uint8_t ApplySetupItem(uint16_t code) {
  const SetupItem* row = FindSetupItem(code);
  // A code with no row writes nothing but is still answered by rule R.
  if (row == nullptr) return RuleR();
  // Every row writes its value, except a ShowIfDefined row while the chosen function is empty.
  // That row still falls through to rule R below.
  if (row->follow != SetupFollow::ShowIfDefined || !ChosenFunctionEmpty()) row->setting.Set(row->value);
  switch (row->follow) {
    case SetupFollow::Digits:
      SETUP_FIG = DigitsOf(code);
      return RuleR();
    case SetupFollow::ComplexForm:
      ComplexDispState = 0;
      return RuleR();
    case SetupFollow::EmptyList:
      ClearListData();
      return RuleR();
    case SetupFollow::InputForm:
      // An input form change always rebuilds, even where rule R would not.
      return Rebuild();
    case SetupFollow::FontSize:
      return RedrawInNewFont();
    case SetupFollow::Simplification:
      return AfterSimplification();
    case SetupFollow::Verify:
      return AfterVerify();
    case SetupFollow::NoRebuild:
      // Auto power off answers 0 even while an input is pending.
      return 0;
    case SetupFollow::Plain:
    case SetupFollow::ShowIfDefined:
      break;
  }
  return RuleR();
}

namespace {

// Whether the item's setting holds the item's value; a sub-list is chosen when one of its
// items is.
bool IsChosen(uint16_t code) {
  // A sub-list code counts as chosen when any of its items does, checked recursively through
  // nested sub-lists.
  if (const MenuList* sublist = IsMenuListCode(code) ? FindMenuList(code) : nullptr) {
    for (int i = 0; i < sublist->count; ++i)
      if (IsChosen(sublist->items[i].code)) return true;
    return false;
  }
  const SetupItem* row = FindSetupItem(code);
  // NoValue from Get cannot equal any row's value, so an unreadable input/output form marks
  // nothing.
  return row != nullptr && row->mark != SetupMark::None && row->setting.Get() == row->value;
}

// The row of `list` that is chosen, else the row standing for every other value; none when
// the setting holds a value the list has no row for.
std::optional<uint8_t> ChoiceOf(uint16_t list) {
  const MenuList* rows = FindMenuList(list);
  if (rows == nullptr) return std::nullopt;
  // For the two title kinds, the scan starts at the kind's own value, so title rows are skipped.
  // The returned index still counts from the list's first row.
  const uint8_t first = rows->kind == MenuKindOneTitle || rows->kind == MenuKindTwoTitles ? rows->kind : 0;
  std::optional<uint8_t> other;
  for (uint8_t row = first; row < rows->count; ++row) {
    const uint16_t code = rows->items[row].code;
    if (IsChosen(code)) return row;
    const SetupItem* item = FindSetupItem(code);
    // Only the first OrOther row is remembered. A row that is actually chosen wins even when it
    // comes after it.
    if (!other && item != nullptr && item->mark == SetupMark::OrOther) other = row;
  }
  return other;
}

// The list whose rule answers for a value `list` has no row for.
std::optional<uint16_t> NextInChain(uint16_t list) {
  struct Link {
    uint16_t list, next;
  };
  // Each chain ends within three links (InputOutput, then Angle, then NumberFormat, then
  // Exponent). The walk in CurrentSetupChoice therefore always stops.
  constexpr Link Chains[] = {{InputOutputList, AngleUnitList},     {AngleUnitList, NumberFormatList},
                             {NumberFormatList, ExponentList},     {GraphLineStyleList, GraphLabelsList},
                             {GraphGridList, GraphAxesList},       {QrVersionList, AutoPowerOffList},
                             {AutoPowerOffList, MultiLineFontList}};
  for (const Link& link : Chains)
    if (link.list == list) return link.next;
  return std::nullopt;
}

}  // namespace

uint8_t CurrentSetupChoice(uint8_t index) {
  if (index > 31) return NoSetupChoice;
  // An index past 31 has already been refused; the list code is the index counted from
  // SetupLists.first.
  std::optional<uint16_t> list = static_cast<uint16_t>(SetupLists.first + index);
  for (; list; list = NextInChain(*list)) {
    // The answer is the row index within whichever list in the chain answered first, not
    // necessarily the starting list.
    if (const std::optional<uint8_t> choice = ChoiceOf(*list)) return *choice;
  }
  return NoSetupChoice;
}

ResetOutcome ApplyResetItem(uint16_t item) {
  const uint8_t count_enter = CountEnter;
  const uint8_t count_correct = CountCorrect;
  const uint8_t contrast = Contrast;
  const uint8_t contrast_qr = Contrast_for_QR;
  const uint8_t auto_power_off = SETupAPO;
  // Every reset drops the cached statistics results and their flags, so they are recomputed on the
  // next use.
  IsStatBIOSok = 0;
  STAT_FLAG_X = 0;
  STAT_FLAG_Y = 0;

  ResetOutcome outcome = ResetOutcome::Home;
  if (item == SetupResetItem) {
    ResetAllSettings();
    // One memset from the start of TBL_FX_KEEP over both sizes clears f(x) and g(x) together. This
    // relies on TBL_GX_KEEP following it directly; the variables reset below relies on the same
    // layout for OBCD_RE and OBCD_IM.
    std::memset(emu::TBL_FX_KEEP.Data(), 0, emu::TBL_FX_KEEP.Size() + emu::TBL_GX_KEEP.Size());
    NowKeyCode = KeyCodeHome;
  } else if (item == VariablesResetItem) {
    std::memset(emu::OBCD_RE.Data(), 0, emu::OBCD_RE.Size() + emu::OBCD_IM.Size());
    // Only the variables reset answers Ac; the setup and full resets answer Home and also set the
    // HOME key code.
    outcome = ResetOutcome::Ac;
  } else {
    const uint16_t last_key = LastKey;
    // RamReset wipes the RAM, so LastKey and the two counters are put back from the copies taken
    // before it.
    emu::RamReset();
    LastKey = last_key;
    CountEnter = count_enter;
    CountCorrect = count_correct;
    NowKeyCode = KeyCodeHome;
  }

  // In all three resets the contrast and auto power off come back as saved, and the engineering,
  // fraction, dot and language settings are forced to fixed values.
  SETupAPO = auto_power_off;
  Contrast = contrast;
  Contrast_for_QR = contrast_qr;
  IsSetupENGDisp = 0;
  IsSetupFRACabc = 0;
  IsSetupDOT = 1;
  // A contrast outside 9-27, for example a saved 30, sets both contrasts to 18. Contrast_for_QR is
  // otherwise left as saved.
  if (Contrast < 9 || Contrast > 27) {
    Contrast = 18;
    Contrast_for_QR = 18;
  }
  SETUP_Language = 0;
  // Keeps auto power off at 0 or 1, the only values items 0xEC2B and 0xEC2C write.
  if (SETupAPO > 1) SETupAPO = 0;
  return outcome;
}

}  // namespace fw
