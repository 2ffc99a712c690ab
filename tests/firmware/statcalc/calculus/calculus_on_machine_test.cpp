// The integral, the derivative and the sum typed on the face from CATALOG's first list, in
// radians with linear input: the result shown, Ans, the error screens and AC during a sum.
#include <gtest/gtest.h>

#include <string>

#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;

constexpr int kCommaKey = 41;  // "," on the face in linear input

class CalculusOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dorvelle::test::EnterCalculation(machine_);
    dorvelle::test::TypeKeys(machine_, "SETTINGS OK ↓ OK ↓ OK AC");  // radians
    dorvelle::test::TypeKeys(machine_, "SETTINGS OK OK ↓ ↓ OK AC");  // linear input
  }

  // Keys by name; "," stands for the comma key.
  void Type(const std::string& keys) {
    std::string rest = keys;
    while (!rest.empty()) {
      const std::size_t end = rest.find(' ');
      const std::string key = rest.substr(0, end);
      if (key == ",") {
        machine_.Press(kCommaKey);
      } else if (!key.empty()) {
        machine_.Press(key);
      }
      rest = end == std::string::npos ? std::string{} : rest.substr(end + 1);
    }
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  MachineHarness machine_;
};

TEST_F(CalculusOnMachineTest, IntegralDerivativeAndSumShowTheirValues) {
  struct Case {
    const char* keys;
    const char* shown;
    const char* answer;
    int digits;
  };
  const Case cases[] = {
      {"CATALOG OK ↓ OK sin x ) , 0 , SHIFT 7 ) =", "2", "2", 15},  // ∫(sin(x), 0, π)
      {"CATALOG OK OK sin x ) , 1 ) =", "0.5403023059", "0.540302305868139717400936607443", 10},
      {"CATALOG OK ↓ ↓ OK x , 1 , 1 0 0 ) =", "5050", "5050", 23},
      {"CATALOG OK ↓ OK x x^2 , 0 , 1 ) =", "0.3333333333", "0.333333333333333333333333333333", 15},
      {"CATALOG OK OK x × x × x , 2 ) =", "12", "12", 10},
  };
  for (const Case& c : cases) {
    Type("AC");
    Type(c.keys);
    EXPECT_EQ(machine_.ReportText(), c.shown) << c.keys;
    const MachineHarness::AnsReport ans = machine_.Ans();
    EXPECT_TRUE(dorvelle::test::SameLeadingDigits(ans.real, c.answer, c.digits))
        << c.keys << ": " << ans.real;
  }
}

TEST_F(CalculusOnMachineTest, ErrorsShowTheirScreens) {
  struct Case {
    const char* keys;
    const char* shown;
  };
  const Case cases[] = {
      {"CATALOG OK ↓ OK 1 ÷ √ x ) , 0 , 1 ) =", "MaERROR"},
      {"CATALOG OK ↓ ↓ OK x , 1 . 5 , 3 ) =", "ArgumentERROR"},
      {"CATALOG OK ↓ OK x ) =", "SyntaxERROR"},
      {"CATALOG OK ↓ OK sin 1 0 0 0 x ) , 0 , 1 0 0 0 ) =", "Time out"},
  };
  for (const Case& c : cases) {
    Type("AC AC");  // off the error screen, then the line cleared
    Type(c.keys);
    EXPECT_EQ(machine_.ReportText(), c.shown) << c.keys;
  }
}

TEST_F(CalculusOnMachineTest, AcQueuedBehindEqualsBreaksALongSum) {
  Type("CATALOG OK ↓ ↓ OK x , 1 , 9 9 9 9 9 9 9 9 9 )");
  machine_.PressWithKeyBehind("=", "AC");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.ReportText(), "ACBREAK");
}

}  // namespace
