// The equation application with verify on, by keys: the claims that need no values (no
// solution, infinitely many, no real root) judged against the solve, the true or false
// screen and its keys, and the confirmed claim's page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/modes.h"
#include "firmware/system/text/messages.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;
using dorvelle::test::ExactValue;
using dorvelle::test::SameNumber;

// The equation type chosen by `type_keys`, verify switched on, the coefficients typed with
// OK after each (a leading "-" typed as SHIFT -), and the solve.
void Solve(MachineHarness& machine, const std::string& type_keys, const std::string& verify_keys,
           const std::string& coefficients) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "↓ ↓ OK");
  TypeKeys(machine, type_keys);
  TypeKeys(machine, verify_keys);
  ASSERT_EQ(machine.Variable("IsVerify"), 1u);
  for (const char c : coefficients) {
    if (c == ',') TypeKeys(machine, "OK");
    else if (c == '-') TypeKeys(machine, "SHIFT -");
    else TypeKeys(machine, std::string(1, c));
  }
  TypeKeys(machine, "OK OK");
}

// The screen below the indicator row (a SHIFT typed for a minus sign may still show there).
std::string Art(MachineHarness& machine) {
  return machine.ScreenArt(1, 63);
}

TEST(EquationVerifyOnMachine, ClaimsWithoutValuesAreJudged) {
  MachineHarness machine;
  Solve(machine, "OK OK", "TOOLS OK", "1,1,2,1,1,3");  // x + y = 2, x + y = 3
  // The claims: the pair, no solution, infinitely many.
  TypeKeys(machine, "↓ ↓ OK");
  EXPECT_EQ(machine.Variable("IsResultVerify"), 1u) << "the outcome screen";
  const std::string faux = Art(machine);
  TypeKeys(machine, "OK");  // "previous": back to the claims
  EXPECT_EQ(machine.Variable("IsResultVerify"), 0u);
  TypeKeys(machine, "↓ OK");
  EXPECT_EQ(machine.Variable("IsResultVerify"), 1u);
  EXPECT_NE(Art(machine), faux) << "Vrai";
  TypeKeys(machine, "↓ OK");  // confirm
  EXPECT_EQ(machine.Variable("IsResultVerify"), 0u);
  EXPECT_EQ(emu::EmuRam[0xC498 - emu::RamStart], 0x3B);
  EXPECT_EQ(machine.Variable("StateDispSub"), 3u) << "the message page";
  EXPECT_EQ(machine.ReportText(), std::string(fw::GetMessage(156)));
}

TEST(EquationVerifyOnMachine, NoRealRootIsJudgedAgainstTheSolve) {
  std::string faux;
  {
    MachineHarness machine;
    // Complex results off, so that "no real root" is offered, then verify on.
    Solve(machine, "↓ OK OK", "TOOLS OK ↓ OK AC TOOLS ↓ OK", "1,-2,-3");  // x² - 2x - 3
    ASSERT_EQ(machine.Variable("MODE_sub"), 4u);
    EXPECT_EQ(machine.Variable("IsSetupEqnComplexResult"), 0u);
    // "Solution", then its third claim: no real root.
    TypeKeys(machine, "OK ↓ ↓ OK");
    EXPECT_EQ(machine.Variable("IsResultVerify"), 1u);
    faux = Art(machine);
    // AC on the outcome of a claim without values goes back to the claims.
    TypeKeys(machine, "AC");
    EXPECT_EQ(machine.Variable("IsResultVerify"), 0u);
    TypeKeys(machine, "OK ↓ ↓ OK");
    EXPECT_EQ(Art(machine), faux);
    TypeKeys(machine, "HOME");
    EXPECT_EQ(machine.Variable("StateMain"), 1u) << "the mode menu";
  }

  // x² + 1 has none: the same claim is Vrai, and confirming it shows the solve's page.
  MachineHarness other;
  Solve(other, "↓ OK OK", "TOOLS OK ↓ OK AC TOOLS ↓ OK", "1,0,1");
  TypeKeys(other, "OK ↓ ↓ OK");
  EXPECT_EQ(other.Variable("IsResultVerify"), 1u);
  EXPECT_NE(Art(other), faux);
  TypeKeys(other, "↓ OK");
  EXPECT_EQ(emu::EmuRam[0xC498 - emu::RamStart], 0x3B);
  EXPECT_EQ(other.Variable("StateDispSub"), 3u) << "the message page";
}

