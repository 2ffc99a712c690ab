// Keys typed on the headless machine, read by the firmware thread with ReadKey and GetKey
// in the calculation mode, and the error screen they lead out of.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/display/bitmap_blits.h"
#include "firmware/system/display/display_pages.h"
#include "firmware/system/display/fill_rect.h"
#include "firmware/system/display/four_line_screen.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/error_screen.h"
#include "firmware/system/text/firmware_pictures.h"
#include "firmware/system/text/messages.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_harness.h"
#include "tests/support/screen_pages.h"

namespace {

using dorvelle::test::MachineHarness;
using Codes = std::vector<uint16_t>;

// What the firmware thread read, handed to the test while the machine idles.
std::mutex CodesLock;
Codes ReadCodes;
std::atomic<uint16_t> GetKeyFlags{0};
std::atomic<uint8_t> NextError{0};

void Record(uint16_t code) {
  std::lock_guard lock(CodesLock);
  ReadCodes.push_back(code);
}

Codes TakeCodes() {
  std::lock_guard lock(CodesLock);
  Codes codes;
  codes.swap(ReadCodes);
  return codes;
}

void ReadKeysForever() {
  for (;;) Record(fw::ReadKey());
}

void GetKeysForever() {
  for (;;) Record(fw::GetKey(GetKeyFlags));
}

// Each error screen is followed by one key read, which takes a HOME that the screen left.
void ShowErrorsForever() {
  for (;;) {
    Record(fw::ShowError(NextError));
    Record(fw::ReadKey());
  }
}

class KeyReadingOnMachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TakeCodes();
    fw::MODE_Main = fw::ModeCalculation;
    fw::IsWriteVRAM = 1;
    fw::GradationType = 3;
  }

  void Start(void (*routine)()) {
    machine_.UseFirmwareMain(routine);
    machine_.Start();
    ASSERT_TRUE(machine_.WaitUntilIdle());
  }

  // Presses the keys in turn, each read before the next is typed.
  Codes Type(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) {
      machine_.Press(name);
      EXPECT_TRUE(machine_.WaitUntilIdle()) << name;
    }
    return TakeCodes();
  }

  MachineHarness machine_;
};

struct FaceKey {
  const char* name;
  uint16_t unshifted;
  uint16_t shifted;
};

// The key codes of the face, unshifted and shifted.
constexpr FaceKey FaceKeys[] = {
    {"1", 0x0031, 0x0044},     {"2", 0x0032, 0x0045},   {"3", 0x0033, 0x0046},    {"+", 0x00A6, 0x00DC},
    {"-", 0x00A7, 0x00C0},     {"=", 0xFC30, 0xFC2D},   {"4", 0x0034, 0x0041},    {"5", 0x0035, 0x0042},
    {"6", 0x0036, 0x0043},     {"×", 0x00A8, 0},        {"÷", 0x00A9, 0x00AA},    {"S<>D", 0xFC0B, 0x0040},
    {"7", 0x0037, 0x0022},     {"8", 0x0038, 0},        {"9", 0x0039, 0x0020},    {"DEL", 0xFC3E, 0xFC2C},
    {"AC", 0xFC26, 0xFC27},    {"×10", 0x002D, 0x0049}, {"Ans", 0x002C, 0x0023},  {"sin", 0x0077, 0x007A},
    {"cos", 0x0078, 0x007B},   {"tan", 0x0079, 0x007C}, {"(", 0x0060, 0x00A5},    {")", 0x00D0, 0},
    {".", 0x002E, 0x0048},     {"x", 0x0047, 0xFC07},   {"\\", 0xFC50, 0},        {"√", 0xFC53, 0xFC58},
    {"^", 0xFC52, 0xFC5B},     {"x^2", 0xFC55, 0x007D}, {"logn", 0xFC59, 0x0075}, {"0", 0x0030, 0x0047},
    {"SHIFT", 0xFC29, 0xFC29}, {"VARIABLE", 0xFC08, 0}, {"FUNCTION", 0xFC09, 0},  {"↓", 0xFC1D, 0xFC21},
    {"CATALOG", 0xFC01, 0},    {"TOOLS", 0xFC0A, 0},    {"SETTINGS", 0xFC25, 0},  {"BACK", 0xFC46, 0},
    {"←", 0xFC1F, 0xFC23},     {"OK", 0xFC30, 0},       {"→", 0xFC1E, 0xFC22},    {"PAGEDOWN", 0xFC49, 0},
    {"HOME", 0xFC24, 0},       {"↑", 0xFC1C, 0xFC20},   {"PAGEUP", 0xFC48, 0},
};

