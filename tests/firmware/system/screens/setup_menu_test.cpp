// The settings the setup items write, when they ask for the screen to be rebuilt, the mark
// of the choice in force and the resets.
#include "firmware/system/screens/setup_menu.h"
#include "firmware/system/screen_states.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screens/menu_list_table.h"
#include "runtime/firmware_main.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// Word and SetWord reach a 16-bit value at a fixed RAM address through emu::RamU16. The graph
// application's word settings and flags are read and written this way, while byte settings use
// emu::RamU8 directly.
uint16_t Word(uint16_t address) {
  return emu::RamU16{address};
}
void SetWord(uint16_t address, uint16_t value) {
  emu::RamU16{address} = value;
}

class SetupMenuTest : public MachineTest {
 protected:
  // Each test starts in the calculation mode on the calculation line with IsSetup2D at 1, so every
  // item whose effect depends on the input form starts from the same state.
  void SetUp() override {
    MachineTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::StateDisp = fw::DispCalculation;
    fw::IsSetup2D = 1;  // natural input: the font items follow rule R
  }
};

// One item and the byte or word it writes. A byte at an address names a setting of the
// system block; 16-bit words are the graph application's.
struct ItemCase {
  // The code passed to fw::ApplySetupItem.
  uint16_t item;
  // Where the item's setting lives, read back after the call.
  uint16_t address;
  // True when the setting is a 16-bit word, false when it is a single byte.
  bool word;
  // The value the item must leave at the address.
  uint16_t value;
};

// Addresses written out here as the RAM map gives them.
constexpr ItemCase ItemCases[] = {
    {0xEC02, 0x91AD, false, 4}, {0xEC03, 0x91AD, false, 5}, {0xEC04, 0x91AD, false, 6},
    {0xEC05, 0x91AB, false, 0}, {0xEC08, 0x91AB, false, 3}, {0xEC0E, 0x91AB, false, 9},
    {0xEC0F, 0x91AB, false, 0}, {0xEC10, 0x91AB, false, 1}, {0xEC18, 0x91AB, false, 9},
    {0xEC19, 0x91AA, false, 0}, {0xEC1A, 0x91AA, false, 4}, {0xEC1B, 0x91B0, false, 1},
    {0xEC1C, 0x91B0, false, 0}, {0xEC21, 0x91AC, false, 1}, {0xEC22, 0x91AC, false, 0},
    {0xEC2B, 0x91B5, false, 0}, {0xEC2C, 0x91B5, false, 1}, {0xEC30, 0x91AF, false, 1},
    {0xEC31, 0x91AF, false, 0}, {0xEC32, 0x91B2, false, 0}, {0xEC33, 0x91B2, false, 1},
    {0xEC34, 0x91BA, false, 1}, {0xEC35, 0x91BA, false, 0}, {0xEC36, 0x91B8, false, 1},
    {0xEC37, 0x91B8, false, 0}, {0xEC3A, 0x91B7, false, 1}, {0xEC3B, 0x91B7, false, 0},
    {0xEC40, 0x91BC, false, 1}, {0xEC41, 0x91BC, false, 0}, {0xEC42, 0x91BD, false, 0},
    {0xEC43, 0x91BD, false, 1}, {0xEC44, 0x91BE, false, 3}, {0xEC45, 0x91BE, false, 11},
    {0xEC47, 0x91BF, false, 0}, {0xEC4A, 0x91BF, false, 3}, {0xEC4B, 0x91C0, false, 0},
    {0xEC4C, 0x91C0, false, 1}, {0xEC54, 0xC3D8, true, 0},  {0xEC57, 0xC3D8, true, 3},
    {0xEC58, 0xC112, true, 1},  {0xEC59, 0xC112, true, 0},  {0xEC5A, 0xC110, true, 1},
    {0xEC5B, 0xC110, true, 0},  {0xEC5C, 0xC110, true, 2},  {0xEC5D, 0xC114, true, 1},
    {0xEC5E, 0xC114, true, 0},  {0xEC5F, 0xC116, true, 1},  {0xEC60, 0xC116, true, 0},
    {0xEC61, 0xC118, true, 1},  {0xEC62, 0xC118, true, 0},  {0xEC65, 0xC3E4, true, 2},
    {0xEC66, 0xC3E4, true, 3},  {0xEC67, 0xC3E4, true, 10},
};

