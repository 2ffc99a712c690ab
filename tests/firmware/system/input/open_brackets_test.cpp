/*
 * These tests check how CloseOpenBrackets completes the input line. It appends one 0xD0 for each
 * group still open at the line's end. Here, a root token and a function bracket count as openers,
 * and a template's own closing bracket does not close an outer one. The cursor is not moved.
 * Appending stops one byte short of the line's room, which is 200 bytes in one mode and 50 in the
 * other. A line with no terminator is not walked past 200 bytes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/open_brackets.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/natural_line_fixture.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;

constexpr uint8_t Close = 0xD0;

class CloseOpenBracketsTest : public dorvelle::test::MachineTest {};

TEST_F(CloseOpenBracketsTest, AppendsOneCloseForEachGroupLeftOpen) {
  const struct {
    const char* what;
    TokenBytes line;
    int closes;
  } cases[] = {
      {"sin( 3 0", {0x77, 0x33, 0x30}, 1},
      {"( ( 1 + 2", {0x60, 0x60, 0x31, 0xA6, 0x32}, 2},
      {"1 + 2 )", {0x31, 0xA6, 0x32, Close}, 0},
      {"( 1 ) ) (", {0x60, 0x31, Close, Close, 0x60}, 1},
      {"sin( ( 1 ) + cos( 2 )", {0x77, 0x60, 0x31, Close, 0xA6, 0x78, 0x32, Close}, 1},
      {"balanced", {0x77, 0x60, 0x31, Close, Close}, 0},
      {"a linear root opens a group", {0x74, 0x32}, 1},
      {"a root template holding an open (", {0x74, 0x1A, 0x60, 0x31, 0x1B}, 0},
      {"( after an index-root template",
       {0xCA, 0x1D, 0x1A, 0x33, 0x1B, 0x1A, 0x38, 0x1B, 0x1E, 0xA6, 0x60, 0x31},
       1},
      {"a template's ) does not close an outer (", {0x60, 0x74, 0x1A, 0x31, Close, 0x1B}, 1},
      {"two-byte token before (", {0xFD, 0x18, 0x60, 0x31}, 1},
      {"empty line", {}, 0},
  };
  for (const auto& c : cases) {
    SetInputLine(c.line);
    // The cursor is set to 2 and checked again after the call, so appending closes must leave it
    // where it was.
    fw::bCursolPos = 2;
    fw::CloseOpenBrackets();
    TokenBytes expected = c.line;
    expected.insert(expected.end(), static_cast<std::size_t>(c.closes), Close);
    EXPECT_EQ(InputLineBytes(), expected) << c.what;
    EXPECT_EQ(fw::bCursolPos, 2) << c.what;
  }
}

// In the first case, 197 bytes with 3 open groups get only 2 closes, ending at 199. With 195
// bytes, all 3 fit (198). In mode 0x4F, 47 bytes reach 49, not 50.
TEST_F(CloseOpenBracketsTest, TheLineStopsOneByteShortOfItsLimit) {
  const struct {
    int length;
    int open;
    uint8_t mode;
    std::size_t result;
  } cases[] = {
      {197, 3, 0xC1, 199},  // limit 200
      {196, 3, 0xC1, 199}, {195, 3, 0xC1, 198},
      {199, 2, 0xC1, 199}, {47, 3, 0x4F, 49},  // a Reri Zaz line takes 50
      {49, 1, 0x4F, 49},
  };
  for (const auto& c : cases) {
    fw::MODE_Main = c.mode;
    // Each line is its open brackets first, then padded with digits to the wanted length.
    TokenBytes line(static_cast<std::size_t>(c.open), 0x60);
    line.resize(static_cast<std::size_t>(c.length), 0x31);
    SetInputLine(line);
    fw::CloseOpenBrackets();
    const TokenBytes after = InputLineBytes();
    ASSERT_EQ(after.size(), c.result) << c.length << " bytes";
    for (std::size_t i = line.size(); i < after.size(); ++i) EXPECT_EQ(after[i], Close);
  }
}

// A line of 200 open brackets fills the buffer with no terminator, so no close may be written
// after it.
TEST_F(CloseOpenBracketsTest, ALineWithoutTerminatorIsWalkedNoFurtherThan200Bytes) {
  std::vector<uint8_t> line(200, 0x60);
  SetInputLine(line);
  fw::CloseOpenBrackets();
  EXPECT_EQ(InputLineBytes().size(), 200u) << "nothing appended past the line's room";
}

}  // namespace
