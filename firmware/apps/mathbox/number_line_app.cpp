// The number line sub-application: the list of lines A, B, C, the editing of one line and
// the view's key loop with its pans, zooms and window requests.
#include <array>
#include <cstring>

#include "firmware/apps/mathbox/mathbox_apps.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox/number_line.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/text/token_codes.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {

// SelectFromList reports Back as 0 and Home as 4; any other result with an item falls through to
// the item's check.
constexpr uint8_t ListBack = 0;
constexpr uint8_t ListHome = 4;
// A record's type word reads 0xFFFF when the line is not defined, which IsDefined treats as above
// LastNumberLineType.
constexpr uint16_t LineUndefined = 0xFFFF;
constexpr uint8_t LinePage = 18;
constexpr uint8_t ViewPage = 21;

// The list row selects the record here: row 0 is line_a, 1 is line_b and 2 is line_c.
const std::array<emu::RamArea, 3> Lines = {line_a, line_b, line_c};

bool IsDefined(const emu::RamArea& line) {
  return NumberLineTypeOf(line) <= LastNumberLineType;
}

// Stored low byte first, the order NumberLineTypeOf reads the word back in.
void SetType(const emu::RamArea& line, uint16_t type) {
  line[LineTypeOffset] = type & 0xFF;
  line[LineTypeOffset + 1] = type >> 8;
}

void Load(BcdNumber& number, const emu::RamArea& area) {
  std::memcpy(number.data(), area.Data(), BcdBytes);
}

void Store(const emu::RamArea& area, const BcdNumber& number) {
  std::memcpy(area.Data(), number.data(), BcdBytes);
}

// The view and the drawing share these five numbers through line_result_data, so a window is
// visible to DrawNumberLineView only once it is stored here.
void StoreWindow(const NumberLineWindow& w) {
  Store(line_result_data.zoomScale, w.zoom);
  Store(line_result_data.center, w.center);
  Store(line_result_data.min, w.min);
  Store(line_result_data.max, w.max);
  Store(line_result_data.scaleSize, w.scale);
}

// Reloads the last stored window, so a change that failed range checks is dropped as a whole.
void LoadWindow(NumberLineWindow& w) {
  Load(w.zoom, line_result_data.zoomScale);
  Load(w.center, line_result_data.center);
  Load(w.min, line_result_data.min);
  Load(w.max, line_result_data.max);
  Load(w.scale, line_result_data.scaleSize);
}

// Moves the centre by one graduation and then recomputes min and max. For example, a centre of 0
// and a graduation of 1 panned right gives centre 1, min -7 and max 9. A nonzero kind from the add
// or subtract is returned before any bounds are computed.
uint8_t Pan(NumberLineWindow& w, bool right) {
  const uint8_t kind = right ? emu::CallBcdAddAlt(w.center.data(), w.scale.data())
                             : emu::CallBcdSubAlt(w.center.data(), w.scale.data());
  return kind != 0 ? kind : ComputeViewBounds(w);
}

// ZoomNumberLine halves the graduation here; ComputeViewBounds then applies the centre and
// graduation limits, and a failure comes back as RangeError.
uint8_t ZoomIn(NumberLineWindow& w) {
  const uint8_t kind = ZoomNumberLine(w, 1);
  return kind != 0 ? kind : ComputeViewBounds(w);
}

uint8_t ZoomOut(NumberLineWindow& w) {
  const uint8_t kind = ZoomNumberLine(w, -1);
  return kind != 0 ? kind : ComputeViewBounds(w);
}

void RepeatWhileHeld() {
  StartKeyRepeat();
}

}  // namespace

