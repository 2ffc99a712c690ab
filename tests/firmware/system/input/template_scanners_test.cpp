// The template scanners on the Part's worked forms, on lines cut short and on lines that
// fill their RAM area.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/template_linearizing.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes_operands.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/input/token_line_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;
using dorvelle::test::LineBytes;

// Helpers that run the template scanners on a given byte line and put a line into the input
// buffer.
class TemplateScannerTest : public dorvelle::test::MachineTest {
 protected:
  // The output is pre-filled with 0xEE so that unwritten bytes are not mistaken for a terminator.
  // The result is cut at the first 0, leaving only what LinearizeTemplates wrote.
  static Bytes Linear(const LineBytes& bytes) {
    Bytes output(200, 0xEE);
    fw::LinearizeTemplates(output, bytes.Line(), 0, fw::LinearizeScope::WholeLine);
    output.resize(std::find(output.begin(), output.end(), 0) - output.begin());
    return output;
  }
  // The input buffer is zeroed first so that the line is terminated and no bytes from a longer
  // earlier line follow it.
  static void PutInputLine(const Bytes& bytes) {
    std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
    std::copy(bytes.begin(), bytes.end(), emu::INPUTBUFTOP.Data());
  }
};

// TemplatePartOffset gives the offset of part n's first byte, or 0 when there is no such part. For
// example, a fraction's second part starts at 6. A root has no part 1. A separator inside a nested
// template is skipped. A line that ends early, or a token in linear form, also gives 0.
TEST_F(TemplateScannerTest, PartOffsets) {
  const struct {
    LineBytes bytes;
    uint8_t n;
    std::size_t offset;
  } cases[] = {
      {{0x74, 0x1A, 0x31, 0x1B}, 0, 2},
      {{0x74, 0x1A, 0x31, 0x1B}, 1, 0},  // a root has one part
      {{0xC8, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1E}, 1, 6},
      {{0xC8, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1E}, 2, 0},  // a fraction has two
      {{0x18, 0x1F, 0x1D, 0x1A, 0x31, 0x1B}, 0, 4},                    // a mixed fraction's header
      {{0x7D, 0x1A, 0x32, 0x1C, 0x38, 0x1B}, 1, 4},
      {{0x50, 0x1A, 0x31, 0x1C, 0x32, 0x1C, 0x33, 0x1B}, 2, 6},
      {{0x50, 0x1A, 0x74, 0x1A, 0x31, 0x1C, 0x1B, 0x1C, 0x32, 0x1B}, 1, 8},  // a nested 1C is not its own
      {{0xC8, 0x1D, 0x1A, 0x31}, 1, 0},                                      // the line ends first
      {{0x74, 0x31}, 0, 0},                                                  // linear form: no parts
  };
  for (const auto& c : cases) EXPECT_EQ(fw::TemplatePartOffset(c.bytes.Line(), 0, c.n), c.offset) << c.offset;
}

// Each natural form must become exactly the given linear bytes. In the fraction, each part is
// wrapped in 0x60…0xD0, the two parts are joined by 0xC8, and the whole is wrapped once more.
TEST_F(TemplateScannerTest, WorkedLinearForms) {
  const struct {
    LineBytes natural;
    Bytes linear;
  } cases[] = {
      {{0xC9, 0x1A, 0x32, 0x1B}, {0xC9, 0x32, 0xD0}},
      {{0xC8, 0x1D, 0x1A, 0x19, 0x1B, 0x1A, 0x19, 0x1B, 0x1E},
       {0x60, 0x60, 0x19, 0xD0, 0xC8, 0x60, 0x19, 0xD0, 0xD0}},
      {{0xCA, 0x1D, 0x1A, 0x33, 0x1B, 0x1A, 0x38, 0x1B, 0x1E},
       {0x60, 0x60, 0x33, 0xD0, 0xCA, 0x38, 0xD0, 0xD0}},
      {{0x18, 0x1F, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1A, 0x33, 0x1B, 0x1E},
       {0x60, 0x60, 0x31, 0xD0, 0xC8, 0x60, 0x32, 0xD0, 0xC8, 0x60, 0x33, 0xD0, 0xD0}},
      {{0x7D, 0x1A, 0x32, 0x1C, 0x38, 0x1B}, {0x7D, 0x32, 0x2C, 0x38, 0xD0}},
      {{0x2F, 0x1A, 0x33, 0x1B}, {0x2F, 0x33}},  // the recurring mark takes no bracket
      {{0x74, 0x31, 0xD0}, {0x74, 0x31, 0xD0}},  // linear input is copied
      {{0xFB, 0x1A, 0x31}, {0xFB, 0x1A, 0x31}},  // a two-byte token is no part opener
      // A join no fraction owns writes no joiner.
      {{0x31, 0x1D, 0x1A, 0x32, 0x1B, 0x1A, 0x33, 0x1B, 0x1E},
       {0x31, 0x60, 0x60, 0x32, 0xD0, 0x60, 0x33, 0xD0, 0xD0}},
  };
  for (const auto& c : cases) EXPECT_EQ(Linear(c.natural), c.linear);
}

