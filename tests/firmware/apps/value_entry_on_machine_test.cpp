// The value-entry keys on the firmware thread: a value typed into the table's range rows,
// which StoreCellAndAdvance takes, and the ways an entry ends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "firmware/apps/graph/graph_work.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/apps/table_app.h"
#include "firmware/apps/value_entry.h"
#include "firmware/apps/value_entry_stores.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/key_handler_context.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/ram_areas.h"
#include "tests/firmware/system/road/road_machine.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineHarness;
using dorvelle::test::Num;
using dorvelle::test::SameNumber;

// What the entry left, read on the firmware thread as it returned.
struct Outcome {
  bool returned = false;
  uint16_t key = 0;
  uint8_t state_input = fw::InputCleared;
};
// Written on the firmware thread by EntryThenWait and read by the test thread once the typed keys
// are handled.
Outcome Result;
// The key already in hand when the entry starts, before any of the case's own keys.
uint16_t FirstKey = 0;

// Replaces the firmware main: it sets up a function-table form screen whose result is shown, with
// FirstKey as the key in hand, then runs one value entry. It never returns.
void EntryThenWait() {
  fw::MODE_Main = fw::ModeFunctionTable;
  fw::StateDisp = fw::DispForm;
  fw::StateDispSub = 1;
  fw::StateInput = fw::InputResultShown;
  fw::NowKeyCode = FirstKey;
  fw::RunValueEntry();
  // Taken right after the entry returns: NowKeyCode is the key that ended it, and StateInput is
  // the state it left.
  Result = {true, fw::NowKeyCode, fw::StateInput};
  // After the entry ends, the loop only posts key-wait requests and reads no key, so keys typed
  // later change nothing and the recorded outcome stays.
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

// Reads the first BcdBytes of a RAM area as a number.
fw::BcdNumber Stored(const emu::RamArea& area) {
  fw::BcdNumber number;
  std::memcpy(number.data(), area.Data(), fw::BcdBytes);
  return number;
}

// One value entry run: the first key, the keys typed after it, how the entry should end, and what
// it should leave in TableStart and the input line.
struct EntryCase {
  const char* what;
  uint16_t first;
  const char* keys;
  bool returned;
  uint16_t key;         // when returned
  std::optional<uint8_t> state_input;  // when returned
  const char* start;    // Start afterwards
  std::vector<uint8_t> line;
};

// For example, the first case starts with 0x31, then "+ 2 OK". The line holds 0x31 0xA6 0x32, the
// entry returns on 0xFC30, and TableStart becomes 3. In the "÷ 0 OK AC" case the entry never
// returns: TableStart stays 0 and the line keeps 0x31 0xA9 0x30.
TEST(ValueEntryOnMachine, KeysEndTheEntryAsTheirRowsSay) {
  const EntryCase cases[] = {
      {"a value is stored", 0x31, "+ 2 OK", true, 0xFC30, fw::InputResultShown, "3", {0x31, 0xA6, 0x32}},
      {"an execute key on an empty line waits",
       0xFC30,
       "5 OK",
       true,
       0xFC30,
       fw::InputResultShown,
       "5",
       {0x35}},
      {"HOME keeps the line", 0x37, "HOME", true, 0xFC24, std::nullopt, "0", {0x37}},
      {"BACK drops the line", 0x37, "BACK", true, 0xFC46, fw::InputResultShown, "0", {}},
      {"AC empties the line and goes on", 0x37, "AC 8 OK", true, 0xFC30, fw::InputResultShown, "8", {0x38}},
      {"an error closed by AC goes back to the line",
       0x31,
       "÷ 0 OK AC",
       false,
       0,
       std::nullopt,
       "0",
       {0x31, 0xA9, 0x30}},
      {"an error closed by HOME abandons", 0x31, "÷ 0 OK HOME", true, 0xFC26, fw::InputResultShown, "0", {}},
      {"a first key the mode filters out", 0xFC51, "", true, 0xFC51, fw::InputResultShown, "0", {}},
      {"the template key 0xFC5F", 0xFC5F, "HOME", true, 0xFC24, std::nullopt, "0", {0x50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MachineHarness machine;
    // Each case gets a fresh machine and a cleared outcome, so nothing recorded by an earlier case
    // can pass as this one's.
    Result = {};
    FirstKey = c.first;
    fw::SETUP_MultiLineFontSize = 14;
    // TableStart starts at 0, so an expected "0" means the entry stored nothing.
    std::memcpy(fw::TableStart.Data(), Num("0").data(), fw::BcdBytes);
    machine.UseFirmwareMain(EntryThenWait);
    machine.Start();
    ASSERT_TRUE(machine.WaitUntilIdle());
    dorvelle::test::TypeKeys(machine, c.keys);
    EXPECT_EQ(Result.returned, c.returned);
    if (c.returned) {
      EXPECT_EQ(Result.key, c.key);
      // Cases ending on HOME give no expected state, so the state is only checked where a case
      // names one.
      if (c.state_input) {
        EXPECT_EQ(Result.state_input, *c.state_input);
      }
    }
    EXPECT_TRUE(SameNumber(Stored(fw::TableStart), Num(c.start)));
    EXPECT_EQ(machine.InputLine(), c.line);
  }
}

class ValueEntryTest : public dorvelle::test::MachineTest {};

// KeyHandlerContextNow fixes the line, result, return code, template key and mode. It derives
// cell_entry_row and input_pending from the display, sub-screen and input states. Here pending is
// 1 while typing, except on the calculation screen. Form 3 gives row 1 whether typing or not,
// while form 4 gives row 0.
TEST_F(ValueEntryTest, TheDispatchRecordFollowsTheStates) {
  const struct {
    uint8_t disp, sub, input;
    uint8_t pending, cell_row;
  } cases[] = {
      {fw::DispList, 0, fw::InputTyping, 1, 0},  // bit 0x10 while typing
      {fw::DispList, 0, fw::InputResultShown, 0, 0},
      {fw::DispValueView, 2, fw::InputTyping, 1, 1},
      {fw::DispValueView, 10, fw::InputResultShown, 0, 0},
      {fw::DispForm, 3, fw::InputTyping, 1, 1},
      {fw::DispForm, 3, fw::InputResultShown, 0, 1},
      {fw::DispForm, 4, fw::InputTyping, 1, 0},
      {fw::DispCalculation, 2, fw::InputTyping, 0, 0},
  };
  for (const auto& c : cases) {
    fw::MODE_Main = fw::ModeFunctionTable;
    fw::StateDisp = c.disp;
    fw::StateDispSub = c.sub;
    fw::StateInput = c.input;
    const fw::KeyHandlerContext context = fw::KeyHandlerContextNow();
    // Labels a failure with its "display/sub" pair, for example "3/4".
    const std::string at = std::to_string(c.disp) + "/" + std::to_string(c.sub);
    EXPECT_EQ(context.line, emu::INPUTBUFTOP.Address());
    EXPECT_EQ(context.result, emu::KEKKADATA.Address());
    EXPECT_EQ(context.return_code, 1);
    EXPECT_EQ(context.template_key, 0);
    EXPECT_EQ(context.mode, fw::ModeFunctionTable);
    EXPECT_EQ(context.cell_entry_row, c.cell_row) << at;
    EXPECT_EQ(context.input_pending, c.pending) << at;
  }
}

TEST_F(ValueEntryTest, OnlyTheInputScreensCommandKeysAreDispatched) {
  const std::vector<uint8_t> line = {0x31, 0x32, 0x33};
  for (uint16_t key : {0xFC1B, 0xFC4B, 0x0031, 0xFC31, 0xFC36}) {
    // The buffer is zeroed first, so the fourth byte checked is the line's terminator and not left
    // over from an earlier key.
    std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
    std::copy(line.begin(), line.end(), emu::INPUTBUFTOP.Data());
    fw::bCursolPos = 1;
    fw::NowKeyCode = key;
    fw::InputKeyDispatch(key);
    EXPECT_EQ(std::vector<uint8_t>(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Data() + 4),
              (std::vector<uint8_t>{0x31, 0x32, 0x33, 0}))
        << key;
    EXPECT_EQ(fw::bCursolPos, 1) << key;
  }
  // DEL reaches the line editor's handler, which reads the key in hand.
  std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
  std::copy(line.begin(), line.end(), emu::INPUTBUFTOP.Data());
  fw::bCursolPos = 1;
  // With the cursor at 1, DEL removes 0x31, the only token before it, and the rest shifts left.
  fw::StateInput = fw::InputTyping;
  fw::NowKeyCode = 0xFC3E;
  fw::InputKeyDispatch(0xFC3E);
  EXPECT_EQ(std::vector<uint8_t>(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Data() + 3),
            (std::vector<uint8_t>{0x32, 0x33, 0}))
      << "the token before the cursor";
}

// StoreGraphEntry chooses its target from the view and the selected item. Both scale items keep
// the typed number's magnitude: -2 stores 2 and -2.5 stores 2.5. The other items store the number
// as typed. View 3 item 9 and view 4 item 0 both write the G-Solve input.
TEST_F(ValueEntryTest, TheGraphStoreByViewAndItem) {
  const struct {
    uint16_t view, item;
    const char* value;
    const emu::RamArea* target;
    const char* stored;
  } cases[] = {
      {2, 3, "-2", &fw::graph_scale_x, "2"},         {2, 7, "-2.5", &fw::graph_scale_y, "2.5"},
      {2, 5, "-7", &fw::graph_ymin, "-7"},           {2, 6, "9", &fw::graph_ymax, "9"},
      {2, 1, "-4", &fw::graph_xmin, "-4"},           {2, 2, "4", &fw::graph_xmax, "4"},
      {3, 9, "1.5", &fw::graph_gsolve_input, "1.5"}, {4, 0, "-1.5", &fw::graph_gsolve_input, "-1.5"},
  };
  for (const auto& c : cases) {
    fw::graph_view_id = c.view;
    fw::graph_selected_item_index = c.item;
    // The 28-byte value holds the number in its first BcdBytes, with zeros after it.
    std::array<uint8_t, 28> value{};
    const fw::BcdNumber typed = Num(c.value);
    std::copy(typed.begin(), typed.end(), value.begin());
    fw::StoreGraphEntry(value.data());
    EXPECT_TRUE(SameNumber(Stored(*c.target), Num(c.stored))) << c.view << "/" << c.item;
  }
  // Other items and views store nothing.
  const std::vector<uint8_t> before(emu::APPWORK.Data(), emu::APPWORK.Data() + 0x100);
  for (const auto& [view, item] : {std::pair{2, 8}, std::pair{2, 0}, std::pair{5, 1}}) {
    fw::graph_view_id = static_cast<uint16_t>(view);
    fw::graph_selected_item_index = static_cast<uint16_t>(item);
    std::array<uint8_t, 28> value{};
    const fw::BcdNumber typed = Num("77");
    std::copy(typed.begin(), typed.end(), value.begin());
    fw::StoreGraphEntry(value.data());
  }
  EXPECT_EQ(std::vector<uint8_t>(emu::APPWORK.Data(), emu::APPWORK.Data() + 0x100), before);
}

// StoreMathBoxEntry chooses its target from now_page and StateDispSub. On page 22, rows 0 and 1
// store the value, and row 2 only writes its text into the line. On page 5, row 0 stores the dice
// and coin count. Pages 27 and 28 store nothing and leave the line empty.
TEST_F(ValueEntryTest, TheReriZazStoreByPageAndRow) {
  const struct {
    uint8_t page, row;
    const emu::RamArea* target;  // null: nothing stored
    bool line;                   // the value's text goes into the input line
  } cases[] = {
      {22, 0, &fw::line_result_data.scaleSize, true},
      {22, 1, &fw::line_result_data.center, true},
      {22, 2, nullptr, true},
      {5, 0, &fw::dicecoin_attempts, true},
      {27, 0, nullptr, false},
      {28, 1, nullptr, false},
  };
  for (const auto& c : cases) {
    fw::MODE_Main = fw::ModeMathBox;
    fw::StateDispSub = c.row;
    // APPWORK and the input line are cleared before each call, so a nonzero line byte or target
    // comes from this call.
    std::fill_n(emu::APPWORK.Data(), emu::APPWORK.Size(), 0);
    std::fill_n(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Size(), 0);
    fw::now_page = c.page;
    std::array<uint8_t, 28> value{};
    const fw::BcdNumber typed = Num("12");
    std::copy(typed.begin(), typed.end(), value.begin());
    fw::StoreMathBoxEntry(value.data());
    const std::string at = std::to_string(c.page) + "/" + std::to_string(c.row);
    if (c.target != nullptr) {
      EXPECT_TRUE(SameNumber(Stored(*c.target), Num("12"))) << at;
    }
    for (const emu::RamArea* other :
         {&fw::line_result_data.scaleSize, &fw::line_result_data.center, &fw::dicecoin_attempts})
      if (other != c.target) {
        EXPECT_TRUE(SameNumber(Stored(*other), Num("0"))) << at;
      }
    // The first byte of the line shows whether the value's text was written into it.
    EXPECT_EQ(emu::INPUTBUFTOP[0] != 0, c.line) << at;
    // Every case, whether it stores or not, leaves bSetDispType at 3.
    EXPECT_EQ(fw::bSetDispType, 3) << at;
  }
}

}  // namespace