// What ReadKey gives for a table code in the calculation mode with an empty input line:
// SHIFT and shifted DEL are consumed, 0x20 and 0x23 belong to other modes, and the
// shifted arrows move as the plain ones.
Codes ReadInCalculation(uint16_t code) {
  if (code == 0xFC29 || code == 0xFC2C) return {};
  if (code == 0x20 || code == 0x23) return {0};
  if (code >= 0xFC20 && code <= 0xFC23) return {static_cast<uint16_t>(code - 4)};
  return {code};
}

TEST_F(KeyReadingOnMachineTest, EveryKeyOfTheFaceGivesItsCodeUnshiftedAndShifted) {
  Start(ReadKeysForever);
  for (const FaceKey& key : FaceKeys) {
    if (std::string_view(key.name) == "SHIFT") {
      EXPECT_EQ(Type({"SHIFT"}), Codes{});
      EXPECT_EQ(fw::KEY_MODIFY & 0x08, 0x08) << "shift on";
      EXPECT_EQ(Type({"SHIFT"}), Codes{});
      EXPECT_EQ(fw::KEY_MODIFY & 0x08, 0) << "shift off again";
      continue;
    }
    EXPECT_EQ(Type({key.name}), ReadInCalculation(key.unshifted)) << key.name;
    EXPECT_EQ(fw::KEY_MODIFY & 0x08, 0) << key.name;
    EXPECT_EQ(Type({"SHIFT", key.name}), ReadInCalculation(key.shifted)) << "SHIFT " << key.name;
    EXPECT_EQ(fw::KEY_MODIFY & 0x08, 0) << "SHIFT " << key.name;
  }
  EXPECT_EQ(fw::KEY_MODIFY & 0x80, 0x80) << "shifted DEL toggled the insert state";
  // The ON key restarts the machine on the host; its pair is no key at all.
  EXPECT_EQ(Type({"ON"}), Codes{});
}

TEST_F(KeyReadingOnMachineTest, ShiftLastsOneKeyAndTwoShiftsCancel) {
  Start(ReadKeysForever);
  EXPECT_EQ(Type({"SHIFT", "SHIFT", "1"}), (Codes{0x31}));
  EXPECT_EQ(Type({"SHIFT", "Cap.Other"}), Codes{});
  EXPECT_EQ(machine_.StatusRecord()[11], 1) << "the status report rebuilt on request shows the shift";
  EXPECT_EQ(machine_.ScreenArt(0, 1), std::string(15, ' ').append("#\n")) << "indicator 1 is lit";
  EXPECT_EQ(Type({"1", "1"}), (Codes{0x44, 0x31}));
  EXPECT_EQ(machine_.ScreenArt(0, 1), "\n");
}

TEST_F(KeyReadingOnMachineTest, OverOtherScreensTheIndicatorRowShowsOnlyShiftAndVerify) {
  fw::StateMain = 3;
  fw::IsVerify = 1;
  fw::SETUP_ANGLE = 5;  // would light indicator 5 on the calculation screen
  Start(ReadKeysForever);
  {
    std::lock_guard lock(emu::LcdPlanesMutex());
    emu::LcdArea[2] = 1;
    emu::HostMailbox.LcdPlane2[2] = 1;
  }
  EXPECT_EQ(Type({"SHIFT", "Cap.Other"}), Codes{});
  EXPECT_EQ(machine_.ScreenArt(0, 1), std::string(15, ' ').append("#").append(103, ' ').append("#\n"));
  fw::StateMain = 0;
  EXPECT_EQ(Type({"1", "Cap.Other"}), Codes{0x44});
  EXPECT_EQ(machine_.ScreenArt(0, 1), std::string(47, ' ').append("#").append(71, ' ').append("#\n"))
      << "the calculation screen draws all indicators";
}

