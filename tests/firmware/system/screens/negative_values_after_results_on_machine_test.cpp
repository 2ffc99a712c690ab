// Stored negative values drawn after the calculation showed a result in natural display, with
// or without a QR screen after it: the distribution form, the variable list and the
// statistics list draw the display minus, never the letter that shares the code of the
// token-form sign.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/glyph_cells.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/modes.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr char kDisplayMinus = 0x60;

// Columns x0 to x1 (exclusive) of rows y0-y1.
struct Area {
  int x0, x1, y0, y1;
};

std::string ShownArea(const MachineHarness& machine, const Area& area) {
  const emu::PixelBuffer pixels = machine.Pixels();
  std::string art;
  for (int y = area.y0; y <= area.y1; ++y) {
    for (int x = area.x0; x < area.x1; ++x)
      art += " .o#"[pixels[static_cast<std::size_t>(y * emu::PixelStride + x)] & 3];
    art += "\n";
  }
  return art;
}

// Where a text is drawn and the cursor's cell that is inverted over it.
struct Placement {
  uint8_t font;
  int x, y;
  int cell_x, cell_y, cell_width, cell_height;
};

// The area of a page holding only `text`, placed so. Drawn while no machine runs.
std::string DrawnArea(std::string_view text, const Placement& at, const Area& area) {
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = at.font;
  fw::GradationType = 3;
  fw::bWriteType = 0;
  fw::DrawString(at.x, at.y, text);
  fw::bWriteType = 3;
  fw::FillRect(at.cell_x, at.cell_y, at.cell_width, at.cell_height, 1);
  fw::bWriteType = 0;
  std::string art;
  for (int row = area.y0; row <= area.y1; ++row)
    art += dorvelle::test::RowArt(fw::FirstPage(), row, area.x0, area.x1) + "\n";
  return art;
}

void StartAndType(MachineHarness& machine, std::string_view keys) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, keys);
}

// Keys that leave a screen for another application, the QR screen opened there (none when
// `then` is null) and the keys after it.
struct Route {
  const char* what;
  const char* to_qr;
  const char* then;
};

// Types a route; the QR screen, when it is on the way, must show a symbol.
void TypeRoute(MachineHarness& machine, const Route& route) {
  TypeKeys(machine, route.to_qr);
  if (route.then == nullptr) return;
  TypeKeys(machine, "SHIFT x");
  EXPECT_EQ(machine.Control().PendingText().value_or("").substr(0, 7), "http://") << route.what;
  TypeKeys(machine, route.then);
}

// The normal distribution's form with Inf -1, its result shown.
constexpr std::string_view kInfMinusOne = "→ → OK ↓ ↓ ↓ OK SHIFT - 1 OK 1 OK 0 OK 1 OK OK";

TEST(NegativeValuesAfterResultsOnMachine, TheDistributionFormDrawsItsNegativeBoundAfterEveryQrScreen) {
  // Each route leaves the distribution, shows something, and opens the same form again; the
  // QR screen is left by each of its ways out and reached from each kind of application.
  const Route routes[] = {
      {"a natural result", "HOME ← ← OK 1 + 1 EXE HOME → → OK ↓ ↓ ↓ OK", nullptr},
      {"calculation QR, AC", "HOME ← ← OK 1 + 1 EXE", "AC HOME → → OK ↓ ↓ ↓ OK"},
      {"calculation QR, BACK", "HOME ← ← OK 1 + 1 EXE", "BACK HOME → → OK ↓ ↓ ↓ OK"},
      {"calculation QR, HOME", "HOME ← ← OK 1 + 1 EXE", "HOME → → OK ↓ ↓ ↓ OK"},
      {"complex QR", "HOME → → → → → OK 1 + 1 EXE", "AC HOME ← ← ← ← ← OK ↓ ↓ ↓ OK"},
      {"statistics QR", "HOME ← OK OK 5 OK", "AC HOME → OK ↓ ↓ ↓ OK"},
      {"spreadsheet QR", "HOME → OK 5 OK", "AC HOME ← OK ↓ ↓ ↓ OK"},
      {"distribution QR", "", "AC HOME OK ↓ ↓ ↓ OK"},
      {"mode menu QR", "HOME", "AC OK ↓ ↓ ↓ OK"},
  };
  // The bound's row, the cursor on it: ":" and the value from x 66.
  constexpr Area value{60, 188, 17, 31};
  std::vector<std::string> shown;
  for (const Route& route : routes) {
    MachineHarness machine;
    StartAndType(machine, kInfMinusOne);
    TypeRoute(machine, route);
    EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeDistribution) << route.what;
    shown.push_back(ShownArea(machine, value));
  }
  MachineHarness idle;
  const std::string expected =
      DrawnArea(std::string(":") + kDisplayMinus + "1", {fw::kFontLarge, 66, 18, 0, 17, 188, 15}, value);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], expected) << routes[i].what;
}

TEST(NegativeValuesAfterResultsOnMachine, TheVariableListDrawsANegativeValueOverAnyResult) {
  // A = -3 stored from the result -3; the list opened over that result, over another one,
  // after a QR screen, and over a line being typed.
  struct ListRoute {
    const char* what;
    const char* keys;
    unsigned result_form;  // FcdShift once the list is left with AC
  };
  const ListRoute routes[] = {
      {"over its own result", "VARIABLE", 1},
      {"over another result", "1 + 1 EXE VARIABLE", 1},
      {"after a QR screen left with AC", "1 + 1 EXE SHIFT x AC VARIABLE", 1},
      {"after a QR screen left with BACK", "1 + 1 EXE SHIFT x BACK VARIABLE", 1},
      {"over a typed line", "AC 1 VARIABLE", 0},
  };
  // A's cell under the cursor, up to the mark of a list without editing.
  constexpr Area cell{0, 84, 1, 11};
  std::vector<std::string> shown;
  for (const ListRoute& route : routes) {
    MachineHarness machine;
    StartAndType(machine, "OK SHIFT - 3 EXE VARIABLE OK OK");
    TypeKeys(machine, route.keys);
    shown.push_back(ShownArea(machine, cell));
    // The screen underneath keeps the form of its result for the keys that step through it.
    TypeKeys(machine, "AC");
    EXPECT_EQ(machine.Variable("FcdShift"), route.result_form) << route.what;
  }
  MachineHarness idle;
  const std::string expected =
      DrawnArea(std::string("A=") + kDisplayMinus + "3", {fw::kFontSmall9, 0, 2, 0, 1, 91, 11}, cell);
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], expected) << routes[i].what;
}

TEST(NegativeValuesAfterResultsOnMachine, TheStatisticsListDrawsANegativeValueAfterAResultElsewhere) {
  constexpr std::string_view list_with_minus_three = "→ OK OK SHIFT - 3 OK";
  // The list as it is drawn when the calculation was visited without a result.
  std::string plain;
  {
    MachineHarness machine;
    StartAndType(machine, list_with_minus_three);
    TypeKeys(machine, "HOME ← OK HOME → OK OK");
    plain = machine.ScreenArt();
  }
  MachineHarness machine;
  StartAndType(machine, list_with_minus_three);
  TypeKeys(machine, "HOME ← OK 1 + 1 EXE SHIFT x AC HOME → OK OK");
  EXPECT_EQ(machine.ScreenArt(), plain);
}

}  // namespace