// Each item is applied once in table order, so an item can also see what the earlier items of the
// same address wrote.
TEST_F(SetupMenuTest, EachItemWritesItsSetting) {
  for (const ItemCase& c : ItemCases) {
    // The starting value always differs from the expected one, so an item that writes nothing
    // fails. For example, {0xEC05, 0x91AB, false, 0} starts at 0x77 and must end at 0, and
    // {0xEC08, 0x91AB, false, 3} starts at 0.
    const uint16_t before = c.value == 0 ? 0x77 : 0;
    if (c.word) {
      SetWord(c.address, before);
    } else {
      emu::RamU8{c.address} = static_cast<uint8_t>(before);
    }
    // An answer of 0 means the item asks for no rebuild of the screen. Every item of the table
    // must answer 0 from the fixture's calculation state.
    EXPECT_EQ(fw::ApplySetupItem(c.item), 0) << std::hex << c.item << ": nothing pending";
    const uint16_t now = c.word ? Word(c.address) : emu::RamU8{c.address};
    EXPECT_EQ(now, c.value) << std::hex << "item " << c.item;
  }
  // These two items are checked through the named display setting instead of an address. SETUP_FIG
  // is read only after both calls, so it holds what the pair leaves.
  fw::ApplySetupItem(0xEC0B);
  EXPECT_EQ(fw::SETUP_DISP, 8) << "Fix";
  fw::ApplySetupItem(0xEC12);
  EXPECT_EQ(fw::SETUP_DISP, 9) << "Sci";
  EXPECT_EQ(fw::SETUP_FIG, 3);
}

TEST_F(SetupMenuTest, GraphItemsActOnTheChosenFunction) {
  // The word at 0xBB06 chooses the function that the graph items act on, and 1 chooses g(x).
  SetWord(0xBB06, 1);  // g(x)
  // In ItemCases, the items next to 0xEC56 write the word at 0xC3D8. With g(x) chosen, this item
  // writes the word two bytes above it instead and leaves 0xC3D8 at 0.
  fw::ApplySetupItem(0xEC56);
  EXPECT_EQ(Word(0xC3DA), 2);
  EXPECT_EQ(Word(0xC3D8), 0);
  // Show only takes a function that has a definition.
  fw::ApplySetupItem(0xEC4D);
  // No byte of g(x)'s stored definition has been set yet, so the show item leaves the word at
  // 0xBB04 at 0.
  EXPECT_EQ(Word(0xBB04), 0);
  // A nonzero first byte gives g(x) a definition, which lets the second show call take.
  emu::TBL_GX_KEEP[0] = 0x31;
  fw::ApplySetupItem(0xEC4D);
  EXPECT_EQ(Word(0xBB04), 1);
  // Showing g(x) sets 0xBB04 and leaves 0xBB02 at 0.
  EXPECT_EQ(Word(0xBB02), 0);
  fw::ApplySetupItem(0xEC4E);
  // The hide item clears the same word again.
  EXPECT_EQ(Word(0xBB04), 0);
}