TEST_F(KeyReadingOnMachineTest, ShiftedArrowsSelectOnlyOnALineBeingTyped) {
  Start(ReadKeysForever);
  struct Case {
    const char* what;
    uint8_t state_input, state_disp, state_main, line, natural;
    uint16_t left;
  };
  // Only natural input gives the shifted arrows a manner of their own; the pending rows
  // below the line are linear whatever the setting.
  const Case cases[] = {
      {"typing", fw::InputTyping, fw::DispCalculation, 0, 0x31, 1, 0xFC23},
      {"typing linear", fw::InputTyping, fw::DispCalculation, 0, 0x31, 0, 0xFC1F},
      {"empty line", fw::InputTyping, fw::DispCalculation, 0, 0x00, 1, 0xFC1F},
      {"typing, low nibble 1", fw::InputBrowsingBit | fw::InputTyping, fw::DispCalculation, 0, 0x31, 1,
       0xFC23},
      {"not typing", fw::InputCleared, fw::DispCalculation, 0, 0x31, 1, 0xFC1F},
      {"pending value entry", fw::InputTyping, fw::DispInputPendingBit | fw::DispCalculation, 0, 0x31, 1,
       0xFC1F},
      {"pending, input 0x21", fw::InputBrowsingBit | fw::InputTyping,
       fw::DispInputPendingBit | fw::DispCalculation, 0, 0x31, 1, 0xFC1F},
      {"a screen over the line", fw::InputTyping, fw::DispCalculation, 3, 0x31, 1, 0xFC1F},
  };
  for (const Case& c : cases) {
    // Read after the key arrives, so the machine may be set while it waits.
    fw::IsSetup2D = c.natural;
    fw::StateInput = c.state_input;
    fw::StateDisp = c.state_disp;
    fw::StateMain = c.state_main;
    emu::INPUTBUFTOP[0] = c.line;
    EXPECT_EQ(Type({"SHIFT", "←"}), Codes{c.left}) << c.what;
  }
}

TEST_F(KeyReadingOnMachineTest, CodesOfOtherModesAreFilteredHere) {
  Start(ReadKeysForever);
  struct Case {
    uint8_t mode;
    const char* key;
    uint16_t code;
  };
  const Case cases[] = {
      {0xC1, "9", 0}, {0xC4, "9", 0x20}, {0xC1, "Ans", 0}, {0x0D, "Ans", 0x23}, {0xC4, "Ans", 0},
  };
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    EXPECT_EQ(Type({"SHIFT", c.key}), Codes{c.code}) << std::hex << int(c.mode) << " SHIFT " << c.key;
  }
  // A shifted key position without a key is no key in any mode.
  EXPECT_EQ(Type({"SHIFT", "×"}), Codes{0});
}

TEST_F(KeyReadingOnMachineTest, HostRequestsAreAnsweredWithoutAKey) {
  constexpr fw::BcdNumber real = fw::BcdLiteral("-1.5");
  constexpr fw::BcdNumber imaginary = fw::BcdLiteral("2.5e-7");
  std::memcpy(emu::OBCD_RE.Data(), real.data(), real.size());
  std::memcpy(emu::OBCD_IM.Data(), imaginary.data(), imaginary.size());
  Start(ReadKeysForever);
  std::memcpy(emu::HostMailbox.ReportText.data(), "1+2", 4);
  emu::HostMailbox.ReportMarker[0] = 0x22;

  const MachineHarness::AnsReport ans = machine_.Ans();
  EXPECT_EQ(ans.real, "-1.5000000000000000000000E+000");
  EXPECT_EQ(ans.imaginary, "+2.5000000000000000000000E-007");
  EXPECT_EQ(machine_.ReportText(), "1+2") << "a request is no key";
  EXPECT_EQ(machine_.ReportMarker(), (std::array<uint8_t, 4>{0x22, 0xFF, 0x00, 0x08}));

  emu::HostMailbox.ReportArea.fill(0);
  EXPECT_EQ(Type({"Cap.Screen", "Cap.Other"}), Codes{});
  EXPECT_EQ(emu::HostMailbox.ReportArea[2], 0x43) << "the screen capture also reports Ans";
  EXPECT_EQ(machine_.ReportText(), "1+2");

  // The reboot key clears the report and reads as a key without a code.
  EXPECT_EQ(Type({"Reboot"}), Codes{0});
  EXPECT_EQ(machine_.ReportText(), "");
  EXPECT_EQ(machine_.ReportMarker()[0], 0);
}