// 250 digits into a 200-byte output give 199 digits and a terminator in the last byte. bCursolPos
// records where the copy stopped.
TEST_F(TemplateScannerTest, OutputStaysInsideItsBufferAndTerminated) {
  Bytes digits(250, 0x31);
  digits.push_back(0);
  Bytes output(200, 0xEE);
  fw::LinearizeTemplates(output, fw::TokenLine(digits), 0, fw::LinearizeScope::WholeLine);
  EXPECT_EQ(std::count(output.begin(), output.end(), 0x31), 199);
  EXPECT_EQ(output[199], 0);
  EXPECT_EQ(fw::bCursolPos, 199);  // where the copy stopped

  // With only 4 bytes of room, the output stops after "60 60 31". The join cannot be written
  // whole, so none of it is written, and a terminator follows.
  Bytes small(4, 0xEE);
  const LineBytes fraction{0xC8, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1E};
  fw::LinearizeTemplates(small, fraction.Line(), 0, fw::LinearizeScope::WholeLine);
  EXPECT_EQ(small, (Bytes{0x60, 0x60, 0x31, 0x00}));  // the join "D0 C8" does not fit whole
}

// An offset of 50 lies past everything the root produces, so bCursolPos gets the line's end, 4.
TEST_F(TemplateScannerTest, AnOffsetPastTheOutputMapsToTheLineEnd) {
  const LineBytes root{0x74, 0x1A, 0x31, 0x1B};
  Bytes output(200);
  fw::LinearizeTemplates(output, root.Line(), 50, fw::LinearizeScope::UpToOffset);
  EXPECT_EQ(fw::bCursolPos, 4);
}

// With the statements bit set, pExecuteExp points at the output's 0x23 (offset 3, after 74 31 D0).
// pExecuteDisp is then set to the input's 0x23 at offset 4. Without the bit, pExecuteDisp stays 0.
TEST_F(TemplateScannerTest, StatementByStatementMovesTheExecutedLineAlong) {
  PutInputLine({0x74, 0x1A, 0x31, 0x1B, 0x23, 0x32});
  fw::StateInput = fw::InputTyping | fw::InputStatementsBit;
  fw::pExecuteExp = emu::EXECODEBUFTOP.Address() + 3u;  // the output's 0x23
  const std::span<uint8_t> output(emu::EXECODEBUFTOP.Data(), emu::EXECODEBUFTOP.Size());
  fw::LinearizeTemplates(output, fw::InputTokenLine(), 0, fw::LinearizeScope::WholeLine);
  EXPECT_EQ(fw::pExecuteDisp, emu::INPUTBUFTOP.Address() + 4u);

  fw::pExecuteDisp = 0;
  fw::StateInput = fw::InputTyping;
  fw::LinearizeTemplates(output, fw::InputTokenLine(), 0, fw::LinearizeScope::WholeLine);
  EXPECT_EQ(fw::pExecuteDisp, 0u);
}