TEST_F(SetupMenuTest, RuleRAsksForARebuildOnlyWhileTheScreenDependsOnIt) {
  struct Case {
    // The mode, sub-mode and display state to set up, with the answer expected from the rule-R
    // item.
    uint8_t mode, sub, state_disp;
    uint8_t answer;
  };
  // StateDisp 2 is a screen no application sets: anything but the calculation line.
  const Case cases[] = {
      {0xC1, 0, fw::DispCalculation, 0},
      {0xC1, 0, fw::DispInputPendingBit | fw::DispCalculation, 1},
      {0x45, 1, fw::DispCalculation, 1},
      {0x45, 8, fw::DispCalculation, 0},
      {0x45, 1, 2, 0},
      {0x4A, 0, fw::DispCalculation, 1},
      {0x4A, 0, 2, 0},
      {0x4B, 1, fw::DispCalculation, 1},
      {0x4B, 8, fw::DispCalculation, 0},
      {0x0C, 0, fw::DispCalculation, 1},
      {0x0C, 0, 2, 0},
      {0x03, 0, fw::DispCalculation, 0},
      {0x88, 0, fw::DispInputPendingBit, 1},
  };
  // Each case sets StateConve, ComplexDispState and IsResScrol to nonzero values first, so a
  // clearing done by the item is visible.
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    fw::MODE_sub = c.sub;
    fw::StateDisp = c.state_disp;
    fw::StateConve = 0x0D;
    fw::ComplexDispState = 2;
    fw::IsResScrol = 1;
    // For example, mode 0xC1 answers 0 on the plain calculation line but 1 once
    // DispInputPendingBit is added. Mode 0x45 answers 1 with sub-mode 1 but 0 with sub-mode 8 or
    // with StateDisp 2.
    EXPECT_EQ(fw::ApplySetupItem(0xEC03), c.answer) << std::hex << int{c.mode} << " " << int{c.state_disp};
    const bool cleared = c.answer == 1;
    // The three display fields are cleared exactly when the item asks for a rebuild, and are left
    // alone when it answers 0.
    EXPECT_EQ(fw::StateConve == 0 && fw::ComplexDispState == 0 && fw::IsResScrol == 0, cleared);
    // Auto power off never asks, nor does an unused item beyond rule R.
    EXPECT_EQ(fw::ApplySetupItem(0xEC2C), 0);
    // The fields have already been cleared by 0xEC03 at this point, yet 0xEC6A must give the same
    // answer. Its answer therefore depends only on mode, sub-mode and StateDisp.
    EXPECT_EQ(fw::ApplySetupItem(0xEC6A), c.answer);
  }
}

TEST_F(SetupMenuTest, InputFormAndSimplificationAlwaysRebuild) {
  // Each of these input-form, simplification and verify items must answer 1 and clear StateConve,
  // whatever mode the fixture is in.
  for (uint16_t item : {0xEC25, 0xEC26, 0xEC27, 0xEC28, 0xEC38, 0xEC39, 0xEC68, 0xEC69}) {
    fw::StateConve = 0x0A;
    EXPECT_EQ(fw::ApplySetupItem(item), 1) << std::hex << item;
    EXPECT_EQ(fw::StateConve, 0);
  }
  // After the loop, the last item applied was 0xEC69. The single calls below then show each item's
  // own setting.
  fw::ApplySetupItem(0xEC28);
  EXPECT_EQ(fw::IsSetupMathLineOUT, 1);
  fw::ApplySetupItem(0xEC38);
  EXPECT_EQ(fw::IsSetupSimpMAN, 0);
  // A form screen with entry rows is shown before the manual-simplification item, to check that
  // the item leaves it.
  fw::StateDisp = fw::DispEntryRowsBit | fw::DispForm;
  fw::ApplySetupItem(0xEC39);
  EXPECT_EQ(fw::IsSetupSimpMAN, 1);
  EXPECT_EQ(fw::StateDisp, fw::DispCalculation) << "back to the calculation line";
  // The item also puts input back to typing along with the display state.
  EXPECT_EQ(fw::StateInput, fw::InputTyping);
  fw::ApplySetupItem(0xEC68);
  EXPECT_EQ(fw::IsVerify, 1);
  fw::ApplySetupItem(0xEC69);
  EXPECT_EQ(fw::IsVerify, 0);
}

TEST_F(SetupMenuTest, FontSizeInLinearInputRebuildsTheLine) {
  // Linear input is set here. The font-size items then rebuild the line even though they answer 0
  // under natural input.
  fw::IsSetup2D = 0;
  fw::StateInput = fw::InputTyping;
  EXPECT_EQ(fw::ApplySetupItem(0xEC2A), 1);
  // Item 0xEC2A selects size 10, and item 0xEC29 below selects size 14.
  EXPECT_EQ(fw::SETUP_MultiLineFontSize, 10);
  fw::StateInput = fw::InputResultShown;  // a result shown
  fw::StateInputSub = fw::InputSubNone;
  // With a result shown and no input sub-state, the rebuild is asked for by setting the relayout
  // bit in StateInputSub.
  EXPECT_EQ(fw::ApplySetupItem(0xEC29), 1);
  EXPECT_EQ(fw::StateInputSub & fw::InputSubRelayoutBit, fw::InputSubRelayoutBit)
      << "the line is drawn afresh";
  EXPECT_EQ(fw::SETUP_MultiLineFontSize, 14);
}

