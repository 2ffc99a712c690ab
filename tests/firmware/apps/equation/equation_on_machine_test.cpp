// The equation application driven by keys from the mode menu on the real firmware thread,
// against tests/oracle/equation_application.txt (exact fractions and mpmath).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/text/messages.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::AbsoluteError;
using dorvelle::test::BcdText;
using dorvelle::test::ExactValue;
using dorvelle::test::MachineHarness;
using dorvelle::test::OracleRow;
using dorvelle::test::ReadOracleTable;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

// Uses getline, so an empty text gives no items and a trailing separator adds no empty last item,
// while two separators in a row add an empty string: "a;b;" gives {"a", "b"} and "a;;b" gives
// {"a", "", "b"}.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> items;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, separator)) items.push_back(item);
  return items;
}

// The table keeps a key sequence as one field with underscores between the keys, so "↓_OK_OK"
// becomes the key list "↓ OK OK".
std::string Underscores(std::string keys) {
  for (char& c : keys)
    if (c == '_') c = ' ';
  return keys;
}

// The keys that type one coefficient and confirm it.
std::string CoefficientKeys(const std::string& value) {
  // Each character is typed as its own key, and a minus becomes SHIFT -, so "-1.5" turns into
  // "SHIFT - 1 . 5 OK".
  std::string keys;
  for (char c : value) {
    if (c == '-') {
      keys += "SHIFT - ";
    } else {
      keys += std::string(1, c) + " ";
    }
  }
  return keys + "OK";
}

// Copies the number at index part of KEKKADATA, where part 0 starts at offset 0 and part 1 at
// BcdBytes.
fw::BcdNumber Part(int part) {
  fw::BcdNumber number;
  std::memcpy(number.data(), emu::KEKKADATA.Data() + part * fw::BcdBytes, fw::BcdBytes);
  return number;
}

// The same as a plain decimal, as the engine computes with a root form or fraction. The
// firmware thread waits for a key meanwhile; its registers are put back.
fw::BcdNumber DecimalPart(int part) {
  // A number whose first byte has 2 in its high nibble is pushed to the emulator and passed
  // through BcdNormalizeCode3; it is popped back only when the push reports a nonzero size. Any
  // other number goes through CallBcdPrepareOperand. Either way, the saved register file is
  // restored before returning.
  fw::BcdNumber number = Part(part);
  const emu::RegisterFile kept = emu::Regs;
  if ((number[0] & 0xF0) == 0x20) {
    const unsigned pushed = emu::EmuPassBuffer(0, number.data(), fw::BcdBytes);
    fw::BcdNormalizeCode3();
    if (pushed != 0) emu::EmuPop(number.data(), fw::BcdBytes);
  } else {
    emu::CallBcdPrepareOperand(number.data());
  }
  emu::Regs = kept;
  return number;
}

// "↓ ↓ OK" picks the equation mode from the mode menu, and type_keys must then end in the
// coefficient editor. A failed ASSERT leaves only this helper, and the calling test carries on.
void OpenEquationType(MachineHarness& machine, const std::string& type_keys) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "↓ ↓ OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeEquation);
  TypeKeys(machine, type_keys);
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispCoefficientEditor);
}

// The coefficients come as one comma-separated list, and each one is typed and confirmed with OK.
void TypeCoefficients(MachineHarness& machine, const std::string& list) {
  for (const std::string& value : Split(list, ',')) TypeKeys(machine, CoefficientKeys(value));
}

