// Verify on the calculation screen, by keys: relations typed or written into the line are
// judged Vrai or Faux (their truth checked by hand and with exact fractions: 0.1 × 3 is
// exactly 0.3, 1 < 3 < 2 fails on its second link), a line without a relation gets the
// operator prompt, and complex lines compare both parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::EnterCalculation;
using dorvelle::test::HexBytes;
using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr uint8_t kResultMarker = 0x22;
// Ans as the [Cap.Ans] report writes 1 and 0.
constexpr const char* kOne = "+1.0000000000000000000000E+000";
constexpr const char* kZero = "+0.0000000000000000000000E+000";

void VerifyOn(MachineHarness& machine) {
  EnterCalculation(machine);
  TypeKeys(machine, "TOOLS ↓ ↓ OK");
  ASSERT_EQ(machine.Variable("IsVerify"), 1u);
}

// Writes a token line while the machine waits for a key, then runs it with "=".
void RunWritten(MachineHarness& machine, const std::vector<uint8_t>& line) {
  std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
  std::memcpy(emu::INPUTBUFTOP.Data(), line.data(), line.size());
  TypeKeys(machine, "=");
}

struct Written {
  const char* what;
  const char* tokens;
  const char* shows;
};

TEST(VerifyOnMachine, RelationsAreJudgedVraiOrFaux) {
  MachineHarness machine;
  VerifyOn(machine);
  TypeKeys(machine, "2 + 3 SHIFT ( 5 =");
  EXPECT_EQ(machine.ReportText(), "Vrai");
  EXPECT_EQ(machine.ReportMarker()[0], kResultMarker);
  EXPECT_EQ(machine.Ans().real, kOne);
  TypeKeys(machine, "2 + 3 SHIFT ( 6 =");
  EXPECT_EQ(machine.ReportText(), "Faux");
  EXPECT_EQ(machine.Ans().real, kZero);

  const Written lines[] = {
      {"2+3≠5", "32A633FB0335", "Faux"},       {"2+3≥5", "32A633FB0535", "Vrai"},
      {"1<2<3", "31FB0132FB0133", "Vrai"},     {"1<3<2", "31FB0133FB0132", "Faux"},
      {"1=1<2", "31A531FB0132", "Vrai"},       {"2<2", "32FB0132", "Faux"},
      {"2≤2", "32FB0432", "Vrai"},             {"2≠2", "32FB0332", "Faux"},
      {"0.1×3=0.3", "302E31A833A5302E33", "Vrai"}, {"1÷3=0.3333333333", "31A933A5302E33333333333333333333", "Faux"},
  };
  for (const Written& w : lines) {
    RunWritten(machine, HexBytes(w.tokens));
    EXPECT_EQ(machine.ReportText(), w.shows) << w.what;
    EXPECT_EQ(machine.Ans().real, std::string(w.shows) == "Vrai" ? kOne : kZero) << w.what;
  }

  TypeKeys(machine, "AC 1 + 1 SHIFT ( 2 =");
  RunWritten(machine, HexBytes("31FB0132FB0230"));  // 1<2>0: a chain may not turn
  EXPECT_EQ(machine.ReportText(), "SyntaxERROR");
  TypeKeys(machine, "AC");
  EXPECT_EQ(machine.Ans().real, kOne) << "Ans unchanged";
}

TEST(VerifyOnMachine, TheCatalogueTypesARelation) {
  MachineHarness machine;
  VerifyOn(machine);
  TypeKeys(machine, "1 CATALOG OK → → → OK 2 =");
  EXPECT_EQ(machine.InputLine(), HexBytes("31FB0132"));
  EXPECT_EQ(machine.ReportText(), "Vrai");
}

TEST(VerifyOnMachine, ALineWithoutARelationGetsTheOperatorPrompt) {
  MachineHarness machine;
  VerifyOn(machine);
  TypeKeys(machine, "1 + 2 =");
  EXPECT_EQ(machine.ReportText(), "No Operator");
  EXPECT_EQ(machine.Variable("StateInput"), fw::ErrorShown);
  const std::string art = machine.ScreenArt(34, 1);
  EXPECT_GT(std::count(art.begin(), art.end(), '#'), 150) << "the choice line is inverted:\n" << art;
  const std::string top = machine.ScreenArt(0, 1);
  EXPECT_LT(std::count(top.begin(), top.end(), '#'), 20) << top;
  TypeKeys(machine, "OK OK");  // the choice line, then "=" from the list
  EXPECT_EQ(machine.InputLine(), HexBytes("31A632A5"));
  EXPECT_EQ(machine.Variable("bCursolPos"), 4u);
  TypeKeys(machine, "3 =");
  EXPECT_EQ(machine.ReportText(), "Vrai");
  EXPECT_EQ(machine.Ans().real, kOne);

  // "Previous" and BACK leave the line as it was, nothing run.
  for (const char* leave : {"↓ OK", "BACK", "AC"}) {
    TypeKeys(machine, "AC 1 + 2 =");
    TypeKeys(machine, leave);
    EXPECT_EQ(machine.InputLine(), HexBytes("31A632")) << leave;
    EXPECT_EQ(machine.Ans().real, kOne) << leave;
  }
  TypeKeys(machine, "AC 1 + 2 = HOME");
  EXPECT_EQ(machine.Variable("StateMain"), 1u) << "the mode menu";
}

TEST(VerifyOnMachine, ComplexRelationsCompareBothParts) {
  MachineHarness machine;
  machine.Start();
  TypeKeys(machine, "HOME ↓ ↓ → OK TOOLS ↓ OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeComplex);
  ASSERT_EQ(machine.Variable("IsVerify"), 1u);
  const Written lines[] = {
      {"(1+i)=(1+i)", "6031A620D0A56031A620D0", "Vrai"},
      {"(1+i)≠(1−i)", "6031A620D0FB036031A720D0", "Vrai"},
      {"(1+i)<2", "6031A620D0FB0132", "MaERROR"},
  };
  for (const Written& w : lines) {
    RunWritten(machine, HexBytes(w.tokens));
    EXPECT_EQ(machine.ReportText(), w.shows) << w.what;
    if (std::string(w.shows) == "MaERROR") TypeKeys(machine, "AC");
  }
}

}  // namespace
