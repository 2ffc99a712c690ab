// The input screen: entering it, the display-state predicates, the command keys of its
// table and going back from a result to typing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/input/input_key_table.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/input/typing_fixture.h"

namespace {

using dorvelle::test::InputLineBytes;
using dorvelle::test::SetInputLine;
using dorvelle::test::TokenBytes;
using dorvelle::test::TypingTest;

// Takes the undo copy kept at EXECODEBUFTOP as the bytes before its first zero, or the whole area
// if it holds no zero. Tests compare it with the typed line to see whether entering the screen
// cleared it.
TokenBytes UndoCopy() {
  const uint8_t* copy = emu::EXECODEBUFTOP.Data();
  return TokenBytes(copy, std::find(copy, copy + emu::EXECODEBUFTOP.Size(), 0));
}

// Reads the mailbox report text as a zero-terminated string, so a report whose first byte is zero
// compares equal to "".
std::string HostText() {
  return std::string(reinterpret_cast<const char*>(emu::MailboxRefs.ReportText));
}

TEST_F(TypingTest, EnteringClearsTheLineAndTheUndoCopyUnlessKept) {
  // The DEL after two digits leaves {0x31} on the line, while the line as it was before that edit,
  // {0x31, 0x32}, stays as the undo copy.
  Type({0x31, 0x32, fw::KeyCodeDel});
  ASSERT_EQ(UndoCopy(), (TokenBytes{0x31, 0x32}));
  // Flag 0x80 keeps the line and moves the cursor to its end, which is 1 here. The undo copy is
  // left as it was.
  fw::EnterInputScreen(0x80);
  EXPECT_EQ(InputLineBytes(), TokenBytes{0x31});
  EXPECT_EQ(fw::bCursolPos, 1);
  EXPECT_EQ(UndoCopy(), (TokenBytes{0x31, 0x32}));
  // Flag 0 empties the line and the undo copy, puts the cursor at 0, and returns to typing. It
  // also points the display at the input buffer and sets the multi-line cursor size.
  fw::EnterInputScreen(0);
  EXPECT_EQ(InputLineBytes(), TokenBytes{});
  EXPECT_EQ(fw::bCursolPos, 0);
  EXPECT_EQ(UndoCopy(), TokenBytes{});
  EXPECT_EQ(fw::StateInput, fw::InputTyping);
  EXPECT_EQ(fw::pExecuteDisp, emu::INPUTBUFTOP.Address());
  EXPECT_EQ(fw::cCursorSize, fw::SETUP_MultiLineFontSize);
}

TEST_F(TypingTest, EnteringOutsideTheUndoModesKeepsTheCopy) {
  // In the statistics mode, entering with flags 0 leaves the undo copy alone, so the byte planted
  // below must survive.
  fw::MODE_Main = fw::ModeStatistics;
  emu::EXECODEBUFTOP[0] = 0x35;
  fw::EnterInputScreen(0);
  EXPECT_EQ(UndoCopy(), TokenBytes{0x35});
}

TEST_F(TypingTest, ALowNibbleClearsThePageFirst) {
  const fw::PagePlanes page = fw::FirstPage();
  // Only the low nibble of the flags asks for a cleared page. 0x80 & 0x0F is 0, so the 0xFF fill
  // stays. 0x81 & 0x0F is 1, so plane 1 of the first page is zeroed.
  for (uint8_t flags : {0x80, 0x81}) {
    std::fill_n(page.plane1, fw::kPlaneBytes, 0xFF);
    fw::EnterInputScreen(flags);
    const bool cleared =
        std::all_of(page.plane1, page.plane1 + fw::kPlaneBytes, [](uint8_t b) { return b == 0; });
    EXPECT_EQ(cleared, (flags & 0x0F) != 0) << int{flags};
  }
}

TEST_F(TypingTest, TheHostGetsTheLineMarkedWhenItIsNotEmpty) {
  // Each key sends the typed line's raw token bytes to the host, which is why TokenPlus shows as
  // 0xA6 in the text. A nonempty line also writes a marker byte.
  Type({0x31, 0x32, fw::TokenPlus, 0x33});
  EXPECT_EQ(HostText(), "\x31\x32\xA6\x33");
  EXPECT_EQ(emu::MailboxRefs.ReportMarker[0], 0x33);
  // The marker is reset by hand so that the empty line left by AC can be seen not to write it
  // again.
  emu::MailboxRefs.ReportMarker[0] = 0;
  Type({fw::KeyCodeAc});
  EXPECT_EQ(HostText(), "");
  EXPECT_EQ(emu::MailboxRefs.ReportMarker[0], 0);
}

TEST_F(TypingTest, AcThenUndoBringsTheLineAndItsCursorBack) {
  // Typing 1, 2, 3 and then Left leaves the cursor at 2. AC followed by Undo must bring back that
  // cursor along with the three bytes.
  Type({0x31, 0x32, 0x33, fw::KeyCodeLeft});
  Type({fw::KeyCodeAc});
  ASSERT_EQ(InputLineBytes(), TokenBytes{});
  Type({fw::KeyCodeUndo});
  EXPECT_EQ(InputLineBytes(), (TokenBytes{0x31, 0x32, 0x33}));
  EXPECT_EQ(fw::bCursolPos, 2);
}

TEST_F(TypingTest, AcInAPendingEntryLeavesTypingAndKeepsTheResult) {
  // With DispInputPendingBit set, AC empties the line and sets InputCleared but leaves the result
  // byte in KEKKADATA untouched.
  fw::StateDisp = fw::DispCalculation | fw::DispInputPendingBit;
  fw::EnterInputScreen(0);
  emu::KEKKADATA[0] = 0x12;
  Type({0x31, fw::KeyCodeAc});
  EXPECT_EQ(InputLineBytes(), TokenBytes{});
  EXPECT_EQ(fw::StateInput, fw::InputCleared);
  EXPECT_EQ(emu::KEKKADATA[0], 0x12);
  fw::StateDisp = fw::DispCalculation;
  fw::EnterInputScreen(0);
  // Without the pending bit and with a result shown, AC goes back to typing and zeroes the first
  // byte of the result.
  fw::StateInput = fw::InputResultShown;
  Type({fw::KeyCodeAc});
  EXPECT_EQ(fw::StateInput, fw::InputTyping);
  EXPECT_EQ(emu::KEKKADATA[0], 0) << "the shown result is cleared";
}

TEST_F(TypingTest, TheEndsOfALinearLineStopTheRepeat) {
  // In linear input a move keeps the key repeat on until it reaches an end of the line. On "12"
  // the first Left goes to 1 with repeat on, and the second reaches 0 and turns it off. Right then
  // mirrors this at 1 and 2.
  UseLinearInput();
  Type({0x31, 0x32, fw::KeyCodeLeft});
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOn);
  Type({fw::KeyCodeLeft});
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOff) << "the start reached";
  Type({fw::KeyCodeRight});
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOn);
  Type({fw::KeyCodeRight});
  EXPECT_EQ(fw::IsRepeatKey, fw::KeyRepeatOff) << "the end reached";
}

