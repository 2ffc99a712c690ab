// Lines the natural display refuses: the edit is undone from the saved copy, and a copy
// that fails too leaves an empty line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/pixel_drawing.h"
#include "firmware/system/input/natural_layout.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/natural_line_fixture.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::LineOf;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;

using FailureTest = dorvelle::test::NaturalLineTest;

// These are the root and fraction pieces whose record counts kSixtyTwoRecords adds up.
const TokenBytes kOneDigitRoot = {0x74, 0x1A, '1', 0x1B};
const TokenBytes kOneOverTwo = {0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, '2', 0x1B, 0x1E};

// Concatenates piece `times` times; zero or a negative count gives an empty sequence.
TokenBytes Repeated(const TokenBytes& piece, int times) {
  TokenBytes bytes;
  for (int i = 0; i < times; ++i) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

TokenBytes Joined(std::initializer_list<TokenBytes> pieces) {
  TokenBytes bytes;
  for (const TokenBytes& piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

// `depth` square roots, each inside the one before.
TokenBytes NestedRoots(int depth) {
  // Opening pairs, one digit, then as many closing bytes: NestedRoots(2) is 0x74 0x1A 0x74 0x1A
  // '1' 0x1B 0x1B.
  return Joined({Repeated({0x74, 0x1A}, depth), {'1'}, Repeated({0x1B}, depth)});
}

// A fraction whose numerator is a fraction, `depth` times.
TokenBytes NestedNumerators(int depth) {
  TokenBytes bytes = {'1'};
  // Each pass wraps the previous bytes as the first part of a new fraction with '2' as the second,
  // so depth 0 is just '1'.
  for (int i = 0; i < depth; ++i) bytes = Joined({{0xC8, 0x1D, 0x1A}, bytes, {0x1B, 0x1A, '2', 0x1B, 0x1E}});
  return bytes;
}

void SaveCopy(const TokenBytes& bytes, uint8_t cursor) {
  // The whole buffer is zeroed first so that no byte of a longer earlier copy survives past the
  // end of this one. The cursor goes into bCursolPosLast, where the restored cursor is read from
  // in the tests below.
  std::fill_n(emu::EXECODEBUFTOP.Data(), emu::EXECODEBUFTOP.Size(), 0);
  std::copy(bytes.begin(), bytes.end(), emu::EXECODEBUFTOP.Data());
  fw::bCursolPosLast = cursor;
}

// The line takes record 0, a root two more (itself and its part), a fraction three.
const TokenBytes kSixtyTwoRecords = Joined({Repeated(kOneDigitRoot, 29), kOneOverTwo});

struct RefusalCase {
  std::string name;
  TokenBytes refused;
  TokenBytes accepted;  // the nearest line that still lays out
};

// Each refused line next to one that just passes, so the limit itself is what is tested.
const std::vector<RefusalCase>& RefusalCases() {
  // Static, so the cases are built once and shared by every test that asks for them.
  static const std::vector<RefusalCase> cases = {
      {"a 63rd record", Joined({kSixtyTwoRecords, {0x60, '1', 0xD0}}), kSixtyTwoRecords},
      {"nesting depth 28", NestedRoots(27), NestedRoots(26)},
      {"taller than 126 rows", NestedNumerators(7), NestedNumerators(6)},
      {"a template in a mixed fraction's whole part",
       {0x18, 0x1F, 0x1D, 0x1A, 0x74, 0x1A, '1', 0x1B, 0x1B, 0x1A, '1', 0x1B, 0x1A, '2', 0x1B, 0x1E},
       {0x18, 0x1F, 0x1D, 0x1A, 0xC0, '1', 0x1B, 0x1A, '1', 0x1B, 0x1A, '2', 0x1B, 0x1E}},
      {"a power right after a power",
       {'2', 0xC9, 0x1A, '3', 0x1B, 0xC9, 0x1A, '4', 0x1B},
       {'2', 0xC9, 0x1A, '3', 0xC9, 0x1A, '4', 0x1B, 0x1B}},
      {"a unit conversion in an exponent", {'2', 0xC9, 0x1A, 0xFE, 0x01, 0x1B}, {'2', 0xFE, 0x01}},
      {"structure bytes outside a template", {'1', 0x1A, '2'}, {'1', '2'}},
  };
  return cases;
}

TEST_F(FailureTest, ARefusedLineGoesBackToTheSavedCopyWithItsCursor) {
  fw::MODE_Main = fw::ModeCalculation;  // keeps the copy for undoing
  const TokenBytes saved = {'1', 0xA6, '2'};
  for (const RefusalCase& c : RefusalCases()) {
    SCOPED_TRACE(c.name);
    SaveCopy(saved, 1);
    SetInputLine(c.accepted);
    fw::bCursolPos = 0;
    // Laying out the accepted line must leave both its bytes and the cursor as set, which shows it
    // is under every limit.
    EXPECT_TRUE(fw::LayoutExpression(fw::LayoutKindInput, 0));
    EXPECT_EQ(InputLineBytes(), c.accepted);
    EXPECT_EQ(fw::bCursolPos, 0);

    SetInputLine(c.refused);
    fw::bCursolPos = 5;
    // LayoutExpression returns true even for a refused input line. The refusal shows only in the
    // line bytes and in bCursolPos moving from 5 to the saved 1.
    EXPECT_TRUE(fw::LayoutExpression(fw::LayoutKindInput, 0));
    EXPECT_EQ(InputLineBytes(), saved);
    EXPECT_EQ(fw::bCursolPos, 1);
  }
}

TEST_F(FailureTest, RecordsAndDepthAtTheirLimitsAreCounted) {
  SetInputLine(kSixtyTwoRecords);
  fw::LayoutExpression(fw::LayoutKindInput, 0);
  // 1 for the line, 2 × 29 for the roots and 3 for the fraction reach 62 without a refusal.
  EXPECT_EQ(fw::natCountMax, 62);
  SetInputLine(NestedRoots(26));
  fw::LayoutExpression(fw::LayoutKindInput, 0);
  // Each root adds two records to the line's one: 1 + 2 × 26 = 53.
  EXPECT_EQ(fw::natCountMax, 1 + 2 * 26);
}

TEST_F(FailureTest, WithoutAUsableCopyTheLineIsEmptied) {
  struct Case {
    std::string name;
    uint8_t mode;
    TokenBytes saved;
  };
  const Case cases[] = {
      {"a mode that keeps no copy", fw::ModeStatistics, {'1'}},
      {"a saved copy that is refused too", fw::ModeCalculation, NestedRoots(27)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fw::MODE_Main = c.mode;
    // The saved cursor 3 is never taken back here; emptying the line leaves the cursor at 0.
    SaveCopy(c.saved, 3);
    // NestedRoots(28) is one level deeper than the refused NestedRoots(27), so each case starts
    // from a refused line.
    SetInputLine(NestedRoots(28));
    fw::bCursolPos = 7;
    EXPECT_TRUE(fw::LayoutExpression(fw::LayoutKindInput, 0));
    EXPECT_TRUE(InputLineBytes().empty());
    EXPECT_EQ(fw::bCursolPos, 0);
  }
}

TEST_F(FailureTest, UnitConversionsStayInExponentsOfTheStatesThatShowThem) {
  const TokenBytes line = {'2', 0xC9, 0x1A, 0xFE, 0x01, 0x1B};
  struct Case {
    uint8_t state_disp;
    uint8_t state_input;
    bool lays_out;
  };
  // Only the entry-rows bit, or the input-pending bit with typing under way, lets a unit
  // conversion sit in an exponent. Pending with the input cleared, and the calculation display
  // while typing, both refuse it.
  const Case cases[] = {{fw::DispNone, fw::InputCleared, false},
                        {fw::DispEntryRowsBit, fw::InputCleared, true},
                        {fw::DispInputPendingBit, fw::InputTyping, true},
                        {fw::DispInputPendingBit, fw::InputCleared, false},
                        {fw::DispCalculation, fw::InputTyping, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "StateDisp " << int{c.state_disp} << " StateInput "
                                    << int{c.state_input});
    fw::StateDisp = c.state_disp;
    fw::StateInput = c.state_input;
    EXPECT_EQ(fw::MeasureLayoutText(LineOf(line), false).fits, c.lays_out);
  }
}

TEST_F(FailureTest, TheRestoredCursorStaysInsideTheRestoredLine) {
  fw::MODE_Main = fw::ModeCalculation;
  // Cursor 150 lies beyond the two-byte copy, and the restore limits it to 2, the line's length.
  SaveCopy({'1', '2'}, 150);
  SetInputLine(NestedRoots(28));
  fw::LayoutExpression(fw::LayoutKindInput, 0);
  EXPECT_EQ(InputLineBytes(), (TokenBytes{'1', '2'}));
  EXPECT_EQ(fw::bCursolPos, 2);
}

TEST_F(FailureTest, MeasureAndResultEntriesReportFailureAndLeaveThePageAlone) {
  const TokenBytes refused = NestedRoots(28);
  fw::MODE_Main = fw::ModeCalculation;
  SaveCopy({'1'}, 0);
  // One pixel is lit before the calls; exactly one still lit afterwards shows that neither the
  // measure nor the result layout drew on the page.
  fw::PlotPixel(100, 40, 3);
  EXPECT_FALSE(fw::MeasureLayoutText(LineOf(refused), true).fits);
  EXPECT_EQ(fw::DrawResultLayout(LineOf(refused), 0), fw::ResultLayout::Failed);
  EXPECT_EQ(dorvelle::test::LitPixels(fw::DrawingPage()), 1);
}

}  // namespace
