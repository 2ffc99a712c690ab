// Entering a mode: the old mode's data saved into APPDATA and the new one's loaded, the
// per-mode defaults, the key filter of the calculation screen and the state predicates.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// Maps a memory-map address to an index in EmuRam by subtracting RamStart.
uint8_t& Ram(uint32_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

void Fill(uint32_t address, uint32_t bytes, uint8_t value) {
  std::memset(&Ram(address), value, bytes);
}

// True only if each byte of the range equals value; a zero-byte range is true.
bool Holds(uint32_t address, uint32_t bytes, uint8_t value) {
  for (uint32_t a = address; a < address + bytes; ++a)
    if (Ram(a) != value) return false;
  return true;
}

// Start of the work area shared by modes: 0x03, 0x07 and 0x0D begin a part here, and 0x07's four
// 42-byte parts sit at 224-byte steps from it.
constexpr uint32_t AppWork = 0xBA68;

// Where each saving mode keeps its work and where the data go in APPDATA (addresses as the
// memory map gives them, not as the code names them).
struct SavedPart {
  // Address of the part while its mode runs.
  uint32_t work;
  // Address of the part's copy in APPDATA.
  uint32_t data;
  uint32_t bytes;
};
struct SaveCase {
  uint8_t mode;
  std::vector<SavedPart> parts;
};

// For example, mode 0x03 saves 2240 bytes from AppWork to 0x9932, then single bytes 0x91A2 to
// 0xA1F2 and 0x9186 to 0xA1F4.
const SaveCase SaveCases[] = {
    {0x03, {{AppWork, 0x9932, 2240}, {0x91A2, 0xA1F2, 1}, {0x9186, 0xA1F4, 1}}},
    {0x07,
     {{AppWork, 0xA57E, 42},
      {AppWork + 224, 0xA5A8, 42},
      {AppWork + 448, 0xA5D2, 42},
      {AppWork + 672, 0xA5FC, 42},
      {0x9188, 0xA626, 8}}},
    {0x09, {{0xBA68, 0xB552, 14}, {0xBA76, 0xB560, 14}, {0xBAD8, 0xB56E, 14}, {0xBA84, 0xB57C, 14},
            {0xBA92, 0xB58A, 14}, {0xBAA0, 0xB598, 14}, {0xBAE6, 0xB5A6, 14}, {0xBB02, 0xB5B4, 2},
            {0xBB04, 0xB5B6, 2},  {0xC3DC, 0xB5B8, 2},  {0xC3DE, 0xB5BA, 2},  {0xC3D8, 0xB5BC, 2},
            {0xC3DA, 0xB5BE, 2},  {0xC110, 0xB5C0, 2},  {0xC114, 0xB5C2, 2},  {0xC112, 0xB5C4, 2},
            {0xC116, 0xB5C6, 2},  {0xC118, 0xB5C8, 2},  {0xC3E0, 0xB5CA, 2},  {0xC3E4, 0xB5CC, 2}}},
    {0x0C, {{0xC184, 0xA62E, 126}}},
    {0x0D, {{AppWork, 0xA6AC, 2380}, {0xC3FC, 0xAFF8, 450}, {0xC5BE, 0xB1BA, 20}}},
};

class ModeEntryTest : public MachineTest {};

TEST_F(ModeEntryTest, LeavingAModeSavesItsWorkAndComingBackLoadsIt) {
  for (const SaveCase& c : SaveCases) {
    SCOPED_TRACE(testing::Message() << std::hex << int{c.mode});
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    uint8_t value = 0x11;
    // Each part gets its own value, 0x11, 0x12 and so on, so a part copied into another part's
    // slot fails the check.
    for (const SavedPart& part : c.parts) Fill(part.work, part.bytes, value++);
    // Leaving c.mode for the calculation mode is what triggers the save.
    fw::EnterMode(fw::ModeCalculation, 0);
    value = 0x11;
    for (const SavedPart& part : c.parts) {
      EXPECT_TRUE(Holds(part.data, part.bytes, value)) << std::hex << part.data;
      ++value;
    }
    // 3000 bytes covers the largest part starting at AppWork, mode 0x0D's 2380 bytes.
    EXPECT_TRUE(Holds(AppWork, 3000, 0)) << "the work areas are cleared";
    EXPECT_EQ(fw::AppDataHojiState, 0);
    // Coming back with sub-mode 1 copies each APPDATA slot back to its work address.
    fw::EnterMode(c.mode, 1);
    value = 0x11;
    for (const SavedPart& part : c.parts) {
      EXPECT_TRUE(Holds(part.work, part.bytes, value)) << std::hex << part.work;
      ++value;
    }
  }
}

TEST_F(ModeEntryTest, ModesWithoutDataSaveNothing) {
  for (uint8_t mode : {uint8_t{0xC1}, uint8_t{0x06}, uint8_t{0x45}, uint8_t{0x88}}) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = mode;
    Fill(AppWork, 3000, 0x5A);
    fw::EnterMode(fw::ModeMathBox, 0);
    // The range checked runs from 0x9932 to 0xB552 + 124 = 0xB5CE, the end of mode 0x09's last
    // slot (0xB5CC + 2), so it spans every slot of the table above.
    EXPECT_TRUE(Holds(0x9932, 0xB552 + 124 - 0x9932, 0)) << std::hex << int{mode};
  }
}

