// The vector element screen on the real firmware thread, after vector A is defined with
// three elements through TOOLS.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "firmware/apps/vector_element_screen.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/value_editors.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;
using dorvelle::test::TypeKeys;

fw::BcdNumber Element(int i) {
  fw::BcdNumber number;
  std::memcpy(number.data(), emu::APPWORK.Data() + i * fw::BcdBytes, fw::BcdBytes);
  return number;
}

void DefineVectorA(MachineHarness& machine) {
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  TypeKeys(machine, "← ← ← OK");
  ASSERT_EQ(machine.Variable("MODE_Main"), fw::ModeVector);
  TypeKeys(machine, "TOOLS OK OK ↓ OK OK");
  ASSERT_EQ(machine.Variable("StateDisp"), fw::DispVector);
  ASSERT_EQ(machine.Variable("MODE_sub"), 0u);
}

TEST(VectorElementOnMachine, TypedValuesFillTheElementsAndTheEdgeReportsTheValue) {
  MachineHarness machine;
  DefineVectorA(machine);
  TypeKeys(machine, "1 OK 2 OK 3 OK");
  EXPECT_TRUE(SameNumber(Element(0), Num("1")));
  EXPECT_TRUE(SameNumber(Element(1), Num("2")));
  EXPECT_TRUE(SameNumber(Element(2), Num("3")));
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispVector);
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputResultShown);
  EXPECT_EQ(machine.Variable("bCurRetu"), 3u);

  // At the last element "→" moves nothing: the host hears the value the grid shows.
  fw::BcdNumber shown;
  std::memcpy(shown.data(), emu::KEKKADATA.Data(), fw::BcdBytes);
  std::array<char, 64> text{};
  fw::FormatNumberText(shown, text, 0);
  TypeKeys(machine, "→");
  EXPECT_EQ(machine.ReportText(), std::string(text.data()));
  EXPECT_EQ(machine.ReportText(), "3");
  EXPECT_EQ(machine.Variable("IsRepeatKey"), fw::KeyRepeatOff);
  EXPECT_EQ(machine.Variable("bCurRetu"), 3u);
}

TEST(VectorElementOnMachine, KeysThatLeaveTheElementScreen) {
  MachineHarness machine;
  DefineVectorA(machine);
  // BACK while typing drops the line and stays on the grid; BACK on the grid leaves for the
  // calculation screen with an empty line.
  TypeKeys(machine, "√ 4");
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputTyping);
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispVector);
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputResultShown);
  EXPECT_TRUE(machine.InputLine().empty());
  EXPECT_TRUE(SameNumber(Element(0), Num("0")));
  TypeKeys(machine, "BACK");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine.Variable("StateInput"), fw::InputTyping) << "the calculation line, typing";
}

TEST(VectorElementOnMachine, TheAnswerVectorIsOnlyShown) {
  MachineHarness machine;
  DefineVectorA(machine);
  fw::MODE_sub = 4;
  fw::MatKanriAll[4].bGyou = 1;
  fw::MatKanriAll[4].bRetu = 3;
  // A digit starts a new calculation with it; the answer's elements stay.
  TypeKeys(machine, "7");
  EXPECT_EQ(machine.Variable("StateDisp"), fw::DispCalculation);
  EXPECT_EQ(machine.InputLine(), (std::vector<uint8_t>{0x37}));
}

TEST(VectorElementKeys, OnlyTheThreeListedKeysAreBlocked) {
  for (uint16_t key : {0xFC4F, 0x00A5, 0xFC51}) EXPECT_EQ(fw::FilterVectorBlockedKey(key), 0) << key;
  for (uint16_t key : {0xFC24, 0xFC46, 0x0031, 0xFC50, 0x00A6, 0x0000})
    EXPECT_EQ(fw::FilterVectorBlockedKey(key), key) << key;
  EXPECT_EQ(fw::VectorBlockedKeys.back(), 0) << "zero-terminated";
}

}  // namespace
