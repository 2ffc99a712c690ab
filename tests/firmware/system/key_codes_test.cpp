// Key codes without the machine running: the tables, the classes of codes, the filters by
// mode and the modifier byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/input_key_table.h"
#include "firmware/system/keys/key_code_tables.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/screen_states.h"
#include "tests/support/machine_fixture.h"
#include "tests/support/token_data.h"

namespace {

using dorvelle::test::MachineTest;

// KeyCodeOfPair takes a row mask and a column mask. When several bits are set, the highest one
// picks the position. A zero mask, a host pseudo key or a position with no code in the given shift
// state gives 0.
TEST(KeyCodeOfPairTest, PositionsComeFromTheHighestBitsAndAZeroByteIsNoKey) {
  struct Case {
    uint8_t bKI, bKO;
    bool shifted;
    uint16_t code;
  };
  // With bKI 0x03 the bit 0x02 wins, giving key 21 and code 0x34. With bKO 0x03 the result is key
  // 12, code 0x32.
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

// ClassifyKeyCode keeps the high byte and zeroes the low one, except that FC1E and FC1F, right and
// left, both give FC01. Up, FC1C, therefore falls in FC00 with the other FC codes here.
TEST(ClassifyKeyCodeTest, ClassesByHighByteWithRightAndLeftApart) {
  const std::vector<std::pair<uint16_t, uint16_t>> cases = {
      {0xFC1E, 0xFC01}, {0xFC1F, 0xFC01}, {0xFC1C, 0xFC00}, {0xFC00, 0xFC00}, {0xFCFF, 0xFC00},
      {0x0031, 0x0000}, {0xFD18, 0xFD00}, {0xFB01, 0xFB00}, {0xFE00, 0xFE00},
  };
  for (const auto& [code, kind] : cases) EXPECT_EQ(fw::ClassifyKeyCode(code), kind) << std::hex << code;
}

// The pairs sit on the ends of each range: 0 is no token, 0x0001 and 0xFBFF are tokens, FC00 to
// FC41 are not, and FC42 is while FC43 is not. FC4D is not, FC4E to FC5F are, FC60 to FCFF are
// not, and from FD00 up to FFFF the codes are tokens again.
TEST(IsTokenKeyCodeTest, CommandRangesAreNoTokens) {
  const std::vector<std::pair<uint16_t, bool>> cases = {
      {0x0000, false}, {0x0001, true},  {0x00FF, true},  {0xFBFF, true},  {0xFC00, false},
      {0xFC41, false}, {0xFC42, true},  {0xFC43, false}, {0xFC4D, false}, {0xFC4E, true},
      {0xFC5F, true},  {0xFC60, false}, {0xFCFF, false}, {0xFD00, true},  {0xFFFF, true},
  };
  for (const auto& [code, token] : cases) EXPECT_EQ(fw::IsTokenKeyCode(code), token) << std::hex << code;
}

// Every screen of values asks these three questions of a key; the answers are written out
// here by class, the ends of each range beside their neighbours outside it.
TEST(KeyClassesTest, TokensTemplatesAndValueCommandsAreToldApart) {
  struct Case {
    const char* what;
    uint16_t code;
    bool token, template_key, value_command;
  };
  // In these cases, value commands run from FC31 to FC3B with FC35 answering no. Only the template
  // keys FC4E to FC5F answer yes to both the token and the template question.
  const Case cases[] = {
      {"no key", 0x0000, false, false, false},
      {"the digit 1", 0x0031, true, false, false},
      {"sin", 0x0077, true, false, false},
      {"a two-byte token", 0xFB24, true, false, false},
      {"a constant", 0xFD18, true, false, false},
      {"CATALOG", 0xFC01, false, false, false},
      {"Up", 0xFC1C, false, false, false},
      {"Left", 0xFC1F, false, false, false},
      {"HOME", 0xFC24, false, false, false},
      {"EXE", 0xFC30, false, false, false},
      {"the first value command", 0xFC31, false, false, true},
      {"a conversion", 0xFC35, false, false, false},
      {"0xFC36", 0xFC36, false, false, true},
      {"the engineering step", 0xFC38, false, false, true},
      {"the last value command", 0xFC3B, false, false, true},
      {"after the value commands", 0xFC3C, false, false, false},
      {"DEL", 0xFC3E, false, false, false},
      {"Edit", 0xFC42, true, false, false},
      {"the sheet's fill", 0xFC43, false, false, false},
      {"the list's edit command", 0xFC4B, false, false, false},
      {"before the templates", 0xFC4D, false, false, false},
      {"the first template", 0xFC4E, true, true, false},
      {"fraction", 0xFC50, true, true, false},
      {"the last template", 0xFC5F, true, true, false},
      {"after the templates", 0xFC60, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fw::IsTokenKeyCode(c.code), c.token) << c.what;
    EXPECT_EQ(fw::IsTemplateKeyCode(c.code), c.template_key) << c.what;
    EXPECT_EQ(fw::IsValueCommandKeyCode(c.code), c.value_command) << c.what;
  }
  // The template keys are the keys with a template token, and no command key but Edit and
  // those types into the line.
  for (uint32_t code = 0xFC00; code <= 0xFCFF; ++code) {
    const auto key = static_cast<uint16_t>(code);
    // For each FC code, both answers follow from TemplateKeyToken: a nonzero token makes a
    // template key, and that or Edit makes a token key. A command code with no template token must
    // therefore answer no to both.
    EXPECT_EQ(fw::IsTemplateKeyCode(key), fw::TemplateKeyToken(key) != 0) << std::hex << code;
    EXPECT_EQ(fw::IsTokenKeyCode(key), key == fw::KeyCodeEdit || fw::TemplateKeyToken(key) != 0)
        << std::hex << code;
  }
}

TEST(KeyClassesTest, EachTemplateKeyIsNamedForTheTokenItTypes) {
  const auto tokens = dorvelle::test::ReadTokenData();
  const std::pair<uint16_t, const char*> cases[] = {
      {fw::KeyCodeProduct, "product"},
      {fw::KeyCodeRecurringMark, "recurring-decimal mark (linear form)"},
      {fw::KeyCodeFraction, "fraction"},
      {fw::KeyCodeMixedFraction, "mixed fraction (linear form)"},
      {fw::KeyCodePower, "power"},
      {fw::KeyCodeSquareRoot, "square root"},
      {fw::KeyCodeReciprocal, "reciprocal"},
      {fw::KeyCodeSquare, "square"},
      {fw::KeyCodeCube, "cube"},
      {fw::KeyCodeCubeRoot, "cube root"},
      {fw::KeyCodeIndexRoot, "root of a given index"},
      {fw::KeyCodePowerOfE, "power of e"},
      {fw::KeyCodePowerOfTen, "power of ten"},
      {fw::KeyCodeLogToBase, "common logarithm, or logarithm to a base"},
      {fw::KeyCodeAbs, "absolute value"},
      {fw::KeyCodeIntegral, "integral"},
      {fw::KeyCodeDerivative, "derivative"},
      {fw::KeyCodeSum, "summation"},
  };
  // Each entry must equal KeyCodeFirstTemplate plus its index, so the list order is the code
  // order. The size check means no code of the range is left out.
  ASSERT_EQ(std::size(cases), fw::KeyCodeLastTemplate - fw::KeyCodeFirstTemplate + 1u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto [code, description] = cases[i];
    EXPECT_EQ(code, fw::KeyCodeFirstTemplate + i) << description;
    // The token each key types is looked up in the token data read above, and its description
    // there must match the name word for word.
    const auto found = tokens.find(fw::TemplateKeyToken(code));
    ASSERT_NE(found, tokens.end()) << description;
    EXPECT_EQ(found->second.description, description) << std::hex << code;
  }
}

class SelectKeyFilterTest : public MachineTest {};

// SelectKeyFilter answers 0 for a code the current state filters out and the code itself
// otherwise. Each case lists which of the 17 codes in every are filtered. 0x31, FC30 and FC50
// appear in no list, so they must pass in every state.
TEST_F(SelectKeyFilterTest, EachModeAndStateFiltersItsList) {
  struct Case {
    const char* what;
    uint8_t mode, sub, verify, disp, disp_sub;
    std::vector<uint16_t> filtered;
  };
  const std::vector<uint16_t> every = {0x7E,   0x7F,   0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9,   0xFC5D, 0xFC5E,
                                       0xFC5F, 0xFC4E, 0xD7, 0xFD18, 0x87, 0x31,   0xFC30, 0xFC50};
  const Case cases[] = {
      {"calculation", 0xC1, 0, 0, fw::DispCalculation, 0, {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9}},
      {"spreadsheet", 0x0D, 0, 0, fw::DispCalculation, 0, {0x7E, 0x7F, 0xAA, 0xFC4F, 0xFC51}},
      {"equation verify",
       0x45,
       8,
       1,
       fw::DispCoefficientEditor,
       4,
       {0xFC5D, 0xFC5E, 0xFC5F, 0xFC4E, 0xD7, 0xFD18, 0x87, 0xFC4F, 0x7E, 0x7F, 0xAA, 0xA5, 0xFC51}},
      {"equation sub-mode 8",
       0x45,
       8,
       0,
       fw::DispCoefficientEditor,
       4,
       {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xFC5F, 0xFC4E, 0xFD18, 0x87}},
      {"equation sub-mode 2",
       0x45,
       2,
       0,
       fw::DispCalculation,
       0,
       {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9}},
      {"table verify list",
       0x88,
       0,
       1,
       fw::DispList,
       0,
       {0xFD18, 0x87, 0x7E, 0x7F, 0xAA, 0xA5, 0xFC4F, 0xFC51}},
      {"table list", 0x88, 0, 0, fw::DispList, 0, {0x7E, 0x7F, 0xAA, 0xFC4F, 0xA5, 0xFC51, 0xE9}},
      {"math box",
       0x4F,
       0,
       0,
       fw::DispCalculation,
       0,
       {0xFC5E, 0xFC5D, 0xFC5F, 0xFC4E, 0xAA, 0xFC4F, 0x7E, 0x7F, 0xA5, 0xFC51}},
  };
  // All five state globals are written for each case, so no case depends on the one before.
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
  // Per these cases, FC29 sets bit 0x08 if it was clear and clears the low nibble either way (0x07
  // to 0x08, 0x8F to 0x80). FC2C on StateMain 0 clears 0x08 and flips 0x80 (0x08 to 0x80, 0x87 to
  // 0x07), but leaves the byte alone on StateMain 3. Any other code clears the low nibble and
  // keeps the high one, so 0xFF becomes 0xF0.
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
  // With ErrorToHOME set, ReadKey returns KeyCodeHome at once and resets the flag to 0.
  fw::ErrorToHOME = 1;
  EXPECT_EQ(fw::ReadKey(), fw::KeyCodeHome);
  EXPECT_EQ(fw::ErrorToHOME, 0);
}

TEST_F(ReadKeyTest, GetKeyHandsOverAPendingVariableKeyWithoutAWait) {
  // For each of the three codes tried, GetKey(0) returns the nonzero NextKeyCode and resets it to
  // 0.
  for (uint16_t code : {0x41, 0x46, 0x4B}) {
    fw::NextKeyCode = code;
    EXPECT_EQ(fw::GetKey(0), code);
    EXPECT_EQ(fw::NextKeyCode, 0);
  }
}

}  // namespace
