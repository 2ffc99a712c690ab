/*
 * Checks the helpers around the firmware's main routine: how a mode byte chooses its ModeCase,
 * which keys the input filter swallows, what RamReset clears and how it signs the RAM, and that
 * the empty handler answers 0. Only the RAM reset test needs the machine fixture.
 */
#include "runtime/firmware_main.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using emu::ModeCase;

// The eleven modes of the table each map to their case, and any code outside it, including the
// neighbours 0x06, 0x4B and 0xC5, falls back to Calculation, as both 0xC1 and 0xC4 do.
TEST(ModeCaseTest, EveryModeOfTheTableHasItsCaseAndOtherCodesCalculate) {
  struct Case {
    uint8_t mode;
    ModeCase runs;
  };
  const Case cases[] = {
      {0xC1, ModeCase::Calculation},
      {0x03, ModeCase::Statistics},
      {0x0C, ModeCase::Distribution},
      {0x0D, ModeCase::Spreadsheet},
      {0x09, ModeCase::Graph},
      {0x88, ModeCase::Table},
      {0x45, ModeCase::Equation},
      {0xC4, ModeCase::Calculation},
      {0x07, ModeCase::Vector},
      {0x4A, ModeCase::Ratio},
      {0x4F, ModeCase::MathBox},
      // Not in the mode table, below it and above it.
      {0x06, ModeCase::Calculation},
      {0x4B, ModeCase::Calculation},
      {0x00, ModeCase::Calculation},
      {0x02, ModeCase::Calculation},
      {0xC5, ModeCase::Calculation},
      {0xFF, ModeCase::Calculation},
  };
  for (const Case& c : cases) EXPECT_EQ(emu::ModeCaseOf(c.mode), c.runs) << std::hex << int{c.mode};
  EXPECT_EQ(emu::ModeTable.size(), 11u);
}

TEST(InputKeyFilterTest, SwallowsItsThreeKeysOnly) {
  // Exactly 0xFC4F, 0xFC51 and 0x00A5 turn into 0; close neighbours such as 0xFC50 and 0x00A6 pass
  // unchanged.
  for (uint16_t key : {0xFC4F, 0xFC51, 0x00A5}) EXPECT_EQ(emu::FilterInputKey(key), 0) << std::hex << key;
  for (uint16_t key : {0xFC24, 0xFC46, 0x0031, 0xFC50, 0x00A6})
    EXPECT_EQ(emu::FilterInputKey(key), key) << std::hex << key;
}

TEST_F(MachineTest, RamResetClearsTheVariablesNotTheStackAndSignsTheRam) {
  // Filling with 0xA5 breaks the signature and makes every byte the reset leaves alone easy to
  // spot.
  std::fill(emu::EmuRam.begin(), emu::EmuRam.end(), 0xA5);
  EXPECT_FALSE(emu::RamSignatureHolds());
  emu::RamReset();
  EXPECT_TRUE(emu::RamSignatureHolds());
  // The signature is the sixteen bytes 15, 14, ..., 1, then 0.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(emu::RAM_CHECK_ADR[i], 15 - i);
  EXPECT_EQ(emu::RAM_CHECK_ADR[15], 0);
  EXPECT_EQ(fw::Contrast, 18);
  EXPECT_EQ(fw::Contrast_for_QR, 18);
  EXPECT_EQ(fw::IsWriteVRAM, 1);
  EXPECT_EQ(fw::KEY_MODIFY, 0) << "a variable the factory setup does not write";
  EXPECT_EQ(fw::MODE_Main, fw::ModeCalculation) << "the factory setup ran";
  // EmuRam starts at address 0x9000, so the reset clears up to 0xD69B and keeps the stack from
  // 0xD69C upward.
  EXPECT_EQ(emu::EmuRam[0xD69B - 0x9000], 0) << "the last byte below the stack floor";
  EXPECT_EQ(emu::EmuRam[0xD69C - 0x9000], 0xA5) << "the stack area is kept";

  // Changing a single signature byte is enough to make the check fail.
  emu::RAM_CHECK_ADR[14] = 0;  // 15, 14, ..., 2, 0
  EXPECT_FALSE(emu::RamSignatureHolds());
}

TEST(EmptyHandlerTest, AnswersZero) {
  EXPECT_EQ(emu::EmptyHandler(), 0);
}

}  // namespace
