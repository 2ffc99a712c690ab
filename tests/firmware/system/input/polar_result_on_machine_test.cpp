// A complex result on the headless machine in the polar form: one whose magnitude cannot
// be computed is not shown; the error screen comes, and the line opens again for editing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/app_data.h"
#include "firmware/system/calc/calc_key_step.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_harness.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;

// The result's real and imaginary parts.
std::atomic<const char*> RealPart{"3"};
std::atomic<const char*> ImaginaryPart{"4"};

// The calculation loop of the complex mode with "1" typed and a result shown in polar form.
void ComplexResultLoop() {
  fw::ResetAllSettings();
  fw::MODE_Main = fw::ModeComplex;
  fw::IsWriteVRAM = 1;
  fw::StateMain = 0;
  fw::EnterInputScreen(1);
  emu::INPUTBUFTOP[0] = 0x31;
  const fw::BcdNumber real = Num(RealPart.load());
  const fw::BcdNumber imaginary = Num(ImaginaryPart.load());
  std::copy(real.begin(), real.end(), emu::KEKKADATA.Data());
  std::copy(imaginary.begin(), imaginary.end(), emu::KEKKADATA.Data() + fw::BcdBytes);
  fw::StateInput = fw::InputResultShown;
  fw::ComplexDispState = 2;
  for (;;) {
    fw::NowKeyCode = fw::ReadKey();
    fw::ProcessCalcKey(0);
    fw::VramToLcd(0);
  }
}

class PolarResultTest : public ::testing::Test {
 protected:
  void Start(const char* real, const char* imaginary) {
    RealPart = real;
    ImaginaryPart = imaginary;
    machine_.UseFirmwareMain(ComplexResultLoop);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }
  MachineHarness machine_;
};

TEST_F(PolarResultTest, AMagnitudeThatComputesLeavesTheResultShown) {
  // |3 + 4i| = 5 is a plain number; |1 + i| = √2 a root form, which computes as well.
  for (const char* real : {"3", "1"}) {
    machine_.Stop();
    Start(real, real[0] == '3' ? "4" : "1");
    machine_.Press("HOME");
    ASSERT_TRUE(machine_.WaitUntilIdle());
    EXPECT_EQ(fw::StateInput, fw::InputResultShown) << real;
    EXPECT_EQ(emu::KEKKADATA[0], Num(real)[0]) << real;
  }
}

TEST_F(PolarResultTest, AMagnitudeOutOfRangeShowsTheErrorAndReopensTheLine) {
  Start("9e99", "9e99");
  machine_.Press("HOME");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(fw::StateInput, fw::ErrorShown) << "the error screen waits\n" << machine_.ScreenArt();
  // AC leaves the error screen back to the input, as a left arrow at the error.
  machine_.Press("AC");
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(fw::StateInput, fw::InputTyping);
  EXPECT_TRUE(
      std::all_of(emu::KEKKADATA.Data(), emu::KEKKADATA.Data() + 28, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(machine_.InputLine(), std::vector<uint8_t>{0x31});
  EXPECT_EQ(fw::bCursolPos, 1);
}

}  // namespace