TEST_F(KeyReadingOnMachineTest, AnAnswerReportFollowsAnsAndErrorValues) {
  Start(ReadKeysForever);
  EXPECT_EQ(machine_.Ans().real, "+0.0000000000000000000000E+000");
  emu::OBCD_RE[0] = 0xF3;  // an error value
  EXPECT_EQ(machine_.Ans().real, "ERROR");
  constexpr fw::BcdNumber big = fw::BcdLiteral("9.8765432109876543210987e99");
  std::memcpy(emu::OBCD_RE.Data(), big.data(), big.size());
  EXPECT_EQ(machine_.Ans().real, "+9.8765432109876543210987E+099");
}

// Rows 20-32 of columns 40-42: the tall bar of a template cursor.
std::string BarArt(bool shown) {
  std::string art;
  for (int row = 20; row < 64; ++row) art += (shown && row <= 32) ? std::string(40, ' ').append("###\n") : "\n";
  return art;
}

TEST_F(KeyReadingOnMachineTest, TheCursorBlinksBetweenKeyWaitsOnTheInputLine) {
  fw::StateInput = fw::InputTyping;
  fw::cCursorCode = 0x7C;
  fw::cCursorSize = 14;
  fw::bCursorX = 40;
  fw::bCursorYTop = 20;
  fw::bCursorYHeight = 13;
  fw::bFontSize = 8;
  Start(ReadKeysForever);
  const uint16_t seed = emu::RamU16{0x965C};
  EXPECT_EQ(machine_.ScreenArt(20, 44), BarArt(true));
  machine_.PressPair(0, 0);  // the host's answer when no key came within its polls
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.ScreenArt(20, 44), BarArt(false));
  machine_.PressPair(0, 0);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.ScreenArt(20, 44), BarArt(true));
  EXPECT_EQ(emu::RamU16{0x965C} - seed, 2) << "idle passes stir the random seed";
  EXPECT_EQ(fw::bFontSize, 14) << "the cursor's font while the key is awaited";

  EXPECT_EQ(Type({"1"}), Codes{0x31});
  EXPECT_EQ(machine_.ScreenArt(20, 44), BarArt(true)) << "the next wait starts with the cursor shown";

  // No blinking while a screen lies over the input line.
  fw::StateMain = 3;
  machine_.PressPair(0, 0);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(Type({"2"}), Codes{0x32});
  EXPECT_EQ(machine_.ScreenArt(20, 44), BarArt(false));
}

// A bar taller than the cursor's font reaches into the rows around the line, so after a
// modifier key the whole first page is shown again; a glyph cursor leaves the LCD alone.
TEST_F(KeyReadingOnMachineTest, AModifierUnderATallBarShowsTheFirstPageAgain) {
  struct Case {
    uint8_t cursor_code;
    bool page_shown;
  };
  for (const Case c : {Case{0x7C, true}, Case{0xCF, false}}) {
    machine_.Stop();
    fw::ClearVramPage();
    fw::FillRect(0, 50, 192, 1, 1);  // on the first page only, not yet on the LCD
    fw::StateInput = fw::InputTyping;
    fw::KEY_MODIFY = 0;
    fw::cCursorCode = c.cursor_code;
    fw::cCursorSize = 14;
    fw::bCursorX = 40;
    fw::bCursorY = 20;
    fw::bCursorYTop = 20;
    fw::bCursorYHeight = 16;
    Start(ReadKeysForever);
    EXPECT_EQ(machine_.ScreenArt(50, 1), "\n");
    EXPECT_EQ(Type({"SHIFT"}), Codes{});
    EXPECT_EQ(machine_.ScreenArt(50, 1), c.page_shown ? std::string(192, '#').append("\n") : "\n")
        << "cursor " << std::hex << int(c.cursor_code);
  }
}

TEST_F(KeyReadingOnMachineTest, TheBatteryIndicatorGoesDarkFourPassesAfterTheHostsFlag) {
  Start(ReadKeysForever);
  const std::string lit = std::string(183, ' ').append("#\n");
  emu::HostMailbox.MailboxFlags = 0x10;
  machine_.PressPair(0, 0);
  ASSERT_TRUE(machine_.WaitUntilIdle());
  EXPECT_EQ(machine_.ScreenArt(0, 1), lit);
  EXPECT_EQ(fw::BatteryState & 0x0F, 1);
  emu::HostMailbox.MailboxFlags = 0;
  for (int pass = 1; pass <= 4; ++pass) {
    machine_.PressPair(0, 0);
    ASSERT_TRUE(machine_.WaitUntilIdle());
    EXPECT_EQ(machine_.ScreenArt(0, 1), pass < 4 ? lit : "\n") << "pass " << pass;
  }
  EXPECT_EQ(fw::BatteryState & 0x0F, 0);
}

