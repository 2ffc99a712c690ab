// Going back to the input screen after a key on a result, the input-form switch, and the
// stored functions loaded for editing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/mode_loop.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using Tokens = std::vector<uint8_t>;

// Zeroes the whole area before copying, so the tokens are followed by zero bytes and LineOf or the
// firmware find the line's end right after the last token.
void SetArea(const emu::RamArea& area, const Tokens& tokens) {
  std::memset(area.Data(), 0, area.Size());
  std::copy(tokens.begin(), tokens.end(), area.Data());
}

// Reads up to the first zero byte, but never past the area's size, so an area with no zero byte
// comes back whole.
Tokens LineOf(const emu::RamArea& area) {
  const uint8_t* bytes = area.Data();
  return Tokens(bytes, bytes + strnlen(reinterpret_cast<const char*>(bytes), area.Size()));
}

// Each test starts from the MachineTest setup; cases that loop call ResetMachine themselves so one
// case's state cannot reach the next.
class InputReentryTest : public MachineTest {};

TEST_F(InputReentryTest, AKeyOnAResultReentersTheInputByMode) {
  // mode is a raw MODE_Main code and sub_mode goes to MODE_sub; reentered says whether the key's
  // handling zeroes StateConve.
  struct Case {
    uint8_t mode, state_disp, state_input, sub_mode;
    bool reentered;
  };
  // StateInput 2 is a kind no line shows: neither typing nor a result.
  const Case cases[] = {
      {0xC1, fw::DispCalculation, fw::InputResultShown, 0, true},
      {0xC1, fw::DispCalculation, fw::InputTyping, 0, false},  // already typing
      // statements remain
      {0xC1, fw::DispCalculation, fw::InputStatementsBit | fw::InputResultShown, 0, false},
      {0x45, fw::DispCalculation, fw::InputResultShown, 1, false},
      {0x45, fw::DispValueView, fw::InputResultShown, 1, true},
      {0x0C, fw::DispCalculation, fw::InputResultShown, 1, false},
      {0x07, fw::DispCalculation, fw::InputResultShown, 0, true},
      {0x07, fw::DispVector, fw::InputResultShown, 2, false},  // a vector answer shown
      {0x07, fw::DispVector, fw::InputStatementsBit | fw::InputResultShown, 2, false},
      {0x07, fw::DispVector, 2, 2, true},
  };
  // The same StateInput can go either way by mode: with a result shown, 0xC1 on the calculation
  // screen re-enters, but 0x45 and 0x0C only do so from the value view; 0x07 on the vector screen
  // stays with a result shown yet re-enters on state 2.
  for (const Case& c : cases) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    fw::StateDisp = c.state_disp;
    fw::StateInput = c.state_input;
    fw::MODE_sub = c.sub_mode;
    // StateConve 7 and ExpYsize 12 are nonzero on purpose: re-entry is detected by StateConve
    // becoming 0.
    fw::StateConve = 7;
    fw::ExpYsize = 12;
    fw::ReenterInputAfterKey();
    EXPECT_EQ(fw::StateConve == 0, c.reentered)
        << std::hex << int{c.mode} << " " << int{c.state_disp} << " " << int{c.state_input};
    // The entry clears the page's expression height, so a re-entered line starts on the
    // top row rather than below an expression no longer shown; a screen of StateDisp bit 4
    // and a value entry (state 9 typing) keep their own rows.
    EXPECT_EQ(fw::bDispLocateY == 1, c.reentered && (c.state_disp & fw::DispInputPendingBit) == 0 &&
                                         c.state_disp != fw::DispValueView)
        << std::hex << int{c.mode} << " " << int{c.state_disp} << " " << int{c.state_input};
  }
}

// A different sub-mode (4) from the table's vector rows: the call still resets the display to
// calculation, typing and sub-display 0.
TEST_F(InputReentryTest, AVectorAnswerGoesBackToTyping) {
  fw::MODE_Main = fw::ModeVector;
  fw::StateDisp = fw::DispVector;
  fw::StateInput = fw::InputResultShown;
  fw::MODE_sub = 4;
  fw::ReenterInputAfterKey();
  EXPECT_EQ(fw::StateDisp, fw::DispCalculation);
  EXPECT_EQ(fw::StateInput, fw::InputTyping);
  EXPECT_EQ(fw::StateDispSub, 0);
}