// Runs the menu, the type choice and the bounds page for one record; Back puts the record back as
// it was at the start of the pass and returns StepBack, and Home returns StepHome.
uint16_t EditNumberLine() {
  const emu::RamArea* line = EditedLineRecord();
  // With no record to edit, the step is simply left.
  if (line == nullptr) return StepBack;
  std::array<uint8_t, NumberLineRecordBytes> kept{};
  for (;;) {
    now_page = LinePage;
    pageno = 0;
    // A snapshot of each pass, copied back when the bounds page is left with Back.
    std::memcpy(kept.data(), line->Data(), kept.size());
    bool choose_type = !IsDefined(*line);
    if (!choose_type) {
      uint16_t item = NumberLineMenuList;
      const uint8_t result = SelectFromList(item);
      if (result == ListBack) return StepBack;
      if (result == ListHome) return StepHome;
      choose_type = item == NumberLineNewItem;
      // Any other menu item shows the menu again.
      if (!choose_type && item != NumberLineEditItem) continue;
    }
    if (choose_type) {
      uint16_t item = NumberLineTypeList;
      const uint8_t result = SelectFromList(item);
      if (result == ListBack) return StepBack;
      if (result == ListHome) return StepHome;
      const uint16_t type = NumberLineTypeItems.IndexOf(item);
      // A new type starts from an empty record, and cancelling its bounds leaves it so.
      std::memset(line->Data(), 0, NumberLineRecordBytes);
      SetType(*line, LineUndefined);
      // The cleared record becomes the snapshot, so Back on the bounds page restores an undefined
      // record and not the old line.
      std::memcpy(kept.data(), line->Data(), kept.size());
      // An item that gives no valid type loops back; since the record is now undefined, the type
      // list comes up again.
      if (type > LastNumberLineType) continue;
      SetType(*line, type);
    }
    pageno = 1;
    // Types from FirstTwoBoundLineType onward take two bounds and use the two-bound page.
    const bool two_bounds = NumberLineTypeOf(*line) >= FirstTwoBoundLineType;
    now_page = two_bounds ? TwoBoundPage : OneBoundPage;
    const uint16_t answer = RunMathBoxPage(two_bounds ? TwoBoundRows : OneBoundRows, CommandByContent);
    if (answer == StepDone) return StepDone;
    if (answer == StepHome) return StepHome;
    if (answer == StepBack) {
      std::memcpy(line->Data(), kept.data(), kept.size());
      return StepBack;
    }
  }
}