TEST_F(KeyReadingOnMachineTest, GetKeyRunsOrSwallowsTheKeyFunctions) {
  Start(GetKeysForever);
  struct Case {
    uint16_t flags;
    std::initializer_list<std::string_view> keys;
    uint16_t code;
  };
  const Case cases[] = {
      {0x0200, {"SETTINGS"}, 0},
      {0x0000, {"SETTINGS", "AC"}, 0},  // the settings list, left at once
      {0x0010, {"SHIFT", "x"}, 0xFC07},  // the QR key handed back unrun
      {0x0000, {"SHIFT", "x"}, 0},       // run: nothing to show yet
      {0x0400, {"CATALOG"}, 0},
      {0x4000, {"CATALOG"}, 0},
      {0x0000, {"S<>D", "AC"}, 0},  // the result-format list, left at once
      {0x0000, {"VARIABLE", "AC"}, 0},  // the variable screen, left at once
      {0xFFFF, {"1"}, 0x31},
      {0x0000, {"HOME"}, 0xFC24},
  };
  for (const Case& c : cases) {
    // The flags count from the next call: one key is read with the old ones.
    GetKeyFlags = c.flags;
    EXPECT_EQ(Type({"1"}), Codes{0x31});
    EXPECT_EQ(Type(c.keys), Codes{c.code}) << std::hex << c.flags << " " << *c.keys.begin();
    EXPECT_EQ(fw::StateMain, 0) << "the key function's state is undone";
  }
  EXPECT_EQ(fw::NowKeyCode, 0) << "the variable screen, left with AC, leaves no key to go on with";
}