// One re-edit row gives the mode, the input state before the key, the line and the last line, and
// the key. It then gives the line, cursor and input state expected after that one key.
struct ReeditCase {
  const char* name;
  uint8_t mode;
  uint8_t state_input;
  TokenBytes line;
  TokenBytes last_line;
  uint16_t key;
  TokenBytes line_after;
  int cursor;
  uint8_t state_input_after;
};

class ReeditTest : public TypingTest, public ::testing::WithParamInterface<ReeditCase> {};

TEST_P(ReeditTest, ArrowsAfterAResult) {
  const ReeditCase& c = GetParam();
  fw::MODE_Main = c.mode;
  SetInputLine(c.line);
  // The last line is written into CALCBUFTOP, where the arrows on an empty line recall it from.
  std::copy(c.last_line.begin(), c.last_line.end(), emu::CALCBUFTOP.Data());
  fw::bCursolPos = 0;
  fw::StateInput = c.state_input;
  Type({c.key});
  EXPECT_EQ(InputLineBytes(), c.line_after);
  EXPECT_EQ(fw::bCursolPos, c.cursor);
  EXPECT_EQ(fw::StateInput, c.state_input_after);
}

// Three bytes, so "the end" of this line is cursor 3 and "the start" is 0.
const TokenBytes kSum{0x31, 0xA6, 0x32};

// In mode 0xC1, Left or Right after a result returns to typing with the cursor at the line's end
// or start. On an empty line the same keys recall the last line. In mode 0x45 a Left after a
// result keeps InputResultShown and leaves the cursor at 0.
const ReeditCase kReedits[] = {
    {"LeftAfterAResultGoesToTheEnd",
     0xC1,
     fw::InputResultShown,
     kSum,
     {},
     fw::KeyCodeLeft,
     kSum,
     3,
     fw::InputTyping},
    {"RightAfterAResultGoesToTheStart",
     0xC1,
     fw::InputResultShown,
     kSum,
     {},
     fw::KeyCodeRight,
     kSum,
     0,
     fw::InputTyping},
    {"LeftOnAnEmptyLineRecallsTheLastLine",
     0xC1,
     fw::InputTyping,
     {},
     kSum,
     fw::KeyCodeLeft,
     kSum,
     3,
     fw::InputTyping},
    {"RightOnAnEmptyLineRecallsItAtTheStart",
     0xC1,
     fw::InputTyping,
     {},
     kSum,
     fw::KeyCodeRight,
     kSum,
     0,
     fw::InputTyping},
    {"NoReeditInTheEquationMode",
     0x45,
     fw::InputResultShown,
     kSum,
     {},
     fw::KeyCodeLeft,
     kSum,
     0,
     fw::InputResultShown},
};

