// Key codes without the machine running: the tables, the classes of codes, the filters by
// mode and the modifier byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_code_tables.h"
#include "firmware/system/keys/key_reading.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

TEST(KeyCodeOfPairTest, PositionsComeFromTheHighestBitsAndAZeroByteIsNoKey) {
  struct Case {
    uint8_t bKI, bKO;
    bool shifted;
    uint16_t code;
  };
  const Case cases[] = {
      {0x01, 0x01, false, 0x0031},                               // 1
      {0x01, 0x01, true, 0x0044},  {0x80, 0x20, false, 0xFC48},  // PAGEUP, key 86
      {0x03, 0x01, false, 0x0034},                               // two rows at once: the higher one, key 21
      {0x01, 0x03, false, 0x0032},                               // two columns: key 12
      {0x00, 0x01, false, 0},      {0x01, 0x00, true, 0},
      {0x40, 0x80, false, 0},                              // the host's pseudo keys are no keys
      {0x10, 0x80, true, 0},       {0x02, 0x08, true, 0},  // shifted x: nothing
      {0x80, 0x01, false, 0},                              // key 81 is not on the face
  };
  for (const Case& c : cases)
    EXPECT_EQ(fw::KeyCodeOfPair(c.bKI, c.bKO, c.shifted), c.code)
        << std::hex << int(c.bKI) << "," << int(c.bKO) << (c.shifted ? " shifted" : "");
}

TEST(ClassifyKeyCodeTest, ClassesByHighByteWithRightAndLeftApart) {
  const std::vector<std::pair<uint16_t, uint16_t>> cases = {
      {0xFC1E, 0xFC01}, {0xFC1F, 0xFC01}, {0xFC1C, 0xFC00}, {0xFC00, 0xFC00}, {0xFCFF, 0xFC00},
      {0x0031, 0x0000}, {0xFD18, 0xFD00}, {0xFB01, 0xFB00}, {0xFE00, 0xFE00},
  };
  for (const auto& [code, kind] : cases) EXPECT_EQ(fw::ClassifyKeyCode(code), kind) << std::hex << code;
}

TEST(IsTokenKeyCodeTest, CommandRangesAreNoTokens) {
  const std::vector<std::pair<uint16_t, bool>> cases = {
      {0x0000, false}, {0x0001, true},  {0x00FF, true},  {0xFBFF, true},  {0xFC00, false},
      {0xFC41, false}, {0xFC42, true},  {0xFC43, false}, {0xFC4D, false}, {0xFC4E, true},
      {0xFC5F, true},  {0xFC60, false}, {0xFCFF, false}, {0xFD00, true},  {0xFFFF, true},
  };
  for (const auto& [code, token] : cases) EXPECT_EQ(fw::IsTokenKeyCode(code), token) << std::hex << code;
}

class SelectKeyFilterTest : public MachineTest {};

TEST_F(SelectKeyFilterTest, EachModeAndStateFiltersItsList) {
  struct Case {
    const char* what;
    uint8_t mode, sub, verify, disp, disp_sub;
    std::vector<uint16_t> filtered;
  };
  const std::vector<uint16_t> every = {0x7E,   0x7F,   0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9,   0xFC5D, 0xFC5E,
                                       0xFC5F, 0xFC4E, 0xD7, 0xFD18, 0x87, 0x31,   0xFC30, 0xFC50};
  const Case cases[] = {
      {"calculation", 0xC1, 0, 0, 1, 0, {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9}},
      {"spreadsheet", 0x0D, 0, 0, 1, 0, {0x7E, 0x7F, 0xAA, 0xFC4F, 0xFC51}},
      {"equation verify",
       0x45,
       8,
       1,
       21,
       4,
       {0xFC5D, 0xFC5E, 0xFC5F, 0xFC4E, 0xD7, 0xFD18, 0x87, 0xFC4F, 0x7E, 0x7F, 0xAA, 0xA5, 0xFC51}},
      {"equation sub-mode 8",
       0x45,
       8,
       0,
       21,
       4,
       {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xFC5F, 0xFC4E, 0xFD18, 0x87}},
      {"equation sub-mode 2", 0x45, 2, 0, 1, 0, {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9}},
      {"table verify list", 0x88, 0, 1, 18, 0, {0xFD18, 0x87, 0x7E, 0x7F, 0xAA, 0xA5, 0xFC4F, 0xFC51}},
      {"table list", 0x88, 0, 0, 18, 0, {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9}},
      {"math box",
       0x4F,
       0,
       0,
       1,
       0,
       {0xFC5E, 0xFC5D, 0xFC5F, 0xFC4E, 0xAA, 0xFC4F, 0x7E, 0x7F, 0xA5, 0xFC51}},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::IsVerify = c.verify;
    fw::StateDisp = c.disp;
    fw::StateDispSub = c.disp_sub;
    for (uint16_t code : every) {
      const bool filtered = std::find(c.filtered.begin(), c.filtered.end(), code) != c.filtered.end();
      EXPECT_EQ(fw::SelectKeyFilter(code), filtered ? 0 : code) << c.what << " " << std::hex << code;
    }
  }
}

class ApplyModifierKeyTest : public MachineTest {};

TEST_F(ApplyModifierKeyTest, ShiftTogglesInsertTogglesOnTheInputAndOtherCodesEndTheShift) {
  struct Case {
    uint16_t code;
    uint8_t state_main, before, after;
  };
  const Case cases[] = {
      {0xFC29, 0, 0x07, 0x08}, {0xFC29, 0, 0x8F, 0x80},  // shift twice is no shift
      {0xFC2C, 0, 0x08, 0x80}, {0xFC2C, 0, 0x87, 0x07}, {0xFC2C, 3, 0x08, 0x08}, {0xFC28, 0, 0x8F, 0x80},
      {0xFC2A, 0, 0x0F, 0x00}, {0xFC2B, 0, 0x4F, 0x40}, {0x0000, 0, 0xFF, 0xF0}, {0x0031, 0, 0x08, 0x00},
  };
  for (const Case& c : cases) {
    fw::StateMain = c.state_main;
    fw::KEY_MODIFY = c.before;
    fw::ApplyModifierKey(c.code);
    EXPECT_EQ(fw::KEY_MODIFY, c.after) << std::hex << c.code << " from " << int(c.before);
  }
}

class ReadKeyTest : public MachineTest {};

// No machine runs here: a ReadKey that waited would never return.
TEST_F(ReadKeyTest, AHomeLeftByTheErrorScreenComesWithoutAWait) {
  fw::ErrorToHOME = 1;
  EXPECT_EQ(fw::ReadKey(), fw::KeyCodeHome);
  EXPECT_EQ(fw::ErrorToHOME, 0);
}

TEST_F(ReadKeyTest, GetKeyHandsOverAPendingVariableKeyWithoutAWait) {
  for (uint16_t code : {0x41, 0x46, 0x4B}) {
    fw::NextKeyCode = code;
    EXPECT_EQ(fw::GetKey(0), code);
    EXPECT_EQ(fw::NextKeyCode, 0);
  }
}

}  // namespace