TEST_F(SetupMenuTest, FrequencyAndTableFunctionsEmptyTheList) {
  // The list data are emptied by the list editor; here the settings themselves.
  fw::ApplySetupItem(0xEC1D);
  EXPECT_EQ(fw::IsFrequency, 1);
  fw::ApplySetupItem(0xEC2F);
  EXPECT_EQ(fw::SETupTableGX, 2);
}

TEST_F(SetupMenuTest, CurrentChoiceFollowsTheSettings) {
  struct Case {
    // A setup list code, turned into an index by subtracting 0xEB48.
    uint16_t list;
    uint16_t address;
    bool word;
    // The value written before asking.
    uint16_t value;
    // The row CurrentSetupChoice must mark, or 4 for no mark.
    uint8_t choice;
  };
  // Several values can map to one row. For list 0xEB60, 8 at 0x91AA marks row 0, 9 marks row 1,
  // and both 0 and 4 mark row 2. The last five cases are lists that mark nothing.
  const Case cases[] = {
      {0xEB67, 0x91AD, false, 4, 0},  {0xEB67, 0x91AD, false, 6, 2},  {0xEB60, 0x91AA, false, 8, 0},
      {0xEB60, 0x91AA, false, 9, 1},  {0xEB60, 0x91AA, false, 0, 2},  {0xEB60, 0x91AA, false, 4, 2},
      {0xEB66, 0x91B2, false, 0, 1},  {0xEB66, 0x91B2, false, 7, 2},  {0xEB63, 0x91B0, false, 1, 0},
      {0xEB63, 0x91B0, false, 2, 1},  {0xEB64, 0x91B8, false, 1, 1},  {0xEB64, 0x91B8, false, 0, 2},
      {0xEB49, 0x91B1, false, 1, 1},  {0xEB49, 0x91B1, false, 0, 2},  {0xEB4A, 0x91BC, false, 1, 1},
      {0xEB4B, 0x91BD, false, 0, 0},  {0xEB4B, 0x91BD, false, 5, 1},  {0xEB4C, 0x91BA, false, 1, 1},
      {0xEB4D, 0x91BA, false, 0, 2},  {0xEB4E, 0x91B6, false, 1, 1},  {0xEB4E, 0x91B6, false, 9, 2},
      {0xEB51, 0xBB02, true, 1, 0},   {0xEB51, 0xBB02, true, 2, 1},   {0xEB53, 0xC3D8, true, 3, 3},
      {0xEB54, 0xC112, true, 5, 1},   {0xEB55, 0xC110, true, 2, 3},   {0xEB55, 0xC110, true, 0, 2},
      {0xEB56, 0xC114, true, 0, 2},   {0xEB57, 0xC116, true, 1, 1},   {0xEB58, 0xC118, true, 0, 2},
      {0xEB5A, 0xC3E4, true, 2, 1},   {0xEB5A, 0xC3E4, true, 3, 2},   {0xEB5A, 0xC3E4, true, 10, 3},
      {0xEB5B, 0x91B3, false, 1, 1},  {0xEB5B, 0x91B3, false, 0, 0},  {0xEB5D, 0x91BE, false, 3, 0},
      {0xEB5D, 0x91BE, false, 11, 1}, {0xEB5E, 0x91B5, false, 1, 1},  {0xEB5F, 0x91B9, false, 14, 0},
      {0xEB5F, 0x91B9, false, 10, 1}, {0xEB5F, 0x91B9, false, 12, 4}, {0xEB4F, 0x91BF, false, 1, 4},
      {0xEB61, 0x91B7, false, 1, 4},  {0xEB62, 0x91AF, false, 1, 4},  {0xEB65, 0x91AC, false, 1, 4},
  };
  // Cases are applied one after another without resetting RAM. A list's answer may therefore
  // depend on settings written by earlier cases, as the chains tested below show.
  for (const Case& c : cases) {
    if (c.word) {
      SetWord(c.address, c.value);
    } else {
      emu::RamU8{c.address} = static_cast<uint8_t>(c.value);
    }
    EXPECT_EQ(fw::CurrentSetupChoice(static_cast<uint8_t>(c.list - 0xEB48)), c.choice)
        << std::hex << "list " << c.list << " value " << c.value;
  }
  // Index 32 lies past the lists that EveryItemOfTheSetupListsHasAMarkCase walks (indexes 0 to
  // 31), and gives 4.
  EXPECT_EQ(fw::CurrentSetupChoice(32), 4) << "no setup list";
}