TEST(EquationVerifyOnMachine, TheFirstVerifiedEntryByClaim) {
  MachineHarness machine;
  Solve(machine, "OK OK", "TOOLS OK", "1,1,3,1,-1,1");  // x + y = 3, x - y = 1
  struct Case {
    uint8_t kind;
    uint8_t row;
  };
  for (const Case c : {Case{0x37, 1}, Case{0x30, 1}, Case{0x3A, 0}, Case{0x3B, 0}}) {
    fw::VERIFY_Kanri[0] = c.kind;
    EXPECT_EQ(fw::LastEditRowIndex(), c.row) << std::hex << int{c.kind};
  }
}

std::vector<uint8_t> RowText(int row) {
  const uint8_t* text = fw::VERIFY_Data.Data() + 4 * 28 + 50 * row;
  return std::vector<uint8_t>(text, std::find(text, text + 50, uint8_t{0}));
}

fw::BcdNumber Result(int part) {
  fw::BcdNumber number;
  std::memcpy(number.data(), emu::KEKKADATA.Data() + part * fw::BcdBytes, fw::BcdBytes);
  return number;
}

TEST(EquationVerifyOnMachine, ThePairIsTypedAndJudged) {
  MachineHarness machine;
  Solve(machine, "OK OK", "TOOLS OK", "1,1,3,1,-1,1");  // x + y = 3, x - y = 1: (2, 1)
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDispSub"), 4u) << "the entry screen";
  TypeKeys(machine, "2 OK 1 OK");
  EXPECT_EQ(RowText(0), std::vector<uint8_t>{0x32});
  EXPECT_EQ(RowText(1), std::vector<uint8_t>{0x31});
  EXPECT_EQ(machine.Variable("bCurGyou"), 2u) << "the execute line";
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("IsResultVerify"), 1u);
  const std::string vrai = Art(machine);
  // "Previous" (AC) keeps the values; a wrong pair is Faux.
  TypeKeys(machine, "AC");
  EXPECT_EQ(machine.Variable("StateDispSub"), 4u);
  EXPECT_EQ(RowText(0), std::vector<uint8_t>{0x32});
  TypeKeys(machine, "↓ 2 OK");
  EXPECT_EQ(RowText(1), std::vector<uint8_t>{0x32});
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("IsResultVerify"), 1u);
  EXPECT_NE(Art(machine), vrai) << "Faux";
  TypeKeys(machine, "OK");  // previous
  EXPECT_EQ(machine.Variable("StateDispSub"), 4u);
  EXPECT_EQ(RowText(1), std::vector<uint8_t>{0x32}) << "kept";
  TypeKeys(machine, "↓ 1 OK OK");
  EXPECT_EQ(Art(machine), vrai);
  // Confirmed: the result screen from x = 2 to y = 1 only.
  TypeKeys(machine, "↓ OK");
  EXPECT_EQ(emu::EmuRam[0xC498 - emu::RamStart], 0x37);
  EXPECT_EQ(machine.Variable("DispNo"), 1u);
  EXPECT_TRUE(SameNumber(Result(0), ExactValue("2")));
  TypeKeys(machine, "↓");
  EXPECT_TRUE(SameNumber(Result(0), ExactValue("1")));
}

TEST(EquationVerifyOnMachine, RootsInAnyOrderAndTheVertexInOrder) {
  MachineHarness machine;
  Solve(machine, "↓ OK OK", "TOOLS ↓ OK", "1,-2,-3");  // x² - 2x - 3: roots 3, -1; vertex (1, -4)
  std::string vrai;
  std::string faux;
  struct Case {
    const char* claim;   // keys from the claims list to the entry screen
    const char* values;  // keys typing the rows
    bool holds;
  };
  const Case cases[] = {
      {"OK ↓ OK", "3 OK SHIFT - 1 OK", true},      // 2 solutions
      {"OK ↓ OK", "SHIFT - 1 OK 3 OK", true},      // in the other order
      {"OK ↓ OK", "3 OK 3 OK", false},
      {"↓ ↓ OK", "1 OK SHIFT - 4 OK", true},       // Min
      {"↓ ↓ OK", "SHIFT - 4 OK 1 OK", false},      // x first, then y
      {"↓ OK", "1 OK SHIFT - 4 OK", false},        // Max: the parabola opens upwards
      {"OK OK", "3 OK", false},                    // 1 solution
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.claim) + " / " + c.values);
    TypeKeys(machine, c.claim);
    ASSERT_EQ(machine.Variable("StateDispSub"), 4u) << "the entry screen";
    TypeKeys(machine, c.values);
    TypeKeys(machine, "OK");
    ASSERT_EQ(machine.Variable("IsResultVerify"), 1u);
    std::string& same = c.holds ? vrai : faux;
    if (same.empty()) same = Art(machine);
    EXPECT_EQ(Art(machine), same);
    TypeKeys(machine, "AC BACK");  // the entry screen again, then the claims
  }
  EXPECT_NE(vrai, faux);
}

