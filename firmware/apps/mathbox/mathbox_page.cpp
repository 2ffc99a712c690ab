// The key loop of the set-up pages: the cursor, the rows that lead to a step, and the text
// fields edited in place.
#include <algorithm>
#include <cstring>

#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/value_entry.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/keys/key_sets.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"

namespace fw {
namespace {

// A type of 0xFFFF marks a line record as undefined. ClearLine writes it low byte first into the
// two type bytes, the order LineType reads it in.
constexpr uint16_t LineUndefined = 0xFFFF;

bool HasFields(uint8_t page) {
  return page == OneBoundPage || page == TwoBoundPage || page == AnglePage;
}

bool IsFieldRow(uint8_t page, int row) {
  if (page == OneBoundPage) return row == 1;
  return (page == TwoBoundPage || page == AnglePage) && (row == 1 || row == 2);
}

// Rows whose right key runs the caller's step.
bool LeadsToStep(const MathBoxPageRows& page, int row) {
  const uint8_t p = page.page;
  if (p == AnglePage) return row == 0;
  if (p == OneBoundPage || p == TwoBoundPage) return false;
  return row != page.rows - 1;
}

uint16_t KeyFlags(uint8_t page, int row, bool on_last) {
  // The last row takes the same key set on every page.
  if (on_last) return KeysNoMenusSettingsPassQr;
  if (page == AnglePage)
    return row == 0 ? KeysNoFormatCatalogFunctionToolsPassQr : KeysNoFormatFunctionToolsPassQr;
  if (page == ClockPage) return KeysNoFormatCatalogFunctionToolsPassQr;
  if (HasFields(page)) return KeysNoFormatFunctionToolsSettingsPassQr;
  return KeysNoMenusPassQr;
}

void ClearLine(const emu::RamArea& line) {
  std::memset(line.Data(), 0, line.Size());
  line[LineTypeOffset] = LineUndefined & 0xFF;
  line[LineTypeOffset + 1] = LineUndefined >> 8;
}

// Besides the three records, this clears the view data and line_review and puts the cursor on row
// 0.
void ClearAllLines() {
  for (const auto& line : {line_a, line_b, line_c}) ClearLine(line);
  std::memset(line_result_data.area.Data(), 0, line_result_data.area.Size());
  line_review = 0;
  pageno = 0;
}

void MoveUp(const MathBoxPageRows& page) {
  StartKeyRepeat();
  const uint8_t row = pageno;
  // Up wraps from the first row to the last. Key repeat stops on reaching the first row, so a held
  // key halts there instead of wrapping again.
  pageno = row <= page.first ? static_cast<uint8_t>(page.rows - 1) : static_cast<uint8_t>(row - 1);
  if (pageno == page.first) StopKeyRepeat();
}

void MoveDown(const MathBoxPageRows& page) {
  StartKeyRepeat();
  const uint8_t row = pageno;
  // Down mirrors MoveUp: it wraps from the last row to page.first, and key repeat halts on the
  // last row.
  pageno = row + 1 >= page.rows ? page.first : static_cast<uint8_t>(row + 1);
  if (pageno == page.rows - 1) StopKeyRepeat();
}

// Edits the field of the cursor row through the value-entry keys; a field that the line
// left too long for keeps its text. StepHome when HOME ended the entry, else 0.
uint16_t EditField(uint8_t page, bool prefill) {
  uint8_t* field = PageField(page, pageno);
  EnterInputScreen(0);
  // With prefill, the field's text is loaded and KeyCodeEdit becomes the key the entry starts
  // with. Without it, NowKeyCode still holds the token key the page loop read.
  if (prefill) {
    std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
    if (field != nullptr) std::memcpy(emu::INPUTBUFTOP.Data(), field, LineTextBytes);
    NowKeyCode = KeyCodeEdit;
  }
  RunValueEntry();
  const uint16_t end = NowKeyCode;
  if (end == KeyCodeHome) return StepHome;
  // Only an equals key commits; any other end leaves the field and the cursor as they were.
  if (!IsEqualsKey(end)) return 0;
  const uint8_t* line = emu::INPUTBUFTOP.Data();
  const uint8_t* terminator = std::find(line, line + LineTextBytes, 0);
  if (field != nullptr && terminator != line + LineTextBytes) {
    // The field is zeroed first so that a shorter text leaves no tail of the old one.
    std::memset(field, 0, LineTextBytes);
    std::copy(line, terminator, field);
  }
  // A commit moves the cursor one row, at most to row 3. For example, row 1 of the two-bound page
  // goes to b and row 2 goes to its last row; on the one-bound page row 1 goes to row 2, its last.
  pageno = static_cast<uint8_t>(std::min<int>(pageno + 1, 3));
  return 0;
}

}  // namespace

uint16_t RunMathBoxPage(const MathBoxPageRows& page, uint8_t state) {
  const uint8_t p = page.page;
  // A cursor outside the page's rows restarts at page.first.
  if (pageno >= page.rows || pageno < page.first) pageno = page.first;
  // The angle unit is remembered on entry so the line-list page notices a setup change made while
  // it waits for a key.
  uint8_t angle_unit = SETUP_ANGLE;
  for (;;) {
    // CommandActive forces the command row active. Any other state, CommandInactive included, is
    // recomputed from the fields on each pass.
    const uint8_t command = state == CommandActive ? CommandActive : CommandStateByContent(p);
    StateInput = InputResultShown;
    StateMain = 0;
    DrawMathBoxPage(page, command);
    VramToLcd(0);
    const int row = pageno;
    const bool on_last = row == page.rows - 1;
    if (HasFields(p)) {
      StateDisp = DispForm;
      StateInput = InputResultShown;
      if (row == 1 || row == 2) StateDispSub = static_cast<uint8_t>(row);
    }
    const uint16_t key = GetKey(KeyFlags(p, row, on_last));
    // NowKeyCode keeps the key for EditField and for the callers.
    NowKeyCode = key;
    // The key just read is dropped and the page is redrawn.
    if (p == LineListPage && SETUP_ANGLE != angle_unit) {
      // Lines drawn in one angle unit mean nothing in another.
      ClearAllLines();
      angle_unit = SETUP_ANGLE;
      continue;
    }
    const bool field_row = IsFieldRow(p, row);
    uint16_t edited = 0;
    switch (key) {
      // Key 0 only redraws the page.
      case 0:
        break;
      case KeyCodeUp:
        MoveUp(page);
        break;
      case KeyCodeDown:
        MoveDown(page);
        break;
      case KeyCodePageUp:
        pageno = page.first;
        break;
      case KeyCodePageDown:
        pageno = static_cast<uint8_t>(page.rows - 1);
        break;
      case KeyCodeRight:
        if (LeadsToStep(page, row)) return StepDone;
        if (field_row) edited = EditField(p, true);
        break;
      case KeyCodeExe:
      case KeyCodeShiftedExe:
      case KeyCodeLeave:
        // EXE edits a field row and runs the step of any other row but the last. On the last row
        // it acts only when the command is active, and there the bound pages first confirm their
        // bounds.
        if (field_row) {
          edited = EditField(p, true);
        } else if (!on_last) {
          return StepDone;
        } else if (command == CommandActive) {
          if (p != OneBoundPage && p != TwoBoundPage) return StepDone;
          const uint16_t confirmed = ConfirmLineBounds(p);
          // ConfirmLineBounds answers StepDone or StepHome, which leave the page, or 0 after an
          // error, which puts the cursor back on field a.
          if (confirmed != 0) return confirmed;
          pageno = 1;
        }
        break;
      case KeyCodeDel:
        // DEL on rows 0-2 of the line list clears that line; on an angle field it empties the
        // text.
        if (p == LineListPage && row < 3) ClearLine(row == 0 ? line_a : row == 1 ? line_b : line_c);
        if (p == AnglePage && field_row) std::memset(PageField(p, row), 0, LineTextBytes);
        break;
      case KeyCodeBack:
        return StepBack;
      case KeyCodeHome:
        return StepHome;
      default:
        // A token key on a field row starts an entry without prefill, so the typed text replaces
        // the field.
        if (field_row && IsTokenKeyCode(key)) edited = EditField(p, false);
        break;
    }
    // HOME ending an entry leaves the page; any other end redraws it.
    if (edited == StepHome) return StepHome;
  }
}

}  // namespace fw