// A TokenLine's size runs only to the end of the RAM area holding its address. Addresses outside
// any area give 0, and 0xEFFF gives a single byte. Starting 10 bytes into the input buffer leaves
// 190, so that area is 200 bytes long.
TEST_F(TemplateScannerTest, LinesEndWithTheirRamArea) {
  EXPECT_EQ(fw::TokenLine::AtAddress(0x8FFF).Size(), 0u);
  EXPECT_EQ(fw::TokenLine::AtAddress(0xF000).Size(), 0u);
  EXPECT_EQ(fw::TokenLine::AtAddress(0xEFFF).Size(), 1u);
  const fw::TokenLine inside = fw::TokenLine::AtAddress(emu::INPUTBUFTOP.Address() + 10u);
  EXPECT_EQ(inside.Size(), 190u);
  EXPECT_EQ(inside.AddressOf(5), emu::INPUTBUFTOP.Address() + 15u);
  fw::pExecuteDisp = 0x00012345;
  EXPECT_EQ(fw::CurrentTokenLine().Size(), 0u);

  // A root that is never closed fills the input buffer; the calculation buffer after it
  // holds what would close it.
  Bytes open(200, 0x31);
  // A root opened at byte 0 with no close fills all 200 bytes. The 0x1B placed in the calculation
  // buffer right after it must not be read as the root's end. So the end offset, the part end and
  // the operand length all stop at 200. The linear output keeps 0x74, copies digits up to 198, and
  // ends with a terminator at 199.
  open[0] = 0x74;
  open[1] = 0x1A;
  PutInputLine(open);
  emu::CALCBUFTOP[0] = 0x1B;
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
  const fw::TokenLine line = fw::CurrentTokenLine();
  EXPECT_EQ(fw::TemplateEndOffset(line, 0), 200u);
  EXPECT_EQ(fw::TemplatePartOffset(line, 0, 0), 2u);
  EXPECT_EQ(fw::FindPartEnd(line, 2), 200u);
  EXPECT_EQ(fw::MeasureOperand(line, 0, true, true).length, 200u);
  Bytes output(200);
  fw::LinearizeTemplates(output, line, 0, fw::LinearizeScope::WholeLine);
  EXPECT_EQ(output[0], 0x74);
  EXPECT_EQ(output[198], 0x31);
  EXPECT_EQ(output[199], 0);
}

// Searching back for a part's owner returns nullopt when it reaches the line's start without
// finding one. Asking for a joiner where there is none gives 0.
TEST_F(TemplateScannerTest, OwnerSearchStopsAtTheLineStart) {
  EXPECT_EQ(fw::FindTemplatePartOwner(LineBytes{0x31, 0x1B}.Line(), 1), std::nullopt);
  EXPECT_EQ(fw::FindTemplatePartOwner(LineBytes{0x1A, 0x31, 0x1B}.Line(), 2), std::nullopt);
  EXPECT_EQ(fw::FindTemplatePartOwner(LineBytes{0x1E}.Line(), 0), std::nullopt);
  EXPECT_EQ(fw::TemplateJoinerToken(LineBytes{0x1B, 0x1A}.Line(), 0), 0);
}

// The outputs are pre-set to 0xEE because TemplatePartTarget writes them only when it chooses a
// target. This lets the unchosen cases prove nothing was written. For example, from a fraction
// with the cursor at 0 and direction 2, the targets are 5 and 0. A cursor at 250 is treated as the
// line's end.
TEST_F(TemplateScannerTest, PartTargetsOfTheCursorKeys) {
  const struct {
    Bytes line;
    uint8_t cursor;
    uint8_t direction;
    bool chosen;
    uint8_t out1;
    uint8_t out2;
  } cases[] = {
      {{0xC8, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1E}, 0, 2, true, 5, 0},
      {{0x18, 0x1F, 0x1D, 0x1A, 0x31, 0x1B, 0x1A, 0x32, 0x1B, 0x1A, 0x33, 0x1B, 0x1E}, 0, 2, true, 5, 0},
      {{0x51, 0x1A, 0x31, 0x1C, 0x32, 0x1C, 0x33, 0x1B}, 0, 2, true, 5, 2},
      {{0x74, 0x1A, 0x31, 0x1B}, 0, 2, false, 0xEE, 0xEE},
      {{0xC8, 0x31}, 0, 2, false, 0xEE, 0xEE},  // a linear fraction mark has no parts
      {{0x50, 0x1A, 0x31, 0x1C, 0x32, 0x1C, 0x33, 0x1B, 0x31}, 8, 1, true, 4, 0},
      {{0x74, 0x1A, 0x31, 0x1B, 0x31}, 4, 1, false, 0xEE, 0xEE},
      {{0x50, 0x1A, 0x31, 0x1C, 0x32, 0x1C, 0x33, 0x1B, 0x31}, 8, 2, false, 0xEE, 0xEE},
      {{0x31, 0x1B}, 250, 1, false, 0xEE, 0xEE},  // a cursor past the line counts as its end
  };
  for (const auto& c : cases) {
    PutInputLine(c.line);
    fw::bCursolPos = c.cursor;
    uint8_t out1 = 0xEE;
    uint8_t out2 = 0xEE;
    EXPECT_EQ(fw::TemplatePartTarget(out1, out2, c.direction), c.chosen) << int{c.cursor};
    EXPECT_EQ(out1, c.out1);
    EXPECT_EQ(out2, c.out2);
  }
}

}  // namespace