// One listed result against the screen's current entry.
void ExpectResult(MachineHarness& machine, std::string expected, const std::string& row) {
  // "page:N" expects the message page (StateDispSub 3) showing message N. Any other result expects
  // the entry screen (StateDispSub 2). A single field is an exact value for the first number, with
  // the second number required to be zero.
  if (expected.rfind("page:", 0) == 0) {
    const int message = std::stoi(expected.substr(5));
    EXPECT_EQ(machine.Variable("StateDispSub"), 3u) << row;
    EXPECT_EQ(machine.ReportText(), std::string(fw::GetMessage(message))) << row;
    return;
  }
  EXPECT_EQ(machine.Variable("StateDispSub"), 2u) << row;
  const auto parts = Split(expected, ':');
  if (parts.size() == 1) {
    EXPECT_TRUE(SameNumber(Part(0), ExactValue(parts[0]))) << row << " " << expected;
    EXPECT_TRUE(SameNumber(Part(1), ExactValue("0"))) << row << " " << expected;
    return;
  }
  // The form "first:second:tolerance" compares both numbers exactly when the tolerance is 0.
  // Otherwise a "0" must be all zero bytes, and any other value is compared as a decimal within
  // the tolerance.
  ASSERT_EQ(parts.size(), 3u) << row;
  const long double tolerance = std::stold(parts[2]);
  for (int part = 0; part < 2; ++part) {
    if (tolerance == 0) {
      EXPECT_TRUE(SameNumber(Part(part), ExactValue(parts[part]))) << row << " " << expected;
    } else if (parts[part] == "0") {
      EXPECT_EQ(fw::BcdNumber{}, Part(part)) << row << " " << BcdText(Part(part));
    } else {
      EXPECT_LE(AbsoluteError(DecimalPart(part), parts[part]), tolerance) << row << " " << BcdText(Part(part));
    }
  }
}

// A row has four fields: "=" (OK) or anything else (SHIFT EXE) to solve, the type keys, the
// coefficients, and the results separated by ';'. Every result after the first is reached with one
// more OK.
TEST(EquationOnMachine, ResultsAgainstTheOracle) {
  const auto rows = ReadOracleTable("equation_application.txt");
  ASSERT_GE(rows.size(), 20u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 4u) << row.line;
    MachineHarness machine;
    OpenEquationType(machine, Underscores(f[1]));
    TypeCoefficients(machine, f[2]);
    TypeKeys(machine, f[0] == "=" ? "OK" : "SHIFT EXE");
    const auto results = Split(f[3], ';');
    std::vector<std::string> unordered;
    for (std::size_t i = 0; i < results.size(); ++i) {
      if (i > 0) TypeKeys(machine, "OK");
      std::string expected = results[i];
      // For an entry marked "~", only the first number is checked, and it may match any "~" entry
      // of the row, each written as "~value:…:tolerance" with three parts.
      if (expected[0] == '~') {
        // Roots in any order: one of the remaining ones matches.
        unordered.push_back(expected.substr(1));
        fw::BcdNumber shown = DecimalPart(0);
        bool found = false;
        for (const std::string& candidate : Split(f[3], ';')) {
          if (candidate[0] != '~') continue;
          const auto parts = Split(candidate.substr(1), ':');
          if (AbsoluteError(shown, parts[0]) <= std::stold(parts[2])) found = true;
        }
        EXPECT_TRUE(found) << row.line << " " << BcdText(shown);
        continue;
      }
      ExpectResult(machine, expected, row.line);
    }
    // One more = leaves the results for the editor with the coefficients kept.
    TypeKeys(machine, "OK");
    EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCoefficientEditor) << row.line;
  }
}

}  // namespace

namespace {

// "↓ OK OK" opens sub-mode 4. The coefficient b is read from the second cell of APPWORK, BcdBytes
// in.
TEST(EquationOnMachine, EditorKeysAndErrors) {
  MachineHarness machine;
  OpenEquationType(machine, "↓ OK OK");
  ASSERT_EQ(machine.Variable("MODE_sub"), 4u);
  // a = 0 is no quadratic: the error screen, then the editor with the coefficients kept.
  TypeCoefficients(machine, "0,1,1");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.ReportText(), "MaERROR");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCoefficientEditor);
  EXPECT_EQ(machine.Variable("MODE_sub"), 4u);
  const uint8_t* cells = emu::APPWORK.Data();
  fw::BcdNumber b;
  std::memcpy(b.data(), cells + fw::BcdBytes, fw::BcdBytes);
  EXPECT_TRUE(SameNumber(b, ExactValue("1")));
  // AC zeroes every coefficient and keeps the type.
  TypeKeys(machine, "AC");
  // After AC, the first byte of each of the three cells must be zero.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cells[i * fw::BcdBytes], 0) << i;
  std::memcpy(b.data(), cells + fw::BcdBytes, fw::BcdBytes);
  EXPECT_TRUE(SameNumber(b, ExactValue("0")));
  EXPECT_EQ(machine.Variable("MODE_sub"), 4u);
  // BACK opens the polynomial list; the cubic chosen there opens its editor.
  TypeKeys(machine, "BACK ↓ OK");
  EXPECT_EQ(machine.Variable("MODE_sub"), 5u);
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCoefficientEditor);
  // HOME leaves the application.
  TypeKeys(machine, "HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u) << "the mode menu";
}

