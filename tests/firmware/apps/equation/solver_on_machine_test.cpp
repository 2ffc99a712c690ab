// The equation application's solver driven by keys on the real firmware thread.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/stored_variables.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/bcd_oracle_table.h"

namespace {

using dorvelle::test::AbsoluteError;
using dorvelle::test::BcdText;
using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

// Recalls variable 0x47 - 0x40 = 7 and keeps only the first BcdBytes of its value record.
fw::BcdNumber VariableX() {
  std::array<uint8_t, fw::ValueRecordBytes> value{};
  fw::RecallVariable(0x47 - 0x40, value);
  fw::BcdNumber x;
  std::memcpy(x.data(), value.data(), fw::BcdBytes);
  return x;
}

// The square key is pressed by its key code, since TypeKeys is not used for it.
constexpr int kSquareKey = 55;

// "↓ ↓ OK" opens the equation mode and "↓ ↓ OK" the solver, which must show sub-mode 8 on the
// calculation display.
void OpenSolver(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "↓ ↓ OK ↓ ↓ OK");
  ASSERT_EQ(machine.Variable("MODE_sub"), 8u);
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
}

// x, the square and "SHIFT ( 2" type x²=2. The input line is kept so that the equation can be
// compared after returning to it.
TEST(SolverOnMachine, SolvesForTheOnlyVariable) {
  MachineHarness machine;
  OpenSolver(machine);
  TypeKeys(machine, "x");
  machine.Press(kSquareKey);
  TypeKeys(machine, "SHIFT ( 2");
  const std::vector<uint8_t> equation = machine.InputLine();
  TypeKeys(machine, "OK");
  // One variable: no list; the starting value screen offers 0.
  EXPECT_EQ(machine.Variable("StateDispSub"), 2u);
  EXPECT_EQ(machine.ReportText(), "0");
  TypeKeys(machine, "↓ OK");
  EXPECT_EQ(machine.Variable("StateDispSub"), 0x20u) << "the solution";
  // √2 by Python's decimal module to 30 digits.
  const char* root2 = "1.41421356237309504880168872421";
  EXPECT_LE(AbsoluteError(VariableX(), root2), 1.5e-20L) << BcdText(VariableX());
  // Ans is compared as text: its sign and the first 21 digits.
  EXPECT_EQ(machine.Ans().real.substr(0, 23), "+1.41421356237309504880");
  // = goes back to the equation for editing.
  TypeKeys(machine, "OK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine.InputLine(), equation);
}

// x²=-1 has no real solution: AC must bring back the same input line and put x back at its
// starting value of 0.
TEST(SolverOnMachine, NoSolutionKeepsTheStartAndTheEquation) {
  MachineHarness machine;
  OpenSolver(machine);
  TypeKeys(machine, "x");
  machine.Press(kSquareKey);
  TypeKeys(machine, "SHIFT ( SHIFT - 1");
  const std::vector<uint8_t> equation = machine.InputLine();
  TypeKeys(machine, "OK ↓ OK");
  EXPECT_EQ(machine.ReportText(), "Can*t Solve!");
  TypeKeys(machine, "AC");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine.InputLine(), equation) << "x²=-1 back for editing";
  EXPECT_EQ(BcdText(VariableX()), "0") << "x back at the starting value";
}

TEST(SolverOnMachine, TheVariableListPicksTheOneToSolveFor) {
  MachineHarness machine;
  OpenSolver(machine);
  // A + x = 5: the list shows both variables, and "OK ↓ OK" solves for the second one. x comes out
  // as 5, so A held 0 there.
  TypeKeys(machine, "SHIFT 4 + x SHIFT ( 5 OK");
  EXPECT_EQ(machine.ReportText(), "A") << "the list of the two variables";
  TypeKeys(machine, "↓");
  EXPECT_EQ(machine.ReportText(), "\x10");
  TypeKeys(machine, "OK ↓ OK");
  EXPECT_EQ(BcdText(VariableX()), "5");
  EXPECT_EQ(machine.Ans().real, "+5.0000000000000000000000E+000");
}

}  // namespace

namespace {

// x²=9 from start 1 gives 3. BACK returns to the starting-value screen still showing 1, while x
// keeps 3.
TEST(SolverOnMachine, BackFromTheSolutionOffersTheStartAgain) {
  MachineHarness machine;
  OpenSolver(machine);
  TypeKeys(machine, "x");
  machine.Press(kSquareKey);
  TypeKeys(machine, "SHIFT ( 9 OK 1 OK");
  EXPECT_EQ(machine.ReportText(), "1") << "the starting value typed";
  TypeKeys(machine, "OK");
  ASSERT_EQ(machine.Variable("StateDispSub"), 0x20u);
  EXPECT_EQ(BcdText(VariableX()), "3");
  // BACK: the starting-value screen with the start, x keeping the solution.
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDispSub"), 2u);
  EXPECT_EQ(machine.ReportText(), "1");
  EXPECT_EQ(BcdText(VariableX()), "3");
  // HOME leaves the application.
  TypeKeys(machine, "HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u);
}

}  // namespace