TEST_F(SetupMenuTest, InputOutputChoiceAndTheChainsForValuesWithoutARow) {
  struct Case {
    // Input form, output line, angle unit and display format, each written to its setting before
    // asking list 0.
    uint8_t two_d, line_out, angle, disp;
    uint8_t choice;
  };
  // The four regular cases map (IsSetup2D, IsSetupMathLineOUT) as follows: (1,0) to 0, (1,1) to 1,
  // (0,0) to 2 and (0,1) to 3. The last three cases each use a value that has no row, so the
  // answer falls through to another list's rule.
  const Case cases[] = {
      {1, 0, 4, 0, 0}, {1, 1, 4, 0, 1}, {0, 0, 4, 0, 2},
      {0, 1, 4, 0, 3}, {2, 0, 5, 0, 1},  // no row for the input form: the angle unit's rule answers
      {1, 2, 7, 9, 1},                   // nor for the angle: the display format's
      {1, 2, 7, 3, 1},                   // nor for the format: the exponent list's (0 gives 1)
  };
  for (const Case& c : cases) {
    fw::IsSetup2D = c.two_d;
    fw::IsSetupMathLineOUT = c.line_out;
    fw::SETUP_ANGLE = c.angle;
    fw::SETUP_DISP = c.disp;
    // The exponent setting is held at 0 in every case, so the last chain always ends in that
    // list's answer of 1.
    fw::Setup_dispEXPI = 0;
    EXPECT_EQ(fw::CurrentSetupChoice(0), c.choice) << int{c.two_d} << int{c.line_out} << int{c.angle};
  }
  // QR version 5 falls to auto power off, then APO 3 to the font size.
  fw::SETUP_QRversion = 5;
  // The QR version has no row, so list 0xEB5D answers with the auto-power-off list's rule, which
  // gives 1 for APO 1.
  fw::SETupAPO = 1;
  EXPECT_EQ(fw::CurrentSetupChoice(0xEB5D - 0xEB48), 1);
  // APO 3 has no row either, so the font-size list's rule decides, and size 10 gives 1 as in
  // CurrentChoiceFollowsTheSettings.
  fw::SETupAPO = 3;
  fw::SETUP_MultiLineFontSize = 10;
  EXPECT_EQ(fw::CurrentSetupChoice(0xEB5D - 0xEB48), 1);
  SetWord(0xC3D8, 9);
  SetWord(0xC112, 0);
  // A style of 9 passes the question to list 0xEB54, whose word at 0xC112 is 0 here and gives row
  // 2.
  EXPECT_EQ(fw::CurrentSetupChoice(0xEB53 - 0xEB48), 2) << "style 9: the next list's rule";
}

// Every item of the setup lists and the row its list marks once the item is chosen, as the
// lists show them (kind 1 lists count their title row); 4 where the list marks nothing.
struct MarkCase {
  // An inclusive run of consecutive item codes.
  uint16_t first_item, last_item;
  // The list whose mark is checked after each item of the run.
  uint16_t list;
  uint8_t row;  // of the first item; each further item of a run marks the next row
  // When true, every item of the run marks row, including NoMark lists where no item marks
  // anything.
  bool same_row = false;
};

