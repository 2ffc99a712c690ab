// The statistics result list and the regression screen over fixed values: the rows each
// page asks for, the scroll bar, the errors and the answers of the keys.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/text_drawing.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/qr_screen.h"
#include "firmware/system/screens/stat_value_calls.h"
#include "firmware/system/screens/value_editors.h"
#include "firmware/system/text/token_texts.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

// Lock guards Asked, Answers, FailingRow and FailingStatus. These are written by the firmware loop
// running in the harness and read by the test body.
std::mutex Lock;
// Rows 0 and up are the list rows. The negative codes are the single values installed in SetUp.
std::vector<int> Asked;    // the rows asked for, in order (-1 n, -2 Q1, -3 a, -4 b, -5 c, -6 r)
std::vector<int> Answers;  // what the screens answered
int FailingRow = -99;      // this row answers `FailingStatus`
uint8_t FailingStatus = 1;
std::atomic<int> NextScreen{0};  // 1 the result list, 2 the regression screen

// Records the row and, for FailingRow, returns FailingStatus with number untouched. Otherwise it
// builds a number whose first byte is row % 9 + 1 (for example, row 12 gives 4 and row 0 gives 1),
// or 5 for a negative row, with the high exponent byte set to 1.
uint8_t Answer(int row, fw::BcdNumber& number) {
  std::lock_guard lock(Lock);
  Asked.push_back(row);
  if (row == FailingRow) return FailingStatus;
  number = fw::BcdNumber{};
  number[0] = static_cast<uint8_t>(row >= 0 ? row % 9 + 1 : 5);
  number[fw::BcdExponentHigh] = 0x01;
  return 0;
}

// Fixed<Row> turns each row into a plain function, so it fits a fw::StatValueRoutine slot.
template <int Row>
uint8_t Fixed(fw::BcdNumber& number) {
  return Answer(Row, number);
}

// Expands an integer sequence 0 to N-1 into an array holding Fixed<0> through Fixed<N-1>.
template <int... Rows>
constexpr std::array<fw::StatValueRoutine, sizeof...(Rows)> Table(std::integer_sequence<int, Rows...>) {
  return {Fixed<Rows>...};
}
// There are 13 one-variable rows and 23 two-variable rows, so indexes 13 and 23 lie past the lists
// in StatValueCallsTest.
const auto OneVariable = Table(std::make_integer_sequence<int, 13>{});
const auto TwoVariable = Table(std::make_integer_sequence<int, 23>{});

void ScreensWhenAsked() {
  for (;;) {
    // The exchange clears the request as it takes it, so each request opens its screen once.
    const int screen = NextScreen.exchange(0);
    if (screen == 0) {
      // With no request pending, the loop waits for a key. The "1" that Run presses after setting
      // NextScreen is what lets the next pass see the request.
      fw::ReadKey();
      continue;
    }
    // The screen's answer is recorded only once it returns, so Answers grows by one each time a
    // screen is closed.
    const uint8_t answer = screen == 1 ? fw::RunStatResultsScreen() : fw::RunRegressionScreen(0);
    std::lock_guard lock(Lock);
    Answers.push_back(answer);
  }
}

int QrAnswer = -1;
// Replaces the QR text builder. Each test chooses its return value through QrAnswer.
int QrText(fw::QrBuildState&, fw::QrTextRecord&) {
  return QrAnswer;
}

class StatResultsOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    {
      std::lock_guard lock(Lock);
      Asked.clear();
      Answers.clear();
      FailingRow = -99;
      FailingStatus = 1;
    }
    saved_ = fw::StatValues;
    // The installed order is the one-variable table, the two-variable table, then n, Q1, a, b, c
    // and r. This matches the negative codes listed at Asked.
    fw::StatValues = {OneVariable, TwoVariable, Fixed<-1>, Fixed<-2>,
                      Fixed<-3>,   Fixed<-4>,   Fixed<-5>, Fixed<-6>};
    fw::QrTextBuilder = QrText;
    QrAnswer = -1;
    machine_.UseFirmwareMain(ScreensWhenAsked);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
    fw::MODE_Main = fw::ModeStatistics;
    // Four rows are in the list, so the list is not treated as empty.
    fw::xListLine = 4;
  }
  void TearDown() override {
    // The machine is stopped before the real routines are restored, so the firmware loop does not
    // call the fake tables while they are being put back.
    machine_.Stop();
    fw::StatValues = saved_;
    fw::QrTextBuilder = fw::BuildQrText;
  }
  // Opens screen 1 or 2 and types `keys`; the rows asked for meanwhile.
  std::vector<int> Run(int screen, const std::vector<std::string_view>& keys) {
    {
      std::lock_guard lock(Lock);
      Asked.clear();
    }
    // Screen 0 requests nothing: it only delivers the "1" and then the keys to whichever screen is
    // already open.
    NextScreen = screen;
    machine_.Press("1");
    EXPECT_TRUE(machine_.WaitUntilIdle());
    for (std::string_view key : keys) {
      machine_.Press(key);
      EXPECT_TRUE(machine_.WaitUntilIdle()) << key;
    }
    std::lock_guard lock(Lock);
    return Asked;
  }
  std::vector<int> AnswersSoFar() {
    std::lock_guard lock(Lock);
    return Answers;
  }
  // Columns 188-191 of rows 1-63: the scroll bar, one character a row ("oo" the thumb).
  std::string ScrollBar() {
    std::string bar;
    const emu::PixelBuffer pixels = machine_.Pixels();
    for (int y = 1; y < 64; ++y) bar += (pixels[y * emu::PixelStride + 190] & 3) == 2 ? 'o' : ' ';
    return bar;
  }
  MachineHarness machine_;
  fw::StatValueSource saved_{};
};

