// The circle sub-application: the angle page or the clock page, the choice of figure, and
// the view of one or two angles with their sine, cosine and tangent.
#include <array>
#include <cstring>
#include <span>
#include <string>

#include "firmware/apps/mathbox/circle.h"
#include "firmware/apps/mathbox/mathbox_apps.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/eval/values/exact_trig.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/display/token_text_drawing.h"
#include "firmware/system/errors.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/screens/list_select.h"
#include "firmware/system/screens/menu_codes.h"
#include "firmware/system/screens/menu_values.h"

namespace fw {
namespace {

// The SelectFromList results that ChooseCircleType maps to StepBack and StepHome.
constexpr uint8_t ListBack = 0;
constexpr uint8_t ListHome = 4;
constexpr uint8_t TypePage = 24;
constexpr uint8_t UnitCirclePage = 27;
constexpr uint8_t SemiCirclePage = 28;
// RunCircleView's answer for an angle that fails CheckCircleAngle; RunCircleApp then shows
// RangeError.
constexpr uint16_t OutOfRange = 0xFFFF;
constexpr uint8_t ValueDigits = 10;
constexpr std::size_t AngleTextBytes = 50;

// The two angle texts are consecutive 50-byte blocks in unit, with angle 1 at offset 0 and angle 2
// at offset 50.
uint8_t* AngleText(int which) {
  return unit.Data() + (which - 1) * AngleTextBytes;
}

bool IsSemiCircle() {
  return circle_type == SemiCircle;
}

// A trigonometric function of the evaluator on a copy of the angle, in the current unit.
uint8_t Apply(void (*function)(), BcdNumber& value) {
  FramePush(value.data(), BcdBytes);
  const uint8_t status = On(function, emu::Regs.SP, 0);
  FramePop(value.data(), BcdBytes);
  return status;
}

struct LabelAt {
  int x, y;
};

// The label goes to the corner of the angle's quadrant: 45 degrees gives (57, 9), 120 gives (0,
// 9), 200 gives (0, 53) and 300 gives (57, 53). The semicircle uses only the two top corners.
LabelAt LabelPlace(uint32_t degrees) {
  if (IsSemiCircle()) return degrees <= 82 ? LabelAt{57, 9} : LabelAt{0, 9};
  if (degrees <= 82 || degrees >= 353) return {57, 9};
  if (degrees <= 172) return {0, 9};
  if (degrees <= 262) return {0, 53};
  return {57, 53};
}

// Draws the view; 0, or the status of a failing number operation.
uint8_t DrawCircleView(const BcdNumber& current, const BcdNumber& other, bool both, int shown) {
  StateDisp = DispForm;
  StateDispSub = 3;
  StateInput = InputResultShown;
  StateMain = 0;
  IsWriteVRAM = 1;
  ClearVram(ClearFirstPage);
  now_page = IsSemiCircle() ? SemiCirclePage : UnitCirclePage;
  const uint8_t* figure = CircleFigure();
  // The semicircle blits only the figure's top 38 rows. The other angle's arm is drawn before the
  // shown one, so the shown arm is drawn after it.
  BlitBitmapShifted(2, 1, 69, IsSemiCircle() ? 38 : 63, figure, figure);
  if (both) {
    if (const uint8_t status = DrawAngleArm(other, 2); status != 0) return status;
  }
  if (const uint8_t status = DrawAngleArm(current, 3); status != 0) return status;
  bFontSize = kFontSmall9;
  GradationType = 3;
  uint32_t degrees = 0;
  if (const uint8_t status = WholeDegreesOf(current, degrees); status != 0) return status;
  const char digit = shown == 1 ? '1' : '2';
  const std::string theta = std::string("\xC4") + digit;
  const LabelAt label = LabelPlace(degrees);
  DrawString(label.x, label.y, theta);
  if (both) {
    // The position mark: which of the two angles is shown.
    const int first = shown == 1 ? 1 : 33;
    const int last = shown == 1 ? 32 : 63;
    // For each row, columns 188-189 are plotted with 0 and columns 190-191 with 2, over rows 1-32
    // for angle 1 or rows 33-63 for angle 2.
    for (int y = first; y <= last; ++y) {
      PlotPixel(188, y, 0);
      PlotPixel(189, y, 0);
      PlotPixel(190, y, 2);
      PlotPixel(191, y, 2);
    }
  }
  constexpr std::array<const char*, 3> names = {"sin", "cos", "tan"};
  constexpr std::array<void (*)(), 3> functions = {EvalSin, EvalCos, EvalTan};
  // Each function runs on its own copy of the angle, on rows at y 6, 19 and 32. A failing
  // evaluation or a format answer of 0xFF shows ERROR.
  for (std::size_t i = 0; i < 3; ++i) {
    const int y = 6 + 13 * static_cast<int>(i);
    BcdNumber value = current;
    const uint8_t status = Apply(functions[i], value);
    DrawString(78, y, std::string(names[i]) + theta);
    DrawString(108, y, "=");
    std::array<char, 50> text{};
    if (status != 0 || FormatMenuItemValue(text, value, 0, ValueDigits) == 0xFF) {
      DrawString(114, y, "ERROR");
    } else {
      DrawString(114, y, text.data());
    }
  }
  bFontSize = kFontLarge;
  DrawString(77, 50, theta + ":");
  // The shown angle's own token text is drawn here, not its evaluated number.
  DrawTokenText(110, 50, std::span<const uint8_t>(AngleText(shown), AngleTextBytes));
  VramToLcd(0);
  return 0;
}

}  // namespace

uint16_t ChooseCircleType() {
  const uint16_t before = circle_type;
  now_page = TypePage;
  uint16_t item = CircleTypeList;
  const uint8_t result = SelectFromList(item);
  uint16_t answer = result;
  // An item found in CircleTypeItems becomes the new type with StepDone. Any other select result
  // maps to Back or Home, or passes through unchanged, and a changed type clears both angle texts.
  if (CircleTypeItems.Holds(item)) {
    circle_type = CircleTypeItems.IndexOf(item);
    answer = StepDone;
  } else if (result == ListBack) {
    answer = StepBack;
  } else if (result == ListHome) {
    answer = StepHome;
  }
  if (circle_type != before) std::memset(unit.Data(), 0, unit.Size());
  return answer;
}

uint16_t RunCircleView() {
  BcdNumber current{};
  BcdNumber other{};
  bool first = false;
  bool second = false;
  for (int which : {1, 2}) {
    // Empty texts are skipped. An evaluation error returns Home or Back according to the error
    // screen's key, and an out-of-range angle ends the view at once.
    if (AngleText(which)[0] == 0) continue;
    BcdNumber& slot = which == 1 ? current : other;
    if (const uint16_t failed = EvaluateAngleText(AngleText(which), slot); failed != 0)
      return failed == KeyCodeHome ? StepHome : StepBack;
    if (CheckCircleAngle(slot) != 0) return OutOfRange;
    (which == 1 ? first : second) = true;
  }
  int shown = 1;
  // When only angle 2 was entered, it becomes the current angle and is labelled 2.
  if (!first) {
    current = other;
    shown = 2;
  }
  const bool both = first && second;
  for (;;) {
    if (const uint8_t status = DrawCircleView(current, other, both, shown); status != 0) {
      return ShowError(status) == KeyCodeHome ? StepHome : StepBack;
    }
    const uint16_t key = GetKey(KeysNoFormatCatalogFunctionToolsSettingsPassQr);
    NowKeyCode = key;
    // Swapping exchanges the two angles and flips shown between 1 and 2, so current always holds
    // the labelled angle.
    const auto swap = [&] {
      std::swap(current, other);
      shown = 3 - shown;
    };
    switch (key) {
      case KeyCodeBack:
      case KeyCodeAc:
        return StepBack;
      case KeyCodeHome:
        return StepHome;
      case KeyCodeUp:
      case KeyCodeDown:
        if (both) swap();
        break;
      // PageUp goes to angle 1 and PageDown to angle 2; each does nothing when that angle is
      // already shown.
      case KeyCodePageUp:
        if (both && shown == 2) swap();
        break;
      case KeyCodePageDown:
        if (both && shown == 1) swap();
        break;
      default:
        break;
    }
  }
}

uint16_t RunCircleApp() {
  // Both angle texts are cleared each time the app starts.
  std::memset(unit.Data(), 0, unit.Size());
  uint8_t row = 0;
  for (;;) {
    // On the clock face, row 0 opens the type choice, and a chosen type sets row 1 and breaks out
    // so the outer loop runs again under the new type. Other rows open the clock, and Back from
    // the clock returns to row 0.
    if (circle_type == ClockFace) {
      pageno = row;
      for (;;) {
        now_page = ClockPage;
        const uint16_t shown = RunMathBoxPage(ClockRows, CommandActive);
        if (shown == StepBack || shown == StepHome) return shown;
        if (shown != StepDone) continue;
        if (pageno == 0) {
          const uint16_t chosen = ChooseCircleType();
          if (chosen == StepHome) return StepHome;
          if (chosen == StepBack) {
            pageno = 0;
            continue;
          }
          row = 1;
          break;
        }
        const uint16_t clock = RunClockView();
        if (clock == StepHome) return StepHome;
        if (clock == StepBack) pageno = 0;
      }
      continue;
    }
    pageno = row;
    now_page = AnglePage;
    const uint16_t shown = RunMathBoxPage(AngleRows, CommandByContent);
    if (shown == StepBack || shown == StepHome) return shown;
    if (shown != StepDone) continue;
    const uint8_t at = pageno;
    // Row 0 of the angle page chooses the type; afterwards the cursor goes to row 1 after a
    // choice, or to row 0 after Back.
    if (at == 0) {
      const uint16_t chosen = ChooseCircleType();
      if (chosen == StepHome) return StepHome;
      row = chosen == StepDone ? 1 : 0;
      continue;
    }
    row = at;
    // Only row 3 opens the view, and only when at least one angle has been entered; other rows
    // keep the cursor where it is.
    if (at != 3) continue;
    if (AngleText(1)[0] == 0 && AngleText(2)[0] == 0) continue;
    const uint16_t viewed = RunCircleView();
    if (viewed == StepHome) return StepHome;
    // After the view the cursor returns to row 0. An out-of-range angle first shows RangeError,
    // and Home on that error screen leaves the app.
    row = 0;
    if (viewed == OutOfRange && ShowError(RangeError) == KeyCodeHome) return StepHome;
  }
}

}  // namespace fw