// The system is 2x+3y=8 and x-y=1. Then 5x-3 = 8 gives x = 11/5 = 2_1/5 and y = 6/5 = 1_1/5, shown
// as DispNo 1 and 2.
TEST(EquationOnMachine, ResultsGoToTheHistoryAndLeaveAnsAlone) {
  MachineHarness machine;
  OpenEquationType(machine, "OK OK");
  const auto ans_before = machine.Ans();
  TypeCoefficients(machine, "2,3,8,1,-1,1");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("DispNo"), 1u);
  const auto ans_after = machine.Ans();
  EXPECT_EQ(ans_after.real, ans_before.real);
  EXPECT_EQ(ans_after.imaginary, ans_before.imaginary);
  // ↓ and ↑ browse within the two entries.
  TypeKeys(machine, "↓ ↓");
  EXPECT_EQ(machine.Variable("DispNo"), 2u);
  EXPECT_TRUE(SameNumber(Part(0), ExactValue("1_1/5")));
  TypeKeys(machine, "↑ ↑");
  EXPECT_EQ(machine.Variable("DispNo"), 1u);
  EXPECT_TRUE(SameNumber(Part(0), ExactValue("2_1/5")));
  // BACK at entry 1 goes back to the editor.
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCoefficientEditor);
}

// "↓ ↓ OK ↓ OK OK" opens the quadratic editor, and "TOOLS OK ↓ OK AC" turns complex results off.
// x^2+1 then gives message 158, followed by the vertex (0, 1).
TEST(EquationOnMachine, WithoutComplexResultsTheQuadraticOpensOnThePage) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "↓ ↓ OK ↓ OK OK");
  TypeKeys(machine, "TOOLS OK ↓ OK AC");
  ASSERT_EQ(machine.Variable("IsSetupEqnComplexResult"), 0u);
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispCoefficientEditor);
  TypeCoefficients(machine, "1,0,1");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDispSub"), 3u);
  EXPECT_EQ(machine.ReportText(), std::string(fw::GetMessage(158)));
  TypeKeys(machine, "OK");
  EXPECT_TRUE(SameNumber(Part(0), ExactValue("0"))) << "the vertex's x";
  TypeKeys(machine, "OK");
  EXPECT_TRUE(SameNumber(Part(0), ExactValue("1"))) << "the vertex's y";
  TypeKeys(machine, "BACK BACK");
  EXPECT_EQ(machine.Variable("StateDispSub"), 3u) << "BACK at entry 1: the page";
  EXPECT_EQ(machine.Variable("DispNo"), 0u);
}

}  // namespace

namespace {

// x^2-2 = 0: SHIFT EXE shows √2 as a 10-digit decimal, and the next OK shows the other root with
// byte 0xC0 as its minus sign.
TEST(EquationOnMachine, TheShiftedExecuteShowsDecimals) {
  MachineHarness machine;
  OpenEquationType(machine, "↓ OK OK");
  TypeCoefficients(machine, "1,0,-2");
  TypeKeys(machine, "SHIFT EXE");
  EXPECT_EQ(machine.ReportText(), "1.414213562");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.ReportText(), "\xC0" "1.414213562") << "the natural display's minus";
}

}  // namespace