// The sub-mode argument 7 is ignored; MODE_sub comes from the byte at 0xA1F2.
TEST_F(ModeEntryTest, StatisticsTakeTheirSubModeFromTheirData) {
  fw::MODE_Main = fw::ModeCalculation;
  Ram(0xA1F2) = 2;
  fw::EnterMode(fw::ModeStatistics, 7);
  EXPECT_EQ(fw::MODE_sub, 2);
  EXPECT_EQ(fw::StateDisp, fw::DispList);
}

// Re-entering the current mode saves and restores nothing: the work stays, APPDATA's 0xA6AC slot
// stays zero, but the result data at 0x924C is cleared and MODE_sub follows the argument.
TEST_F(ModeEntryTest, EnteringTheSameModeKeepsItsWorkAndResetsTheInputState) {
  fw::MODE_Main = fw::ModeSpreadsheet;
  Fill(AppWork, 3000, 0x33);
  Fill(0x924C, 28, 0x44);  // KEKKADATA
  fw::StateInput = fw::InputResultShown;
  fw::IsVerify = 1;
  fw::EnterMode(fw::ModeSpreadsheet, 2);
  EXPECT_TRUE(Holds(AppWork, 3000, 0x33));
  EXPECT_TRUE(Holds(0x924C, 28, 0));
  EXPECT_TRUE(Holds(0xA6AC, 2380, 0)) << "nothing saved";
  EXPECT_EQ(fw::StateInput, fw::InputCleared);
  EXPECT_EQ(fw::MODE_sub, 2);
  EXPECT_EQ(fw::IsVerify, 1) << "only a change of mode ends the verify";
}

// From another mode the sub-mode argument 0 becomes 1 and xListLine is reset; from the mode itself
// sub-mode 3, xListLine 9 and the 1820 work bytes are all kept.
TEST_F(ModeEntryTest, DistributionWorkIsResetOnlyWhenComingFromAnotherMode) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::xListLine = 9;
  fw::EnterMode(fw::ModeDistribution, 0);
  EXPECT_EQ(fw::MODE_sub, 1);
  EXPECT_EQ(fw::xListLine, 0);
  Fill(AppWork, 1820, 0x77);
  fw::xListLine = 9;
  fw::EnterMode(fw::ModeDistribution, 3);
  EXPECT_EQ(fw::MODE_sub, 3);
  EXPECT_EQ(fw::xListLine, 9);
  EXPECT_TRUE(Holds(AppWork, 1820, 0x77));
}

