/*
 * Maps each command key of the input screen, from KeyCodeUp on, to a handler in InputKeyTable,
 * which is indexed by the key code minus kFirstInputTableKey. Each handler reads NowKeyCode and
 * the KeyHandlerContext and answers with one of the next-step codes the header lists. The cursor
 * handlers choose between stepping through history entries (DispNo with LoadEntryIntoInput),
 * scrolling a shown result through bCursolPos, reopening a result's line for editing, and handing
 * the key to the line editor while typing. The AC handler keeps the cleared line for UNDO, and
 * TemplateKeyToken maps the template keys to their tokens.
 */
#include "firmware/system/input/input_key_table.h"

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/history.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/input/line_editor.h"
#include "firmware/system/input/line_editor_buffer.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screen_states.h"
#include "runtime/firmware_main.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// The first of the four consecutive conversion keys; SetConversionByKey indexes
// kConversionSubModes by a key's distance from it.
constexpr uint16_t kFirstConversionKey = 0xFC32;
// The StateConve value the settings key sets while results are natural and IsSetupMathLineOUT is
// clear.
constexpr uint8_t kSettingsLinearOutput = 13;

// Template tokens in key order from KeyCodeFirstTemplate; TemplateKeyToken reads this table by key
// offset.
constexpr std::array<uint8_t, 18> kTemplateTokens{0x53, 0x2F, 0xC8, 0x18, 0xC9, 0x74, 0xD4, 0xD5, 0xD6,
                                                  0x76, 0xCA, 0x72, 0x73, 0x7D, 0x68, 0x51, 0x52, 0x50};

// The MODE_sub each conversion key selects, in key order 0xFC32 to 0xFC35.
constexpr std::array<uint8_t, 4> kConversionSubModes{1, 7, 9, 15};

bool IsTyping() {
  return InputKindIs(InputTyping);
}

// Handler for keys the input screen ignores; it passes on what the runtime's empty handler
// returns.
uint8_t Empty(KeyHandlerContext&) {
  return static_cast<uint8_t>(emu::EmptyHandler());
}

// Gives the current key to the line editor only while the line is being typed, then returns 1
// (typing and redraw); otherwise it returns 0, so the key step returns.
uint8_t ToEditor() {
  if (!IsTyping()) return 0;
  HandleEditKey(NowKeyCode);
  return 1;
}

// Shows history entry `entry` in the line.
uint8_t ShowEntry(uint8_t entry) {
  // Returns 2 so the key step redraws with the loaded entry.
  DispNo = entry;
  LoadEntryIntoInput();
  return 2;
}

// History is used only outside tables and recall, off cell-entry rows, and when a result is shown
// or the line is empty; CurrentEntryIndex then gives the entry count. Otherwise, or when no
// history step applies, the key goes to the editor.
uint8_t MoveCursorVertical(KeyHandlerContext& context) {
  // Refused (0) while the statements bit is set in StateInput.
  if ((StateInput & InputStatementsBit) != 0) return 0;
  const uint16_t key = NowKeyCode;
  const bool up = key == KeyCodeUp || key == KeyCodeShiftedUp;
  const bool shown = IsResultShownState();
  const uint8_t entries =
      (TableCursor == 0 && gRclStrSW == 0 && context.cell_entry_row == 0 && (shown || InputLineLength() == 0))
          ? CurrentEntryIndex()
          : 0;
  if (entries != 0) {
    if ((StateInput & InputBrowsingBit) != 0) {
      // DispNo is clamped first, so a value outside 1..entries still steps from a valid entry. For
      // example, with 5 entries and DispNo 1, up targets 0.
      const int shown_entry = std::clamp<int>(DispNo, 1, entries);
      const int target = up ? shown_entry - 1 : shown_entry + 1;
      if (target >= 1 && target <= entries) return ShowEntry(static_cast<uint8_t>(target));
      // Past either end nothing is loaded: DispNo is held at the nearest end, and the key goes on
      // to the editor.
      DispNo = static_cast<uint8_t>(std::clamp<int>(target, 1, entries));
    } else if (up) {
      // Up opens entry `entries`, or `entries - 1` when a result is shown, more than one entry
      // exists and the solver is not showing. Down opens entry 1 only when no result is shown.
      const bool skip_last = shown && entries > 1 && StateDisp != DispSolver;
      return ShowEntry(skip_last ? entries - 1 : entries);
    } else if (!shown) {
      return ShowEntry(1);
    }
  }
  return ToEditor();
}

// With a natural result shown and scrolling on (IsResScrol), the keys from KeyCodeRight to
// KeyCodeShiftedLeft and the page keys scroll the result. They move bCursolPos with key repeat and
// return 3, so nothing is redrawn. Right and shifted right add one; the others subtract one, and
// at 0 they stop the repeat instead.
uint8_t MoveCursorHorizontal(KeyHandlerContext& context) {
  const uint16_t key = NowKeyCode;
  const bool scroll_key =
      (key >= KeyCodeRight && key <= KeyCodeShiftedLeft) || key == KeyCodePageUp || key == KeyCodePageDown;
  if (scroll_key && context.natural_output != 0 && IsResultShownState() && IsResScrol != 0) {
    StartKeyRepeat();
    if (key == KeyCodeRight || key == KeyCodeShiftedRight) {
      bCursolPos = static_cast<uint8_t>(bCursolPos + 1);
    } else if (bCursolPos > 0) {
      bCursolPos = static_cast<uint8_t>(bCursolPos - 1);
    } else {
      StopKeyRepeat();
    }
    return 3;
  }
  // Checked after result scrolling, so a shown result still scrolls while the statements bit is
  // set.
  if ((StateInput & InputStatementsBit) != 0) return 0;
  // Once ReeditAfterResult has reopened the line, the key needs only typing and redraw.
  if (ReeditAfterResult(context) == ReeditOpened) return 1;
  return ToEditor();
}

