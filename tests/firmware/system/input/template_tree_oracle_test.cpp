// The scanners of natural input against expressions that tests/oracle/template_trees.py
// built as trees and wrote out by its own rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/template_linearizing.h"
#include "firmware/system/input/template_parts.h"
#include "firmware/system/input/token_classes_brackets.h"
#include "firmware/system/input/token_line.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads two hex digits per byte, so "31C8" gives {0x31, 0xC8}. The loop needs i + 1 < size, so an
// odd last digit is dropped and empty text gives no bytes.
Bytes FromHex(const std::string& text) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

// A lone "-" stands for an empty field and yields no pieces. Otherwise std::getline cuts at each
// separator, so "4:0:1" gives {"4", "0", "1"} and a trailing separator adds no empty last piece.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  if (text == "-") return pieces;
  std::istringstream stream(text);
  for (std::string piece; std::getline(stream, piece, separator);) pieces.push_back(piece);
  return pieces;
}

std::vector<std::size_t> Numbers(const std::string& text, char separator) {
  std::vector<std::size_t> numbers;
  for (const std::string& piece : Split(text, separator)) numbers.push_back(std::stoul(piece));
  return numbers;
}

// The natural bytes, terminated, as the line the scanners walk.
struct NaturalLine {
  // The zero pushed after the parsed bytes ends the line for the scanners, and Length leaves it
  // out, so "3132" has length 2.
  explicit NaturalLine(const std::string& hex) : bytes(FromHex(hex)) { bytes.push_back(0); }
  fw::TokenLine Line() const { return fw::TokenLine(bytes); }
  std::size_t Length() const { return bytes.size() - 1; }
  Bytes bytes;
};

// Because of the 0xEE fill, only a zero that LinearizeTemplates writes ends the result, which is
// cut at the first such zero. If no zero is written, all 200 bytes stay.
Bytes Linearize(const fw::TokenLine& line, std::size_t stop, fw::LinearizeScope scope) {
  Bytes output(200, 0xEE);
  fw::LinearizeTemplates(output, line, stop, scope);
  output.resize(std::find(output.begin(), output.end(), 0) - output.begin());
  return output;
}

class TemplateTreeOracleTest : public dorvelle::test::MachineTest {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so a short or unread table fails
  // each test instead of letting its loops check nothing.
  void SetUp() override {
    MachineTest::SetUp();
    rows_ = dorvelle::test::ReadOracleTable("template_trees.txt");
    ASSERT_GT(rows_.size(), 400u);
  }
  std::vector<dorvelle::test::OracleRow> rows_;
};

// Fields 1 and 2 hold the natural and the linear hex. The whole-line scope must also leave
// bCursolPos at the natural length. The copy-only scope must give the same bytes and leave the
// cursor at the 7 set just before.
TEST_F(TemplateTreeOracleTest, LinearFormOfEveryTree) {
  for (const auto& row : rows_) {
    if (row.fields[0] != "tree") continue;
    const NaturalLine natural(row.fields[1]);
    EXPECT_EQ(Linearize(natural.Line(), 0, fw::LinearizeScope::WholeLine), FromHex(row.fields[2]))
        << row.line;
    EXPECT_EQ(fw::bCursolPos, natural.Length()) << row.line;
    fw::bCursolPos = 7;
    EXPECT_EQ(Linearize(natural.Line(), 0, fw::LinearizeScope::CopyOnly), FromHex(row.fields[2])) << row.line;
    EXPECT_EQ(fw::bCursolPos, 7) << "the host copy moved the cursor: " << row.line;
  }
}