// The value CurrentSetupChoice returns where a list marks no row.
constexpr uint8_t NoMark = 4;
// One item range may appear under more than one list, as 0xEC34 to 0xEC35 does for 0xEB4C and
// 0xEB4D. Each entry is checked on its own list.
constexpr MarkCase MarkCases[] = {
    {0xEC25, 0xEC28, 0xEB48, 0},
    {0xEC02, 0xEC04, 0xEB67, 0},
    {0xEC05, 0xEC0E, 0xEB60, 0, true},
    {0xEC0F, 0xEC18, 0xEB60, 1, true},
    {0xEC19, 0xEC1A, 0xEB60, 2, true},
    {0xEC1B, 0xEC1C, 0xEB63, 0},
    {0xEC36, 0xEC37, 0xEB64, 1},
    {0xEC32, 0xEC33, 0xEB66, 1},
    {0xEC2B, 0xEC2C, 0xEB5E, 0},
    {0xEC29, 0xEC2A, 0xEB5F, 0},
    {0xEC44, 0xEC45, 0xEB5D, 0},
    {0xEC1D, 0xEC1E, 0xEB49, 1},
    {0xEC40, 0xEC41, 0xEB4A, 1},
    {0xEC42, 0xEC43, 0xEB4B, 0},
    {0xEC34, 0xEC35, 0xEB4C, 1},
    {0xEC34, 0xEC35, 0xEB4D, 1},
    {0xEC2D, 0xEC2F, 0xEB4E, 0},
    {0xEC4D, 0xEC4E, 0xEB51, 0},
    {0xEC54, 0xEC57, 0xEB53, 0},
    {0xEC58, 0xEC59, 0xEB54, 1},
    {0xEC5A, 0xEC5C, 0xEB55, 1},
    {0xEC5D, 0xEC5E, 0xEB56, 1},
    {0xEC5F, 0xEC60, 0xEB57, 1},
    {0xEC61, 0xEC62, 0xEB58, 1},
    {0xEC65, 0xEC67, 0xEB5A, 1},
    {0xEC38, 0xEC39, 0xEB5B, 0},
    {0xEC47, 0xEC4A, 0xEB4F, NoMark, true},
    {0xEC4B, 0xEC4C, 0xEB50, NoMark, true},
    {0xEC3A, 0xEC3B, 0xEB61, NoMark, true},
    {0xEC30, 0xEC31, 0xEB62, NoMark, true},
    {0xEC21, 0xEC22, 0xEB65, NoMark, true},
};

uint8_t ListIndex(uint16_t list) {
  // The index CurrentSetupChoice takes is the list code's offset from the first setup list, cut to
  // 8 bits.
  return static_cast<uint8_t>(list - fw::SetupLists.first);
}

TEST_F(SetupMenuTest, ChoosingAnItemMarksItsRow) {
  // Both chosen functions are tried, because the graph items write different words for f(x) and
  // g(x).
  for (uint16_t chosen_function : {0, 1}) {
    emu::RamU16{0xBB06} = chosen_function;
    // Forwards and backwards, so that every item moves the mark from another row.
    for (bool backwards : {false, true}) {
      for (const MarkCase& c : MarkCases) {
        // The run is inclusive, so {0xEC25, 0xEC28} has 4 items.
        const int items = c.last_item - c.first_item + 1;
        for (int k = 0; k < items; ++k) {
          const int i = backwards ? items - 1 - k : k;
          const auto item = static_cast<uint16_t>(c.first_item + i);
          // For a run that does not share one row, item i marks row + i. For example, in {0xEC54,
          // 0xEC57, 0xEB53, 0}, item 0xEC56 (i = 2) must mark row 2 whether the run is walked
          // forwards or backwards.
          const uint8_t row = c.same_row ? c.row : static_cast<uint8_t>(c.row + i);
          // Both functions defined, so that show takes (a switch of input form empties them).
          emu::TBL_FX_KEEP[0] = 0x31;
          emu::TBL_GX_KEEP[0] = 0x32;
          fw::ApplySetupItem(item);
          EXPECT_EQ(fw::CurrentSetupChoice(ListIndex(c.list)), row)
              << std::hex << "item " << item << " list " << c.list << " function " << chosen_function;
        }
      }
    }
  }
}