// Shows the defined lines on one window, moves the selection with Up and Down, and pans and zooms
// with Left, Right, + and −; it returns 0 on Home, Back or AC, or else the error code that stopped
// it.
uint16_t RunNumberLineView() {
  std::array<int, 3> shown{};
  int count = 0;
  // Only lines that ViewLine finds defined are listed. With A and C defined, shown is {0, 2} and
  // count is 2, so Up and Down skip B.
  for (int index = 0; index < 3; ++index)
    if (ViewLine(index) != nullptr) shown[static_cast<std::size_t>(count++)] = index;
  // With no defined line there is nothing to draw, and this code goes back to be shown as an
  // error.
  if (count == 0) return NumberLineNoLine;
  int selected = 0;
  NumberLineWindow w;
  // Only the zoom is read in; the centre, graduation and bounds come from the automatic view.
  Load(w.zoom, line_result_data.zoomScale);
  uint8_t status = ComputeAutoView(w);
  if (status != 0) return status;
  for (;;) {
    now_page = ViewPage;
    StateMain = 0;
    // status holds the result of the previous key's change: 0 keeps the new window, RangeError
    // restores the old one, and any other code ends the view.
    if (status == 0) {
      StoreWindow(w);
    } else if (status == RangeError) {
      // A refused change: the last valid window stays.
      StopKeyRepeat();
      LoadWindow(w);
    } else {
      StopKeyRepeat();
      return status;
    }
    IsWriteVRAM = 1;
    ClearVram(ClearFirstPage);
    if (const uint8_t drawn = DrawNumberLineView(static_cast<uint8_t>(shown[static_cast<std::size_t>(selected)]));
        drawn != 0)
      return drawn;
    VramToLcd(0);
    const uint16_t key = GetKey(KeysNoFormatCatalogFunctionSettingsPassQr);
    NowKeyCode = key;
    status = 0;
    // Key repeat stays on only while panning, so holding Left or Right keeps scrolling while other
    // keys act once.
    if (key != KeyCodeRight && key != KeyCodeLeft) StopKeyRepeat();
    switch (key) {
      case KeyCodeHome:
      case KeyCodeBack:
      case KeyCodeAc:
        // The key stays in NowKeyCode, which is how RunNumberLineApp tells Home apart from Back.
        return 0;
      case KeyCodeUp:
        selected = selected == 0 ? count - 1 : selected - 1;
        break;
      case KeyCodeDown:
        selected = selected + 1 == count ? 0 : selected + 1;
        break;
      case KeyCodeRight:
      case KeyCodeLeft:
        RepeatWhileHeld();
        status = Pan(w, key == KeyCodeRight);
        break;
      case TokenPlus:
        status = ZoomIn(w);
        break;
      case TokenMinus:
        status = ZoomOut(w);
        break;
      default:
        // Keys not handled here are cleared so that nothing later acts on them.
        NowKeyCode = 0;
        break;
    }
    // EditNumberLineView sets ReviewWindow when its confirm row is chosen. A typed centre and
    // graduation then replace the window, or the automatic view is rebuilt, and the result goes
    // through the same status check at the top of the loop.
    const uint16_t review = line_review;
    if (review == ReviewWindow) {
      Load(w.center, line_result_data.center);
      Load(w.scale, line_result_data.scaleSize);
      status = ComputeViewBounds(w);
    } else if (review == ReviewAuto) {
      status = ComputeAutoView(w);
    }
    // Cleared so that each request is handled once.
    line_review = 0;
  }
}

// Loops over the list page; its rows 0 to 2 open a record for editing and any later row opens the
// view. Back returns 0 and Home returns StepHome.
uint16_t RunNumberLineApp() {
  pageno = 0;
  for (;;) {
    now_page = LineListPage;
    const uint16_t shown = RunMathBoxPage(LineListRows, CommandByContent);
    if (shown == StepBack) return 0;
    if (shown == StepHome) return StepHome;
    if (shown != StepDone) continue;
    const uint8_t row = pageno;
    if (row < 3) {
      // The chosen record becomes now_edit_line, the reference of the record being edited.
      now_edit_line = Lines[row].Address();
      const uint16_t edited = EditNumberLine();
      if (edited == StepHome) return StepHome;
      // After a finished edit the cursor moves to the next row (A to B); otherwise it stays on the
      // same line.
      pageno = edited == StepDone ? static_cast<uint8_t>(row + 1) : row;
      continue;
    }
    bool any = false;
    for (const auto& line : Lines) any = any || IsDefined(line);
    // The view needs at least one defined line; without one the list is shown again.
    if (!any) continue;
    // The whole view area is zeroed, references included; then the zoom is set to 1 and only
    // defined records get a reference, the ones ViewLine will accept.
    std::memset(line_result_data.area.Data(), 0, line_result_data.area.Size());
    emu::CallBcdFromByte(1, line_result_data.zoomScale.Data());
    for (std::size_t i = 0; i < Lines.size(); ++i)
      line_result_data.pLines[i] = IsDefined(Lines[i]) ? Lines[i].Address() : 0;
    now_page = ViewPage;
    const uint16_t answer = RunNumberLineView();
    // Home is checked before the answer, because the view returns 0 for Home, Back and AC alike.
    if (NowKeyCode == KeyCodeHome) return StepHome;
    // A nonzero answer is an error code; Home on the error screen leaves the app.
    if (answer != 0 && ShowError(static_cast<uint8_t>(answer)) == KeyCodeHome) return StepHome;
    pageno = 0;
  }
}

}  // namespace fw