// Field 3 holds records "at:parts:end", with parts split by '/' and each part written "start,end"
// in absolute offsets. The scanners answer relative to at, so the record "2:4,6/8,9:10" expects
// part offsets 2, 6 and 0 and end offset 8. FindPartEnd answers the absolute 6 and 9.
TEST_F(TemplateTreeOracleTest, PartsAndEndsOfEveryTemplate) {
  for (const auto& row : rows_) {
    if (row.fields[0] != "tree") continue;
    const NaturalLine natural(row.fields[1]);
    const fw::TokenLine line = natural.Line();
    for (const std::string& record : Split(row.fields[3], ';')) {
      const std::vector<std::string> fields = Split(record, ':');
      const std::size_t at = std::stoul(fields[0]);
      const std::vector<std::string> parts = Split(fields[1], '/');
      for (uint8_t n = 0; n < 3; ++n) {
        const std::size_t expected = n < parts.size() ? Numbers(parts[n], ',')[0] - at : 0;
        EXPECT_EQ(fw::TemplatePartOffset(line, at, n), expected)
            << "part " << int{n} << " of " << at << ": " << row.line;
        if (n >= parts.size()) continue;
        const std::vector<std::size_t> bounds = Numbers(parts[n], ',');
        EXPECT_EQ(fw::FindPartEnd(line, bounds[0]), bounds[1])
            << "part " << int{n} << " of " << at << ": " << row.line;
        EXPECT_EQ(fw::TemplatePartLength(line, bounds[0]), bounds[1] - bounds[0]) << row.line;
      }
      EXPECT_EQ(fw::TemplateEndOffset(line, at), std::stoul(fields[2]) - at)
          << "end of " << at << ": " << row.line;
    }
  }
}

// Field 4 lists each closer as "closer:owner:part". The ASSERT ends the test at the first closer
// for which FindTemplatePartOwner finds no owner.
TEST_F(TemplateTreeOracleTest, OwnerAndPartOfEveryCloser) {
  for (const auto& row : rows_) {
    if (row.fields[0] != "tree") continue;
    const NaturalLine natural(row.fields[1]);
    for (const std::string& record : Split(row.fields[4], ';')) {
      const std::vector<std::size_t> closer = Numbers(record, ':');
      const std::optional<fw::PartOwner> owner = fw::FindTemplatePartOwner(natural.Line(), closer[0]);
      ASSERT_TRUE(owner.has_value()) << "closer " << closer[0] << ": " << row.line;
      EXPECT_EQ(owner->at, closer[1]) << "closer " << closer[0] << ": " << row.line;
      EXPECT_EQ(owner->part, closer[2]) << "closer " << closer[0] << ": " << row.line;
    }
  }
}

// Setting bCursolPos to 0xEE first lets the failure message show whether the check moved the
// cursor before refusing.
TEST_F(TemplateTreeOracleTest, NestingCheckAcceptsEveryTree) {
  for (const auto& row : rows_) {
    if (row.fields[0] != "tree") continue;
    const NaturalLine natural(row.fields[1]);
    fw::bCursolPos = 0xEE;
    EXPECT_EQ(fw::CheckBracketNesting(natural.Line()), 1)
        << "refused at " << int{fw::bCursolPos} << ": " << row.line;
  }
}

// Field 5 maps each linear offset a to a natural one: linearizing up to a must leave bCursolPos at
// map[a]. A map of "0,3,4" checks offsets 0, 1 and 2.
TEST_F(TemplateTreeOracleTest, EveryLinearOffsetMapsBackToItsToken) {
  for (const auto& row : rows_) {
    if (row.fields[0] != "tree") continue;
    const NaturalLine natural(row.fields[1]);
    const std::vector<std::size_t> map = Numbers(row.fields[5], ',');
    for (std::size_t a = 0; a < map.size(); ++a) {
      Linearize(natural.Line(), a, fw::LinearizeScope::UpToOffset);
      EXPECT_EQ(fw::bCursolPos, map[a]) << "linear offset " << a << ": " << row.line;
    }
  }
}

// For "bad" rows, field 2 gives the offset CheckBracketNesting must leave in bCursolPos when it
// returns 0. The final count check fails unless more than 1000 such rows were read.
TEST_F(TemplateTreeOracleTest, NestingCheckBlamesEachMutation) {
  int mutations = 0;
  for (const auto& row : rows_) {
    if (row.fields[0] != "bad") continue;
    ++mutations;
    const NaturalLine natural(row.fields[1]);
    fw::bCursolPos = 0xEE;
    EXPECT_EQ(fw::CheckBracketNesting(natural.Line()), 0) << row.line;
    EXPECT_EQ(fw::bCursolPos, std::stoul(row.fields[2])) << row.line;
  }
  EXPECT_GT(mutations, 1000);
}

}  // namespace