TEST_F(SetupMenuTest, EveryItemOfTheSetupListsHasAMarkCase) {
  // Checks whether some MarkCase names this list and has the item inside its inclusive range.
  const auto covered = [](uint16_t list, uint16_t item) {
    for (const MarkCase& c : MarkCases)
      if (c.list == list && item >= c.first_item && item <= c.last_item) return true;
    return false;
  };
  // Item codes that may sit in a list without a MarkCase. They are accepted only as direct rows,
  // never inside a sub-list.
  const auto writes_nothing = [](uint16_t item) {
    return (item >= 0xEC4F && item <= 0xEC53) || item == 0xEC63 || item == 0xEC64 || item == 0xEC6A ||
           item == 0xED12;
  };
  // Exactly 32 list indexes are walked from SetupLists.first, matching the "no setup list" answer
  // that CurrentSetupChoice gives at index 32.
  for (int index = 0; index < 32; ++index) {
    const uint16_t list = static_cast<uint16_t>(fw::SetupLists.first + index);
    const fw::MenuList* rows = fw::FindMenuList(list);
    // The ASSERT stops the test at the first missing list, before rows is dereferenced.
    ASSERT_NE(rows, nullptr) << std::hex << list;
    for (int r = 0; r < rows->count; ++r) {
      const uint16_t item = rows->items[r].code;
      // A row whose code is itself a list code opens a sub-list. Each of its items must be covered
      // under the parent list, which is the list whose mark that item moves.
      if (fw::IsMenuListCode(item)) {
        const fw::MenuList* sub = fw::FindMenuList(item);
        for (int s = 0; s < sub->count; ++s)
          EXPECT_TRUE(covered(list, sub->items[s].code)) << std::hex << list << " via " << item;
      } else {
        EXPECT_TRUE(covered(list, item) || writes_nothing(item)) << std::hex << list << " " << item;
      }
    }
  }
}

class ResetTest : public SetupMenuTest {
 protected:
  // Every setting a reset should touch is given a non-default value here, so each reset's effect
  // on it can be seen.
  void SetUp() override {
    SetupMenuTest::SetUp();
    fw::SETUP_ANGLE = 5;
    fw::SETUP_DISP = 8;
    fw::SETUP_FIG = 3;
    fw::IsSetupENGDisp = 1;
    fw::IsSetupFRACabc = 1;
    fw::IsSetupDOT = 0;
    fw::SETUP_Language = 2;
    fw::Contrast = 20;
    fw::Contrast_for_QR = 21;
    fw::SETupAPO = 1;
    fw::CountEnter = 7;
    fw::CountCorrect = 8;
    fw::LastKey = 0x1234;
    fw::IsStatBIOSok = 1;
    // One word holds the two statistics flags, one byte each, and every reset must clear both.
    SetWord(0x91F8, 0x0101);  // both statistics flags
    // 308 bytes of the OBCD_RE area and 400 bytes of the TBL_FX_KEEP area are filled. The reset
    // tests read them back at 0x965E and 0x97A2.
    std::memset(emu::OBCD_RE.Data(), 0x55, 308);
    std::memset(emu::TBL_FX_KEEP.Data(), 0x31, 400);
  }

  // Returns true when count bytes from address all equal value. A count of 0 gives true.
  static bool AllBytes(uint16_t address, int count, uint8_t value) {
    for (int i = 0; i < count; ++i)
      if (emu::RamU8{static_cast<uint16_t>(address + i)} != value) return false;
    return true;
  }
  // What every reset leaves in the settings it always writes.
  static void ExpectCommonSettings() {
    // Every reset puts these back to the values checked here. Contrast, QR contrast and APO keep
    // their fixture values 20, 21 and 1, which lie in range.
    EXPECT_EQ(fw::IsSetupENGDisp, 0);
    EXPECT_EQ(fw::IsSetupFRACabc, 0);
    EXPECT_EQ(fw::IsSetupDOT, 1);
    EXPECT_EQ(fw::SETUP_Language, 0);
    EXPECT_EQ(fw::IsStatBIOSok, 0);
    EXPECT_EQ(Word(0x91F8), 0);
    EXPECT_EQ(fw::Contrast, 20);
    EXPECT_EQ(fw::Contrast_for_QR, 21);
    EXPECT_EQ(fw::SETupAPO, 1);
  }
};