std::vector<int> Range(int from, int to) {
  // Both ends are included, so Range(6, 11) has six rows.
  std::vector<int> rows;
  for (int r = from; r <= to; ++r) rows.push_back(r);
  return rows;
}

std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST_F(StatResultsOnMachineTest, OneVariablePagesAskForTheirRowsAndTheQuartileFirst) {
  fw::MODE_sub = 1;
  fw::IsStatBIOSok = 0;
  // Page 0, down to 1 (Q1 first, the sums not being ready), 2 (one row), down stays on 2,
  // up back to 1.
  const std::vector<int> asked = Run(1, {"↓", "↓", "↓", "↑"});
  EXPECT_EQ(asked, Join({{-1}, Range(0, 5), {-2}, Range(6, 11), {12}, {12}, {-2}, Range(6, 11)}));
  // 18 rows in 63 dots: the thumb of rows 6-11 from dot 21 (63 * 6 / 18) for 21 dots.
  EXPECT_EQ(ScrollBar(), std::string(21, ' ') + std::string(21, 'o') + std::string(21, ' '));
  // AC closes the list with the answer 2.
  Run(0, {"AC"});
  EXPECT_EQ(AnswersSoFar(), std::vector<int>{2});
}

TEST_F(StatResultsOnMachineTest, TwoVariableListHasFourPagesAndHomeAnswersZero) {
  fw::MODE_sub = 2;
  const std::vector<int> asked = Run(1, {"↓", "↓", "↓", "↓"});
  // Six rows fit a page, so the 23 rows make four pages, and the last page starts at 18. The
  // fourth down stays there and asks rows 18 to 22 again.
  EXPECT_EQ(asked, Join({{-1}, Range(0, 5), Range(6, 11), Range(12, 17), Range(18, 22), Range(18, 22)}));
  // The last page holds five values and one empty row.
  const std::string art = machine_.ScreenArt(52, 11);
  std::size_t start = 0;
  for (int row = 52; row < 63; ++row) {
    const std::size_t end = art.find('\n', start);
    // Only the first 186 columns are checked, which leaves out the scroll bar at columns 188 to
    // 191.
    const std::string line = art.substr(start, end - start).substr(0, 186);
    EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << "row " << row << "\n" << art;
    start = end + 1;
  }
  Run(0, {"HOME"});
  EXPECT_EQ(AnswersSoFar(), std::vector<int>{0});
  // HOME closes the list with the answer 0 and leaves the home key code for the firmware.
  EXPECT_EQ(fw::NowKeyCode, fw::KeyCodeHome);
}

TEST_F(StatResultsOnMachineTest, FirstRowIsItsCaptionAndValue) {
  fw::MODE_sub = 2;
  // No keys are pressed, so only the first page is drawn.
  Run(1, {});
  const emu::PixelBuffer shown = machine_.Pixels();
  // The machine is stopped before the reference is drawn with the drawing routines, so the
  // firmware cannot draw at the same time.
  machine_.Stop();
  fw::IsWriteVRAM = 1;
  fw::ClearVram(fw::ClearFirstPage);
  fw::bFontSize = 10;
  fw::GradationType = 3;
  fw::DrawString(36, 1, fw::StatResultLabels2[0]);
  fw::DrawString(78, 1, "=");
  // "1" is the first byte that Answer gives row 0.
  fw::DrawString(84, 1, "1");
  const fw::PagePlanes page = fw::FirstPage();
  for (int y = 1; y < 11; ++y)
    for (int x = 0; x < 186; ++x) {
      const int expected = ((page.plane1[y * 24 + x / 8] >> (7 - x % 8)) & 1) +
                           2 * ((page.plane2[y * 24 + x / 8] >> (7 - x % 8)) & 1);
      ASSERT_EQ(shown[y * emu::PixelStride + x] & 3, expected) << x << "," << y;
    }
}

