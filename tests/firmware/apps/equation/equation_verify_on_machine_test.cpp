// The equation application with verify on, by keys: the claims that need no values (no
// solution, infinitely many, no real root) judged against the solve, the true or false
// screen and its keys, and the confirmed claim's page.
#include <gtest/gtest.h>

#include <string>

#include "firmware/apps/equation/equation_verify_menu.h"
#include "firmware/apps/verify_prompt.h"
#include "firmware/system/text/messages.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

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

std::string Art(MachineHarness& machine) {
  return machine.ScreenArt();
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

}  // namespace