// Each instance is named after its row's name field, so those names must be distinct and made only
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reedits, ReeditTest, ::testing::ValuesIn(kReedits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypingTest, KeysWithoutAHandlerReturnZero) {
  fw::KeyHandlerContext context;
  // Keys 0xFC27 to 0xFC2C index the input table at key - kFirstInputTableKey. Their entries,
  // called directly, return 0.
  for (uint16_t key = 0xFC27; key <= 0xFC2C; ++key) {
    fw::NowKeyCode = key;
    EXPECT_EQ(fw::InputKeyTable[key - fw::kFirstInputTableKey](context), 0) << std::hex << key;
  }
  Type({0x31});
  // Typed through the normal key path, the same keys leave the line {0x31} unchanged.
  for (uint16_t key = 0xFC27; key <= 0xFC2C; ++key) Type({key});
  EXPECT_EQ(InputLineBytes(), TokenBytes{0x31});
}

TEST_F(TypingTest, ConversionKeysSetTheSubMode) {
  const uint8_t sub_modes[] = {1, 7, 9, 15};
  // Keys 0xFC32 to 0xFC35 set MODE_sub to 1, 7, 9 and 15 in that order. Each key also moves
  // StateConve from 0xF5 to 0xFA and clears IsResScrol. Both values are set again before every
  // key, so each key starts from the same state.
  for (uint16_t key = 0xFC32; key <= 0xFC35; ++key) {
    fw::StateConve = 0xF5;
    fw::IsResScrol = 1;
    Type({key});
    EXPECT_EQ(fw::MODE_sub, sub_modes[key - 0xFC32]);
    EXPECT_EQ(fw::StateConve, 0xFA);
    EXPECT_EQ(fw::IsResScrol, 0);
  }
}

TEST_F(TypingTest, SettingsKeyPicksTheLinearOutputForm) {
  // Key 0xFC25 sets StateConve to 13 when IsSetupMathLineOUT is 0 and to 0 when it is 1. It does
  // not keep the 5 set before it.
  for (uint8_t line_out : {0, 1}) {
    fw::IsSetupMathLineOUT = line_out;
    fw::StateConve = 5;
    Type({0xFC25});
    EXPECT_EQ(fw::StateConve, line_out == 0 ? 13 : 0);
  }
}

TEST(TemplateKeyTokenTest, EveryTemplateKeyHasItsToken) {
  // The 18 keys 0xFC4E to 0xFC5F (0xFC5F - 0xFC4E + 1 = 18) map in order to these 18 tokens.
  const uint8_t tokens[] = {0x53, 0x2F, 0xC8, 0x18, 0xC9, 0x74, 0xD4, 0xD5, 0xD6,
                            0x76, 0xCA, 0x72, 0x73, 0x7D, 0x68, 0x51, 0x52, 0x50};
  for (uint16_t key = 0xFC4E; key <= 0xFC5F; ++key)
    EXPECT_EQ(fw::TemplateKeyToken(key), tokens[key - 0xFC4E]);
  // The codes just outside that range, and an ordinary code, have no template token and give 0.
  for (uint16_t key : {0xFC4D, 0xFC60, 0x0031}) EXPECT_EQ(fw::TemplateKeyToken(key), 0);
}

struct StateCase {
  uint8_t mode, mode_sub, disp, disp_sub, setup_2d;
  bool math_input, math_output, cell_entry;
};

TEST_F(TypingTest, InputAndOutputStylesByState) {
  // Math input needs IsSetup2D: the second row, with it at 0, gives neither math style. In mode
  // 0x45 sub mode 8 gives both styles, but sub mode 0 gives only math output. The pending bit
  // turns both off. DispValueView is a cell entry with sub state 0 but math input and output with
  // 10. DispForm and DispEntryRowsBit with sub state 2 are cell entries.
  const StateCase cases[] = {
      {0xC1, 0, fw::DispCalculation, 0, 1, true, true, false},
      {0xC1, 0, fw::DispCalculation, 0, 0, false, false, false},
      {0xC4, 0, fw::DispCalculation, 0, 1, true, true, false},
      {0x45, 8, fw::DispCalculation, 0, 1, true, true, false},
      {0x45, 0, fw::DispCalculation, 0, 1, false, true, false},
      {0x03, 0, fw::DispCalculation, 0, 1, false, false, false},
      {0xC1, 0, fw::DispInputPendingBit | fw::DispCalculation, 0, 1, false, false, false},
      {0xC1, 0, fw::DispValueView, 0, 1, false, false, true},
      {0xC1, 0, fw::DispValueView, 10, 1, true, true, false},
      {0xC1, 0, fw::DispForm, 2, 1, false, false, true},
      {0xC1, 0, fw::DispEntryRowsBit, 2, 1, false, false, true},
  };
  for (const StateCase& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.mode_sub;
    fw::StateDisp = c.disp;
    fw::StateDispSub = c.disp_sub;
    fw::IsSetup2D = c.setup_2d;
    // Rows are labelled mode/disp/disp_sub in decimal, so a failure names the row that broke.
    const std::string row =
        std::to_string(c.mode) + "/" + std::to_string(c.disp) + "/" + std::to_string(c.disp_sub);
    EXPECT_EQ(fw::IsMathInput(), c.math_input) << row;
    EXPECT_EQ(fw::IsMathOutput(), c.math_output) << row;
    EXPECT_EQ(fw::IsCellEntryState(), c.cell_entry) << row;
  }
}

}  // namespace