uint8_t HandleHomeKey(KeyHandlerContext&) {
  return 2;
}

// Stops result scrolling and the complex display state before a redraw.
uint8_t HandleSettingsKey(KeyHandlerContext& context) {
  StateConve = context.natural_output != 0 && IsSetupMathLineOUT == 0 ? kSettingsLinearOutput : 0;
  IsResScrol = 0;
  ComplexDispState = 0;
  return 2;
}

uint8_t HandleAcKey(KeyHandlerContext& context) {
  // The cleared line stays within reach of UNDO.
  const bool keep = context.natural_input != 0 && IsTyping() && IsUndoMode();
  // The line is copied aside before clearing. ClearInputAndResult calls EnterInputScreen without
  // the keep bit, and that zeroes INPUTBUFTOP and, in undo mode, EXECODEBUFTOP and bCursolPosLast.
  std::array<uint8_t, 200> aside{};
  const uint8_t cursor = bCursolPos;
  if (keep) std::copy_n(emu::INPUTBUFTOP.Data(), InputLineLength(), aside.begin());
  const uint8_t result = ClearInputAndResult(context);
  if (keep) {
    // Written back after the clear into EXECODEBUFTOP, with the cursor it had; all 200 bytes are
    // written, zero past the line's length.
    std::copy(aside.begin(), aside.end(), emu::EXECODEBUFTOP.Data());
    bCursolPosLast = cursor;
  }
  return result;
}

uint8_t HandleDelKey(KeyHandlerContext&) {
  return ToEditor();
}

// The key's offset from kFirstConversionKey picks MODE_sub; for example, 0xFC34 gives index 2 and
// sub-mode 9. Keys outside the four return 0.
uint8_t SetConversionByKey(KeyHandlerContext&) {
  const std::size_t index = static_cast<std::size_t>(NowKeyCode - kFirstConversionKey);
  if (index >= kConversionSubModes.size()) return 0;
  MODE_sub = kConversionSubModes[index];
  // Keeps the high nibble of StateConve and makes its low nibble 0x0A.
  StateConve = static_cast<uint8_t>((StateConve & 0xFA) | 0x0A);
  IsResScrol = 0;
  return 2;
}

}  // namespace

// Indexed by NowKeyCode - kFirstInputTableKey: 47 slots from 0xFC1C to 0xFC4A, with each slot's
// key code in its trailing comment.
const std::array<InputKeyHandler, kInputKeyTableSize> InputKeyTable{
    MoveCursorVertical,    // 0xFC1C up
    MoveCursorVertical,    // 0xFC1D down
    MoveCursorHorizontal,  // 0xFC1E right
    MoveCursorHorizontal,  // 0xFC1F left
    MoveCursorVertical,    // 0xFC20
    MoveCursorVertical,    // 0xFC21
    MoveCursorHorizontal,  // 0xFC22
    MoveCursorHorizontal,  // 0xFC23
    HandleHomeKey,         // 0xFC24
    HandleSettingsKey,     // 0xFC25
    HandleAcKey,           // 0xFC26
    Empty,                 // 0xFC27
    Empty,                 // 0xFC28
    Empty,                 // 0xFC29
    Empty,                 // 0xFC2A
    Empty,                 // 0xFC2B
    Empty,                 // 0xFC2C
    ExecuteInputLine,      // 0xFC2D
    Empty,                 // 0xFC2E
    Empty,                 // 0xFC2F
    ExecuteInputLine,      // 0xFC30 = and OK
    Empty,                 // 0xFC31
    SetConversionByKey,    // 0xFC32
    SetConversionByKey,    // 0xFC33
    SetConversionByKey,    // 0xFC34
    SetConversionByKey,    // 0xFC35
    Empty,                 // 0xFC36
    Empty,                 // 0xFC37
    Empty,                 // 0xFC38
    Empty,                 // 0xFC39
    Empty,                 // 0xFC3A
    Empty,                 // 0xFC3B
    Empty,                 // 0xFC3C
    Empty,                 // 0xFC3D
    HandleDelKey,          // 0xFC3E DEL
    HandleDelKey,          // 0xFC3F UNDO
    HandleAcKey,           // 0xFC40
    Empty,                 // 0xFC41
    Empty,                 // 0xFC42
    Empty,                 // 0xFC43
    Empty,                 // 0xFC44
    Empty,                 // 0xFC45
    MoveCursorHorizontal,  // 0xFC46 back
    ExecuteInputLine,      // 0xFC47
    MoveCursorHorizontal,  // 0xFC48 to the start
    MoveCursorHorizontal,  // 0xFC49 to the end
    Empty,                 // 0xFC4A
};

// Keys below KeyCodeFirstTemplate or past the 18 tokens give 0. For example, KeyCodeFirstTemplate
// + 2 gives 0xC8.
uint8_t TemplateKeyToken(uint16_t key) {
  const std::size_t index = static_cast<std::size_t>(key - KeyCodeFirstTemplate);
  return key >= KeyCodeFirstTemplate && index < kTemplateTokens.size() ? kTemplateTokens[index] : 0;
}

}  // namespace fw