TEST(EquationVerifyOnMachine, ARowInErrorShowsItThenTheScreenStartsAgain) {
  MachineHarness machine;
  Solve(machine, "OK OK", "TOOLS OK", "1,1,3,1,-1,1");
  TypeKeys(machine, "OK 1 ÷ 0 OK 1 OK");
  // An empty row keeps the execute line grey: OK there did nothing.
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.ReportText(), "MaERROR");
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDispSub"), 4u);
  EXPECT_EQ(machine.Variable("bCurGyou"), 0u) << "row 1";
  EXPECT_EQ(RowText(1), std::vector<uint8_t>{0x31}) << "rows kept";
}

TEST(EquationVerifyOnMachine, ADoubleRootAndComplexRoots) {
  struct Case {
    const char* coefficients;
    const char* claim;
    const char* values;
    bool holds;
  };
  const Case cases[] = {
      {"1,-2,1", "OK OK", "1 OK", true},              // (x - 1)²: one root
      {"1,-2,1", "OK ↓ OK", "1 OK 1 OK", false},      // not two
      {"1,0,1", "OK ↓ OK", "SHIFT 9 OK SHIFT - SHIFT 9 OK", true},  // x² + 1: i and -i
      {"1,0,1", "OK ↓ OK", "SHIFT 9 OK SHIFT 9 OK", false},
  };
  std::string vrai;
  std::string faux;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.coefficients) + " / " + c.values);
    MachineHarness machine;
    Solve(machine, "↓ OK OK", "TOOLS ↓ OK", c.coefficients);
    TypeKeys(machine, c.claim);
    ASSERT_EQ(machine.Variable("StateDispSub"), 4u) << "the entry screen";
    TypeKeys(machine, c.values);
    TypeKeys(machine, "OK");
    ASSERT_EQ(machine.Variable("IsResultVerify"), 1u);
    EXPECT_EQ(machine.Variable("MODE_Main"), fw::ModeEquation)
        << "the rows were evaluated in the complex mode and back";
    EXPECT_EQ(machine.Variable("Mode_OnCHK"), 0u);
    std::string& same = c.holds ? vrai : faux;
    if (same.empty()) same = Art(machine);
    EXPECT_EQ(Art(machine), same);
  }
  EXPECT_NE(vrai, faux);
}

TEST(EquationVerifyOnMachine, VerifyRefusesThreeUnknownsWithAMessage) {
  MachineHarness machine;
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "↓ ↓ OK OK OK TOOLS OK BACK");
  const std::string list = Art(machine);
  TypeKeys(machine, "↓ OK");  // 3 unknowns
  EXPECT_NE(Art(machine), list) << "the message screen";
  EXPECT_EQ(machine.Variable("MODE_sub"), 1u);
  TypeKeys(machine, "OK");
  EXPECT_EQ(Art(machine), list) << "the list again";
  EXPECT_EQ(machine.Variable("IsVerify"), 1u);
}

TEST(EquationVerifyOnMachine, AConfirmedMinimumShowsTheVertexOnly) {
  MachineHarness machine;
  Solve(machine, "↓ OK OK", "TOOLS ↓ OK", "1,-2,-3");  // entries 3, -1, then the vertex (1, -4)
  TypeKeys(machine, "↓ ↓ OK 1 OK SHIFT - 4 OK OK");
  ASSERT_EQ(machine.Variable("IsResultVerify"), 1u);
  TypeKeys(machine, "↓ OK");
  EXPECT_EQ(emu::EmuRam[0xC498 - emu::RamStart], 0x34);
  EXPECT_EQ(machine.Variable("DispNo"), 3u);
  EXPECT_TRUE(SameNumber(Result(0), ExactValue("1")));
  TypeKeys(machine, "↓");
  EXPECT_TRUE(SameNumber(Result(0), ExactValue("-4")));
  TypeKeys(machine, "↑ ↑");
  EXPECT_EQ(machine.Variable("DispNo"), 3u) << "the roots are not shown";
}

}  // namespace