TEST_F(ModeEntryTest, PerModeDefaults) {
  struct Case {
    uint8_t mode, sub_mode;
    uint8_t expected_sub_mode;
  };
  // 0x45 and 0x4A turn sub-mode 0 into 1 and keep a nonzero one; 0x4F and 0xC4 keep 0.
  const Case cases[] = {{0x45, 0, 1}, {0x45, 5, 5}, {0x4A, 0, 1}, {0x4A, 2, 2}, {0x4F, 0, 0}, {0xC4, 0, 0}};
  for (const Case& c : cases) {
    fw::MODE_Main = fw::ModeCalculation;
    fw::EnterMode(c.mode, c.sub_mode);
    EXPECT_EQ(fw::MODE_Main, c.mode);
    EXPECT_EQ(fw::MODE_sub, c.expected_sub_mode) << std::hex << int{c.mode};
  }
  fw::MODE_Main = fw::ModeCalculation;
  // The three 14-byte numbers at 0xBF54, 0xBF62 and 0xBF70 are first filled with 0x99, so matching
  // values prove the entry wrote them.
  Fill(0xBF54, 42, 0x99);
  fw::EnterMode(fw::ModeFunctionTable, 0);
  // The table's range: start 0, end 5, step 1.
  EXPECT_TRUE(dorvelle::test::SameNumber(dorvelle::test::NumberAt(0xBF54), dorvelle::test::Num("0")));
  EXPECT_TRUE(dorvelle::test::SameNumber(dorvelle::test::NumberAt(0xBF62), dorvelle::test::Num("5")));
  EXPECT_TRUE(dorvelle::test::SameNumber(dorvelle::test::NumberAt(0xBF70), dorvelle::test::Num("1")));
  fw::bCurGyou = 4;
  // A second entry from the same start mode resets the row from 4 to 1.
  fw::EnterMode(fw::ModeFunctionTable, 0);
  EXPECT_EQ(fw::bCurGyou, 1);
}

TEST_F(ModeEntryTest, CalculationKeysFilteredByModeAndVerify) {
  struct Case {
    uint8_t mode, verify;
    uint16_t key;
    bool passes;
  };
  const Case cases[] = {
      {0xC1, 0, 0xA5, false}, {0xC1, 1, 0xA5, true},   {0xC4, 0, 0x7E, false},   {0xC4, 0, 0xFC4F, false},
      {0xC1, 0, 0x7E, true},  {0xC1, 1, 0x7E, false},  {0xC1, 1, 0xFD18, false}, {0xC1, 1, 0xE9, false},
      {0xC1, 0, 0xE9, true},  {0xC4, 0, 0xFC30, true}, {0xC1, 0, 0xFC24, true},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::IsVerify = c.verify;
    // The key comes back unchanged when it passes and as 0 when filtered: 0xA5 in mode 0xC1 passes
    // only with IsVerify 1, 0x7E only with it 0, and in 0xC4 0xFC30 passes where 0xFC4F does not.
    EXPECT_EQ(fw::FilterCalculationKey(c.key), c.passes ? c.key : 0)
        << std::hex << int{c.mode} << " " << int{c.verify} << " " << c.key;
  }
}

TEST_F(ModeEntryTest, StatePredicates) {
  fw::IsVerify = 1;
  fw::MODE_Main = fw::ModeEquation;
  fw::StateDisp = fw::DispCoefficientEditor;
  fw::StateDispSub = 4;
  // With verify on, the coefficient editor counts only on StateDispSub 4; 3 fails.
  EXPECT_TRUE(fw::IsVerifyEquationInput());
  fw::StateDispSub = 3;
  EXPECT_FALSE(fw::IsVerifyEquationInput());
  // IsVerifyCalcMode is false in the equation mode even with verify on, true in the complex mode,
  // and false again once IsVerify is 0.
  EXPECT_FALSE(fw::IsVerifyCalcMode());
  fw::MODE_Main = fw::ModeComplex;
  EXPECT_TRUE(fw::IsVerifyCalcMode());
  fw::IsVerify = 0;
  EXPECT_FALSE(fw::IsVerifyCalcMode());
  fw::MODE_Main = fw::ModeEquation;
  fw::StateDisp = fw::DispCalculation;
  fw::MODE_sub = 8;
  // On the calculation screen of the equation mode, MODE_sub 8 is not an input screen while 2 is.
  EXPECT_FALSE(fw::IsEquationInputScreen());
  fw::MODE_sub = 2;
  EXPECT_TRUE(fw::IsEquationInputScreen());
}

}  // namespace