TEST_F(StatResultsOnMachineTest, ErrorsEndTheScreens) {
  struct Case {
    const char* what;
    int screen;
    uint8_t sub, list_rows, bios_ok;
    int failing_row;
    uint8_t failing_status;
    std::vector<std::string_view> keys;
    std::string report;  // the error screen's name
  };
  // With no list rows, a failing n with status 3 reports "Ma". With three rows the same failure
  // still shows the list, and BACK closes it. A failing list row or Q1 with status 1 reports
  // "ACBREAK".
  const Case cases[] = {
      {"an empty list", 1, 2, 0, 1, -1, 3, {}, "Ma"},
      {"n fails with data: the list is shown", 1, 2, 3, 1, -1, 3, {"BACK"}, ""},
      {"a row without a value", 1, 2, 3, 1, 8, 1, {"↓"}, "ACBREAK"},
      {"the quartile without a value", 1, 1, 3, 0, -2, 1, {"↓"}, "ACBREAK"},
      {"a without a value", 2, 2, 3, 1, -3, 1, {}, "ACBREAK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fw::MODE_sub = c.sub;
    fw::xListLine = c.list_rows;
    fw::IsStatBIOSok = c.bios_ok;
    {
      std::lock_guard lock(Lock);
      FailingRow = c.failing_row;
      FailingStatus = c.failing_status;
      Answers.clear();
    }
    Run(c.screen, c.keys);
    EXPECT_EQ(machine_.ReportText().substr(0, c.report.size()), c.report);
    Run(0, {"AC"});  // the error screen (or the list) closed
    EXPECT_EQ(AnswersSoFar().size(), 1u);
    // An error screen closes with the answer 0. A list that showed no error closes with 2.
    EXPECT_EQ(AnswersSoFar().back(), c.report.empty() ? 2 : 0);
  }
}

TEST_F(StatResultsOnMachineTest, RegressionAsksForCOnlyForTheQuadraticType) {
  struct Case {
    uint8_t sub;
    std::vector<int> asked;
  };
  // Sub-modes 2 and 8 ask a, b and r, while sub-mode 3 asks a, b and c instead of r.
  const Case cases[] = {{2, {-3, -4, -6}}, {3, {-3, -4, -5}}, {8, {-3, -4, -6}}};
  for (const Case& c : cases) {
    fw::MODE_sub = c.sub;
    EXPECT_EQ(Run(2, {"BACK"}), c.asked) << int{c.sub};
  }
  EXPECT_EQ(AnswersSoFar(), (std::vector<int>{2, 2, 2}));

  // All three failing without "no value": the error of a.
  {
    std::lock_guard lock(Lock);
    Answers.clear();
    // Status 3 is set here, but the lambdas below answer 2. With all three failing on 2, the
    // screen reports "SyntaxERROR".
    FailingStatus = 3;
  }
  fw::MODE_sub = 2;
  fw::StatValues.coef_a = fw::StatValues.coef_b =
      fw::StatValues.correlation_r = [](fw::BcdNumber&) -> uint8_t { return 2; };
  Run(2, {});
  EXPECT_EQ(machine_.ReportText(), "SyntaxERROR");
  Run(0, {"AC"});
  EXPECT_EQ(AnswersSoFar(), std::vector<int>{0});
}

TEST_F(StatResultsOnMachineTest, QrKeyAnswers) {
  fw::MODE_sub = 2;
  // A QR answer of -3 is expected to lead to message screen 52, and AC then closes the list with
  // 2.
  QrAnswer = -3;  // message screen 52, then AC: back to the menu
  Run(1, {"SHIFT", "x", "AC"});
  EXPECT_EQ(AnswersSoFar(), std::vector<int>{2});
  QrAnswer = -1;  // nothing to show: the list again
  Run(2, {"SHIFT", "x", "HOME"});
  EXPECT_EQ(AnswersSoFar(), (std::vector<int>{2, 0}));
}

// CallStatValueA and CallStatValueB call the row at an index, or answer 1 without calling anything
// when the index lies outside 0 to 12 or 0 to 22.
TEST(StatValueCallsTest, RowsByIndexAndNoValuePastTheLists) {
  const fw::StatValueSource saved = fw::StatValues;
  fw::StatValues.one_variable = OneVariable;
  fw::StatValues.two_variable = TwoVariable;
  struct Case {
    bool two;
    int index;
    uint8_t status;
    std::vector<int> asked;
  };
  const Case cases[] = {{false, 0, 0, {0}}, {false, 12, 0, {12}}, {false, 13, 1, {}}, {false, -1, 1, {}},
                        {true, 22, 0, {22}}, {true, 23, 1, {}}};
  for (const Case& c : cases) {
    {
      std::lock_guard lock(Lock);
      Asked.clear();
      FailingRow = -99;
    }
    fw::BcdNumber number{};
    EXPECT_EQ(c.two ? fw::CallStatValueB(number, c.index) : fw::CallStatValueA(number, c.index), c.status)
        << c.two << " " << c.index;
    std::lock_guard lock(Lock);
    EXPECT_EQ(Asked, c.asked);
  }
  fw::StatValues = saved;
}

}  // namespace