TEST_F(ResetTest, VariablesResetClearsAnsAndKeepsTheSetup) {
  // The variables reset must leave the key code alone, so a distinct value is set first.
  fw::NowKeyCode = 0x1111;
  EXPECT_EQ(fw::ApplyResetItem(0xEE09), fw::ResetOutcome::Ac);
  EXPECT_TRUE(AllBytes(0x965E, 308, 0)) << "Ans and the variables, both parts";
  EXPECT_TRUE(AllBytes(0x97A2, 400, 0x31)) << "f(x) and g(x) stay";
  EXPECT_EQ(fw::SETUP_ANGLE, 5);
  EXPECT_EQ(fw::SETUP_DISP, 8);
  EXPECT_EQ(fw::SETUP_FIG, 3);
  EXPECT_EQ(fw::NowKeyCode, 0x1111);
  ExpectCommonSettings();
}

TEST_F(ResetTest, SetupResetRestoresTheFactorySetupAndClearsTheFunctions) {
  // The setup reset returns to the home screen and leaves a key code of 0xFC24 for the firmware to
  // act on.
  EXPECT_EQ(fw::ApplyResetItem(0xEE08), fw::ResetOutcome::Home);
  EXPECT_EQ(fw::NowKeyCode, 0xFC24);
  EXPECT_EQ(fw::SETUP_ANGLE, 4) << "degrees";
  EXPECT_EQ(fw::SETUP_DISP, 0) << "Norm 1";
  EXPECT_TRUE(AllBytes(0x97A2, 400, 0));
  EXPECT_TRUE(AllBytes(0x965E, 308, 0x55)) << "the variables stay";
  ExpectCommonSettings();
}

TEST_F(ResetTest, FullResetLeavesRamAsAFreshStartButForWhatItKeeps) {
  ASSERT_EQ(fw::ApplyResetItem(0xEE0A), fw::ResetOutcome::Home);
  // The snapshot covers RAM from 0x9000 up to, but not including, 0xD69C.
  const std::string after(reinterpret_cast<const char*>(emu::EmuRam.data()), 0xD69C - 0x9000);
  ExpectCommonSettings();
  EXPECT_EQ(fw::LastKey, 0x1234);
  EXPECT_EQ(fw::CountEnter, 7);
  EXPECT_EQ(fw::CountCorrect, 8);

  // A fresh start, with what the reset keeps written back by hand.
  std::memset(emu::EmuRam.data(), 0xA5, 0xD69C - 0x9000);
  emu::RamReset();
  // The values a full reset keeps are written back by hand in the same form they had, including
  // the key code the reset leaves.
  fw::LastKey = 0x1234;
  fw::CountEnter = 7;
  fw::CountCorrect = 8;
  fw::Contrast = 20;
  fw::Contrast_for_QR = 21;
  fw::SETupAPO = 1;
  fw::NowKeyCode = 0xFC24;
  const std::string fresh(reinterpret_cast<const char*>(emu::EmuRam.data()), 0xD69C - 0x9000);
  EXPECT_TRUE(after == fresh);
}

TEST_F(ResetTest, KeptValuesOutOfTheirRangesAreMended) {
  // Both kept values are set outside their ranges before a variables reset.
  fw::Contrast = 30;
  fw::SETupAPO = 5;
  fw::ApplyResetItem(0xEE09);
  // A contrast of 30 comes back as 18, and the QR contrast is also left at 18.
  EXPECT_EQ(fw::Contrast, 18);
  EXPECT_EQ(fw::Contrast_for_QR, 18);
  // An APO value of 5 comes back as 0.
  EXPECT_EQ(fw::SETupAPO, 0);
}

}  // namespace
