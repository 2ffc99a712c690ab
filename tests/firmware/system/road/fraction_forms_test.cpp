// The format menu's "a b/c <> d/c" on the face: an improper fraction shown becomes the mixed
// one and back, a proper fraction stays as it is, in natural and in linear output.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/firmware/system/road/road_machine.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::TypeKeys;

constexpr const char* kLinearInputOutput = "SETTINGS OK OK ↓ ↓ OK AC";
constexpr const char* kFractionForms = "S<>D ↓ ↓ OK";  // the third item for a fraction

std::string Hexed(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", c);
    out += pair;
  }
  return out;
}

struct FormsCase {
  const char* keys;
  // The result as first shown, after the item, and after it again. Natural output writes
  // templates (0x18 1F 1D mixed, 0xC8 1D fraction, 0x97 the exact mark) and shows the
  // fraction first; linear output writes characters (0x93 the fraction mark, 0xFB 0x3F the
  // exact mark) and shows the decimal first.
  std::vector<const char*> natural;
  std::vector<const char*> linear;
  const char* answer;
};

const FormsCase kCases[] = {
    {"7 ÷ 3 =",
     {"C81D1A371B1A331B1E97", "181F1D1A321B1A311B1A331B1E97", "C81D1A371B1A331B1E97"},
     {"322E333333333333333333", "3293319333FB3F", "379333FB3F", "3293319333FB3F"},
     "2.33333333333333333333333"},
    {"SHIFT - 7 ÷ 3 =",
     {"C0C81D1A371B1A331B1E97", "C0181F1D1A321B1A311B1A331B1E97", "C0C81D1A371B1A331B1E97"},
     {"60322E333333333333333333", "603293319333FB3F", "60379333FB3F"},
     "-2.33333333333333333333333"},
    {"1 ÷ 3 =",
     {"C81D1A311B1A331B1E97", "C81D1A311B1A331B1E97", "C81D1A311B1A331B1E97"},
     {"302E33333333333333333333", "319333FB3F", "319333FB3F"},
     "0.333333333333333333333333"},
};

TEST(FractionFormsTest, TheItemStepsBetweenTheMixedAndTheImproperFraction) {
  for (const bool linear : {false, true}) {
    for (const FormsCase& c : kCases) {
      SCOPED_TRACE(std::string(c.keys) + (linear ? " (linear)" : " (natural)"));
      MachineHarness machine;
      dorvelle::test::EnterCalculation(machine);
      if (linear) TypeKeys(machine, kLinearInputOutput);
      TypeKeys(machine, c.keys);
      const std::vector<const char*>& shown = linear ? c.linear : c.natural;
      for (std::size_t step = 0; step < shown.size(); ++step) {
        if (step > 0) TypeKeys(machine, kFractionForms);
        EXPECT_EQ(Hexed(machine.ReportText()), shown[step]) << "step " << step;
        EXPECT_GE(dorvelle::test::InkBetweenRows(machine, 30, 63).right, 185) << machine.ScreenArt(30);
      }
      EXPECT_TRUE(dorvelle::test::SameLeadingDigits(machine.Ans().real, c.answer, 20)) << "Ans as it was";
    }
  }
}

}  // namespace