// Setting 1 while IsSetup2D is already 1 changes nothing; only an actual change to 0 clears the
// flag and both stored functions, which is checked through their first bytes.
TEST_F(InputReentryTest, ChangingTheInputFormEmptiesTheStoredFunctions) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateDisp = fw::DispCalculation;
  fw::IsSetup2D = 1;
  SetArea(emu::TBL_FX_KEEP, {0x31});
  SetArea(emu::TBL_GX_KEEP, {0x32});
  fw::ApplyInputFormSetting(1);
  EXPECT_EQ(emu::TBL_FX_KEEP[0], 0x31) << "no change";
  fw::ApplyInputFormSetting(0);
  EXPECT_EQ(fw::IsSetup2D, 0);
  EXPECT_EQ(emu::TBL_FX_KEEP[0], 0);
  EXPECT_EQ(emu::TBL_GX_KEEP[0], 0);
}

TEST_F(InputReentryTest, TheInputFormSwitchRebuildsTheScreenUnlessAResultIsKept) {
  struct Case {
    uint8_t mode, state_disp, state_input;
    bool rebuilt;  // KEKKADATA and the last line cleared
  };
  // mode 0xC1 rebuilds with a result shown while 0x45 keeps it, and 0x45 still rebuilds when only
  // typing.
  const Case cases[] = {
      {0xC1, fw::DispCalculation, fw::InputResultShown, true},
      {0x45, fw::DispCalculation, fw::InputResultShown, false},
      {0x45, fw::DispCalculation, fw::InputTyping, true},
      {0x4F, fw::DispCalculation, fw::InputListResults, false},
      // a list screen showing a result only clears the replay
      {0x03, fw::DispList, fw::InputResultShown, false},
  };
  for (const Case& c : cases) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    fw::StateDisp = c.state_disp;
    fw::StateInput = c.state_input;
    // Both areas are made nonzero first, so a zero first byte afterwards proves the call cleared
    // them.
    std::memset(emu::KEKKADATA.Data(), 0x11, 28);
    emu::CALCBUFTOP[0] = 0x31;
    fw::ApplyInputFormSetting(1);
    EXPECT_EQ(emu::KEKKADATA[0] == 0, c.rebuilt) << std::hex << int{c.mode};
    EXPECT_EQ(emu::CALCBUFTOP[0] == 0, c.rebuilt || c.state_disp == fw::DispList) << std::hex << int{c.mode};
  }
}

// Argument 1 reads TBL_FX_KEEP and 2 reads TBL_GX_KEEP; with both empty each returns
// UndefinedError, yet the first call has already switched StateDisp to the list.
TEST_F(InputReentryTest, AFunctionIsLoadedIntoTheLineForEditing) {
  std::span<uint8_t> out;
  fw::MODE_Main = fw::ModeFunctionTable;
  EXPECT_EQ(fw::LoadFunctionForEdit(1, out), fw::UndefinedError);
  EXPECT_EQ(fw::StateDisp, fw::DispList);
  EXPECT_EQ(fw::LoadFunctionForEdit(2, out), fw::UndefinedError);

  SetArea(emu::TBL_FX_KEEP, {0x47, 0xA6, 0x31});
  SetArea(emu::TBL_GX_KEEP, {0x47, 0xA8, 0x32});
  // In the function table the stored line goes both to INPUTBUFTOP and to EXECODEBUFTOP, and out
  // is set to the start of EXECODEBUFTOP.
  EXPECT_EQ(fw::LoadFunctionForEdit(1, out), 0);
  EXPECT_EQ(LineOf(emu::INPUTBUFTOP), (Tokens{0x47, 0xA6, 0x31}));
  EXPECT_EQ(out.data(), emu::EXECODEBUFTOP.Data());
  EXPECT_EQ(LineOf(emu::EXECODEBUFTOP), (Tokens{0x47, 0xA6, 0x31}));
  EXPECT_EQ(fw::StateDisp, fw::DispList);
  EXPECT_EQ(fw::StateDispSub, 5);

  EXPECT_EQ(fw::LoadFunctionForEdit(2, out), 0);
  EXPECT_EQ(LineOf(emu::INPUTBUFTOP), (Tokens{0x47, 0xA8, 0x32}));
  EXPECT_EQ(LineOf(emu::EXECODEBUFTOP), (Tokens{0x47, 0xA8, 0x32}));

  // The graph keeps no copy of the line.
  fw::MODE_Main = fw::ModeGraph;
  // out still points at EXECODEBUFTOP from the previous call, so an empty span here shows the call
  // resets it; the zeroed EXECODEBUFTOP stays zero.
  std::memset(emu::EXECODEBUFTOP.Data(), 0, 200);
  EXPECT_EQ(fw::LoadFunctionForEdit(2, out), 0);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(LineOf(emu::INPUTBUFTOP), (Tokens{0x47, 0xA8, 0x32}));
  EXPECT_EQ(emu::EXECODEBUFTOP[0], 0);
}

}  // namespace