// The variable screen obeys three switches that GetKey sets before it opens. Storing is
// refused where the key functions are blocked (typing, the distribution's value view, most
// Reri Zaz tools) unless a value is being entered.
TEST_F(KeyReadingOnMachineTest, TheVariableKeySetsWhatItsScreenMayDo) {
  Start(GetKeysForever);
  struct Case {
    const char* what;
    uint16_t flags;
    uint8_t mode, disp, disp_sub, input, column, tool;
    uint16_t graph_view;
    uint8_t store, recall, edit;
  };
  const Case cases[] = {
      {"calculation", 0, 0xC1, fw::DispCalculation, 0, fw::InputCleared, 1, 0, 0, 1, 1, 1},
      {"value entry", 0, 0xC1, fw::DispEntryRowsBit | fw::DispCalculation, 0x10, fw::InputCleared, 1, 0, 0, 1,
       1, 1},
      {"value entry, sub 0", 0, 0xC1, fw::DispEntryRowsBit | fw::DispCalculation, 0x01, fw::InputCleared, 1,
       0, 0, 1, 1, 1},
      {"no recall by flag", 0x4000, 0xC1, fw::DispCalculation, 0, fw::InputCleared, 1, 0, 0, 1, 0, 1},
      {"input locked", 0, 0xC1, fw::DispCalculation, 0, fw::InputStatementsBit, 1, 0, 0, 1, 0, 1},
      {"table, value column", 0, 0x88, fw::DispList, 0, fw::InputCleared, 2, 0, 0, 1, 0, 1},
      {"table, first column", 0, 0x88, fw::DispList, 0, fw::InputCleared, 1, 0, 0, 1, 1, 1},
      {"distribution list, column 2", 0, 0x0C, fw::DispList, 0, fw::InputCleared, 2, 0, 0, 1, 0, 1},
      {"distribution value view", 0, 0x0C, fw::DispValueView, 10, fw::InputCleared, 1, 0, 0, 0, 0, 1},
      {"distribution value view, 9", 0, 0x0C, fw::DispValueView, 9, fw::InputCleared, 1, 0, 0, 0, 1, 1},
      {"screen 0xA0, sub bit 1", 0, 0xC1, fw::DispAssignmentEntry, 0x02, fw::InputCleared, 1, 0, 0, 1, 1, 0},
      // StateDisp 2: a screen no application sets, off the input line.
      {"typing off the input screen", 0, 0xC1, 2, 0, fw::InputTyping, 1, 0, 0, 0, 1, 0},
      {"typing on the input screen", 0, 0xC1, fw::DispCalculation, 0, fw::InputTyping, 1, 0, 0, 0, 1, 1},
      {"math box tool 0x14", 0, 0x4F, fw::DispCalculation, 0, fw::InputCleared, 1, 0x14, 0, 0, 1, 0},
      {"math box tool 0x12", 0, 0x4F, fw::DispCalculation, 0, fw::InputCleared, 1, 0x12, 0, 0, 1, 1},
      {"graph screen 3", 0, 0x09, fw::DispCalculation, 0, fw::InputCleared, 1, 0, 3, 1, 1, 0},
      {"graph screen 2", 0, 0x09, fw::DispCalculation, 0, fw::InputCleared, 1, 0, 2, 1, 1, 1},
      {"screen 21, sub 4", 0, 0xC1, fw::DispCoefficientEditor, 4, fw::InputCleared, 1, 0, 0, 1, 1, 0},
  };
  for (const Case& c : cases) {
    GetKeyFlags = c.flags;
    EXPECT_EQ(Type({"1"}), Codes{0x31});
    fw::MODE_Main = c.mode;
    fw::StateDisp = c.disp;
    fw::StateDispSub = c.disp_sub;
    fw::StateInput = c.input;
    fw::bCurRetu = c.column;
    emu::APPWORK[0] = c.tool;
    fw::graph_view_id = c.graph_view;
    // The screen, left at once: a line being typed is redrawn.
    const uint16_t left = c.input == fw::InputTyping ? 0xFC42 : 0;
    EXPECT_EQ(Type({"VARIABLE", "AC"}), Codes{left}) << c.what;
    EXPECT_EQ(fw::Store_Enable, c.store) << c.what;
    EXPECT_EQ(fw::Recall_Enable, c.recall) << c.what;
    EXPECT_EQ(fw::Edit_Enable, c.edit) << c.what;
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateInput = fw::InputCleared;
  }
}

TEST_F(KeyReadingOnMachineTest, TheEngineeringDisplayTakesOnlyTheKeysThatStepOrLeaveIt) {
  fw::IsENGFormat = 1;
  fw::IsResScrol = 1;
  fw::StateConve = 0x21;
  Start(GetKeysForever);
  EXPECT_EQ(Type({"→"}), Codes{0xFC38});
  EXPECT_EQ(fw::StateConve, 0x2A);
  EXPECT_EQ(fw::IsResScrol, 0);
  fw::StateConve = 0x1F;
  EXPECT_EQ(Type({"←", "1", "SHIFT", "x", "DEL"}), (Codes{0xFC38, 0, 0, 0}));
  EXPECT_EQ(fw::StateConve, 0x12);
  fw::ENGminmax = 1;
  EXPECT_EQ(Type({"="}), Codes{0xFC38});
  EXPECT_EQ(fw::IsENGFormat, 0);
  EXPECT_EQ(fw::ENGminmax, 0);
  EXPECT_EQ(Type({"→"}), Codes{0xFC1E}) << "the display has been left";
  fw::IsENGFormat = 1;
  EXPECT_EQ(Type({"HOME"}), Codes{0xFC24});
  EXPECT_EQ(fw::IsENGFormat, 0);
}

// The two planes of the second page.
using Page = std::vector<uint8_t>;

Page SecondPageNow() {
  return dorvelle::test::PageBytes(fw::SecondPage());
}

// The error screen as its parts describe it: a title message, two empty lines, "back" in
// the inverted last line and, but for the break, the error symbol.
Page ExpectedErrorScreen(int title, bool symbol) {
  const std::string blanks(16, ' ');
  fw::ShowFourLineScreen(fw::GetMessage(title), blanks, blanks, fw::GetMessage(573), 4);
  if (symbol) {
    fw::IsWriteVRAM = 0;
    fw::BlitBitmapShifted(85, 22, 22, 21, fw::ErrorSymbolPlane1.data(), fw::ErrorSymbolPlane2.data());
    fw::IsWriteVRAM = 1;
  }
  return SecondPageNow();
}

TEST_F(KeyReadingOnMachineTest, ErrorScreensReportTheirNamesAndLeaveByBackOrHome) {
  fw::QRinfo = 0x99;
  NextError = 2;
  Start(ShowErrorsForever);
  EXPECT_EQ(machine_.ReportText(), "SyntaxERROR");
  EXPECT_EQ(machine_.ReportMarker()[0], 0x22);
  EXPECT_EQ(Type({"1", "SETTINGS", "↑"}), Codes{}) << "keys that do not leave";
  EXPECT_EQ(machine_.ReportText(), "SyntaxERROR") << "reported again after each key";

  NextError = 1;
  EXPECT_EQ(Type({"HOME"}), (Codes{0xFC24, 0xFC24})) << "the next key read is HOME without a wait";
  EXPECT_EQ(fw::NowKeyCode, 0xFC24);
  EXPECT_EQ(fw::ErrorToHOME, 0);
  EXPECT_EQ(machine_.ReportText(), "ACBREAK");
  EXPECT_EQ(Type({"SHIFT", "x"}), Codes{});
  EXPECT_EQ(fw::QRinfo, 0x99) << "on the break the QR key only redraws";

  NextError = 48;
  EXPECT_EQ(Type({"BACK"}), Codes{0xFC1F});
  EXPECT_EQ(Type({"5"}), Codes{0x35});
  EXPECT_EQ(machine_.ReportText(), "NestingERROR");
  EXPECT_EQ(Type({"SHIFT", "x"}), Codes{});
  EXPECT_EQ(fw::QRinfo, 48) << "the QR screen was asked about this error";

  NextError = 5;
  EXPECT_EQ(Type({"OK", "5"}), (Codes{0xFC1F, 0x35}));
  EXPECT_EQ(machine_.ReportText(), "Cant Simplify");
  const std::initializer_list<std::string_view> leaving[] = {{"AC"}, {"="}, {"OK"}, {"BACK"}, {"SHIFT", "="}};
  for (const auto& keys : leaving) {
    EXPECT_EQ(Type({"SHIFT", "5"}), Codes{}) << "the shifted 5 does not leave";
    EXPECT_EQ(Type(keys), Codes{0xFC1F}) << *keys.begin();
    EXPECT_EQ(Type({"5"}), Codes{0x35}) << "then a plain key is read";
  }
}

TEST_F(KeyReadingOnMachineTest, EachErrorShowsItsTitleAndStatusesWithoutOneShowTheSystemError) {
  struct Case {
    uint8_t error;
    int title;
  };
  const Case cases[] = {
      {1, 125}, {2, 126},  {3, 127},  {4, 128},    {5, 263},    {6, 209},  {7, 129},  {8, 130},
      {9, 131}, {10, 132}, {11, 133}, {12, 134},   {13, 135},   {14, 208}, {15, 389}, {48, 271},
      {0, 135}, {16, 135}, {31, 135}, {0x22, 135}, {0x26, 135}, {47, 135}, {49, 135}, {255, 135},
  };
  NextError = cases[0].error;
  Start(ShowErrorsForever);
  std::vector<Page> shown;
  std::vector<std::string> reported;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    shown.push_back(SecondPageNow());
    reported.push_back(machine_.ReportText());
    if (i + 1 < std::size(cases)) {
      NextError = cases[i + 1].error;
      EXPECT_EQ(Type({"BACK", "1"}), (Codes{0xFC1F, 0x31}));
    }
  }
  machine_.Stop();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(shown[i], ExpectedErrorScreen(c.title, c.error != 1)) << "error " << int(c.error);
    if (c.title == 135) {
      EXPECT_EQ(reported[i], "SystemERROR") << "error " << int(c.error);
    }
  }
}

TEST_F(KeyReadingOnMachineTest, TheGraphScreenKnowsTheErrorScreenIsUp) {
  fw::MODE_Main = fw::ModeGraph;
  fw::graph_view_id = 1;
  NextError = 3;
  Start(ShowErrorsForever);
  EXPECT_EQ(fw::graph_view_id, 5);
  EXPECT_EQ(Type({"BACK"}), Codes{0xFC1F});
  EXPECT_EQ(fw::graph_view_id, 1);
}

}  // namespace
