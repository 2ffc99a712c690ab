// Which selection lists and which token items a person can reach: the list graph walked
// with the firmware's own item conditions, from every key that opens a list, in every mode
// and screen state of this edition's applications. What no walk reaches is in the table
// below with its reason; the table is the record, so the test fails both for a list or item
// that nothing reaches and no entry explains, and for an entry that is reachable after all.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "firmware/apps/sheet_work.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/input_screen.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/keys/key_reading.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/menu_list_table.h"
#include "firmware/system/screens/menu_visibility.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;

// The screen a person is on: the RAM the item conditions and the key functions read.
struct State {
  uint8_t mode = fw::ModeCalculation;
  uint8_t sub = 0;
  uint8_t disp = fw::DispCalculation;
  uint8_t disp_sub = 0;
  uint8_t input = fw::InputResultShown;
  uint8_t verify = 0;
  uint8_t table = 0;   // TableCursor: 2 or 3 while f(x) or g(x) is defined
  uint8_t recall = 0;  // gRclStrSW: a variable's expression is edited
  uint8_t two_d = 0;
  uint8_t frequency = 0;
  uint8_t complex_roots = 0;
  uint8_t plot = 0;        // the graph has a plot
  uint8_t fill_kind = 0;   // the sheet's fill form: 1 formula, 2 value
  uint16_t key_flags = 0;  // the screen's GetKey flags
};

constexpr emu::RamU16 GraphPlotWord{0xC11C};

void Apply(const State& s) {
  fw::MODE_Main = s.mode;
  fw::MODE_sub = s.sub;
  fw::StateDisp = s.disp;
  fw::StateDispSub = s.disp_sub;
  fw::StateInput = s.input;
  fw::IsVerify = s.verify;
  fw::TableCursor = s.table;
  fw::gRclStrSW = s.recall;
  fw::IsSetup2D = s.two_d;
  fw::IsFrequency = s.frequency;
  fw::IsSetupEqnComplexResult = s.complex_roots;
  GraphPlotWord = s.plot;
  fw::SheetFillKind = s.fill_kind;
  fw::Store_Enable = 1;
  fw::Recall_Enable = 1;
  fw::Edit_Enable = 1;
}

// Every state of `base` with each field that `vary` names taking each of its values.
using Variation = std::pair<uint8_t State::*, std::vector<uint8_t>>;
std::vector<State> Every(const State& base, const std::vector<Variation>& vary) {
  std::vector<State> states{base};
  for (const auto& [field, values] : vary) {
    std::vector<State> more;
    for (const State& s : states)
      for (uint8_t v : values) {
        State t = s;
        t.*field = v;
        more.push_back(t);
      }
    states.swap(more);
  }
  return states;
}

// The states of the eleven applications of the mode menu, and of the two editors every
// application can open (the definition of f(x) and g(x), a variable's expression).
std::vector<State> ReachableStates() {
  using S = State;
  const std::vector<uint8_t> typing = {3, 1};
  const std::vector<uint8_t> on_off = {0, 1};
  std::vector<State> all;
  const auto add = [&all](const std::vector<State>& some) {
    all.insert(all.end(), some.begin(), some.end());
  };
  for (const uint8_t mode : {fw::ModeCalculation, fw::ModeComplex})
    add(Every(
        S{.mode = mode},
        {{&S::input, typing}, {&S::disp_sub, {0, 0x10, 1}}, {&S::verify, on_off}, {&S::two_d, on_off}}));
  // Statistics: the list (18) and the calculation screen (1), in each statistics type.
  add(Every(S{.mode = fw::ModeStatistics}, {{&S::sub, {1, 2, 3, 4, 5, 6, 7, 8}},
                                            {&S::disp, {18, 1}},
                                            {&S::input, typing},
                                            {&S::frequency, on_off},
                                            {&S::two_d, on_off}}));
  // Distribution: its calculation screen, the parameter entry (9), the list (18).
  add(Every(S{.mode = fw::ModeDistribution, .key_flags = 0},
            {{&S::disp, {1, 9, 18}}, {&S::input, typing}, {&S::two_d, on_off}}));
  // The sheet (26), a cell typed, and the fill form's rows (6: text, range, run).
  add(Every(S{.mode = fw::ModeSpreadsheet, .disp = fw::DispSheet},
            {{&S::input, typing}, {&S::two_d, on_off}}));
  for (const uint8_t kind : {1, 2}) {
    add(Every(S{.mode = fw::ModeSpreadsheet,
                .disp = fw::DispForm,
                .fill_kind = kind,
                .key_flags = fw::KeyFlagNoSettings},
              {{&S::disp_sub, {1, 2}}, {&S::input, typing}}));
    add({S{.mode = fw::ModeSpreadsheet,
           .disp = fw::DispForm,
           .disp_sub = 3,
           .fill_kind = kind,
           .key_flags = 0xFA01}});
  }
  add(Every(S{.mode = fw::ModeGraph}, {{&S::plot, on_off}, {&S::input, typing}, {&S::two_d, on_off}}));
  // The table: its calculation screen, the range screen (6), the list (18).
  add(Every(S{.mode = fw::ModeFunctionTable},
            {{&S::disp, {1, 6, 18}}, {&S::input, typing}, {&S::verify, on_off}, {&S::two_d, on_off}}));
  // Equations: simultaneous (1-3), polynomial (4-6) and the solver (8); the coefficient
  // screen (1) and the solutions (21, with the verify input at 4).
  add(Every(S{.mode = fw::ModeEquation}, {{&S::sub, {1, 2, 3, 4, 5, 6, 8}},
                                          {&S::disp, {1, 21}},
                                          {&S::disp_sub, {0, 2, 4}},
                                          {&S::input, typing},
                                          {&S::verify, on_off},
                                          {&S::complex_roots, on_off},
                                          {&S::two_d, on_off}}));
  // Vectors: the slot chooser and a vector's elements (20).
  add(Every(S{.mode = fw::ModeVector}, {{&S::sub, {1, 4}}, {&S::disp, {1, 20}}, {&S::input, typing}}));
  for (const uint8_t mode : {fw::ModeRatio, fw::ModeMathBox})
    add(Every(S{.mode = mode}, {{&S::input, typing}, {&S::two_d, on_off}}));
  // The definition of f(x) (TableCursor 2) or g(x) (3), opened by FUNCTION anywhere.
  for (const uint8_t mode : {fw::ModeCalculation, fw::ModeFunctionTable, fw::ModeGraph, fw::ModeStatistics})
    add(Every(S{.mode = mode, .input = fw::InputTyping}, {{&S::table, {2, 3}}, {&S::two_d, on_off}}));
  // A variable's expression edited from the variable screen.
  for (const uint8_t mode : {fw::ModeCalculation, fw::ModeComplex})
    add(Every(S{.mode = mode, .input = fw::InputTyping, .recall = 1}, {{&S::two_d, on_off}}));
  return all;
}

bool Swallowed(uint16_t key, uint16_t flags) {
  switch (key) {
    case fw::KeyCodeCatalog:
      return flags & fw::KeyFlagNoCatalog;
    case fw::KeyCodeFunction:
      return flags & fw::KeyFlagNoFunction;
    case fw::KeyCodeTools:
      return flags & fw::KeyFlagNoTools;
    case fw::KeyCodeFormat:
      return flags & fw::KeyFlagNoFormat;
    case fw::KeyCodeVariable:
      return flags & fw::KeyFlagNoVariable;
    case fw::KeyCodeSettings:
      return flags & fw::KeyFlagNoSettings;
    default:
      return false;
  }
}

// The list TOOLS opens in the current state (0 for none), as each application's tools do.
uint16_t ToolsList(const State& s) {
  if (s.table != 0 || s.recall != 0) return fw::IsMathInput() ? 0xEB43 : 0;
  switch (s.mode) {
    case fw::ModeCalculation:
      return 0xEB34;
    case fw::ModeComplex:
      return 0xEB35;
    case fw::ModeStatistics:
      return s.disp == fw::DispList ? 0xEB26 : s.disp == fw::DispCalculation ? 0xEB28 : 0;
    case fw::ModeEquation:
      if (s.sub == 1) return 0xEB42;
      if (s.sub == 4) return 0xEB39;
      if (s.sub == 5 || s.sub == 6) return 0xEB3A;
      return s.sub == 8 && fw::IsMathInput() ? 0xEB3B : 0;
    case fw::ModeFunctionTable:
      return 0xEB36;
    case fw::ModeVector:
      return s.disp == fw::DispVector ? 0xEB23 : 0;
    case fw::ModeDistribution:
      return s.disp == fw::DispList && s.input != fw::InputTyping ? 0xEB2B : 0;
    case fw::ModeSpreadsheet:
      return s.fill_kind == 0 && s.input != fw::InputTyping ? 0xEB2D : 0;
    case fw::ModeMathBox:
      return 0xEB3C;
    case fw::ModeGraph:
      return 0xEB3D;
    default:
      return 0;
  }
}

// The list each key opens in the current state (0 for none).
uint16_t ListOpenedBy(uint16_t key, const State& s) {
  if (Swallowed(key, s.key_flags)) return 0;
  switch (key) {
    case fw::KeyCodeCatalog:
      return 0xEB00;
    case fw::KeyCodeFunction:
      return 0xEB73;
    case fw::KeyCodeSettings:
      return 0xEB44;
    case fw::KeyCodeVariable:
      return 0xEB70;  // the variable screen's command list
    case fw::KeyCodeFormat:
      return fw::IsKeyFunctionBlocked(1) ? 0 : 0xEB74;
    case fw::KeyCodeTools:
      return ToolsList(s);
    default:
      return 0;
  }
}

constexpr uint16_t ListKeys[] = {fw::KeyCodeCatalog,  fw::KeyCodeFunction, fw::KeyCodeTools,
                                 fw::KeyCodeSettings, fw::KeyCodeFormat,   fw::KeyCodeVariable};

// Lists that an application's own screen opens (not one of the keys above), with the modes
// whose states they are walked in.
struct ScreenList {
  uint16_t list;
  uint8_t mode;
  const char* opened_by;
};
constexpr ScreenList ScreenLists[] = {
    {0xEB7E, fw::ModeStatistics, "BACK on the statistics list: the statistics types"},
    {0xEB88, fw::ModeStatistics, "OK on a one-variable list"},
    {0xEB89, fw::ModeStatistics, "OK on a two-variable list"},
    {0xEB80, fw::ModeRatio, "the ratio forms, before the ratio screen"},
    {0xEB81, fw::ModeDistribution, "the distribution types"},
    {0xEB77, fw::ModeEquation, "the equation types"},
    {0xEB78, fw::ModeEquation, "the simultaneous equations' sizes"},
    {0xEB79, fw::ModeEquation, "the polynomials' degrees"},
    {0xEB8C, fw::ModeEquation, "verify of simultaneous solutions"},
    {0xEB8D, fw::ModeEquation, "verify of polynomial roots"},
    {0xEB33, fw::ModeCalculation, "verify: the relation of a checked line"},
    {0xEB75, fw::ModeGraph, "a graph line's options"},
    {0xEB41, fw::ModeGraph, "the view-window presets"},
    {0xEB24, fw::ModeVector, "the vector options: a defined vector"},
    {0xEB25, fw::ModeVector, "the vector options: the dimension"},
    {0xEB86, fw::ModeMathBox, "the Reri Zaz tools"},
    {0xEB8F, fw::ModeMathBox, "dice: how many"},
    {0xEB90, fw::ModeMathBox, "coins: how many"},
    {0xEB91, fw::ModeMathBox, "dice and coins: equal results"},
    {0xEB93, fw::ModeMathBox, "dice and coins: the result type"},
    {0xEB94, fw::ModeMathBox, "two dice: the result type"},
    {0xEB92, fw::ModeMathBox, "the circle's type"},
    {0xEB96, fw::ModeMathBox, "the number line: a defined line"},
    {0xEB97, fw::ModeMathBox, "the number line's type"},
};

// An item a person types: a token, a two-byte character or a key code, not a list, a
// special screen, a setting, an option or a title row.
bool ProducesToken(uint16_t code) {
  if (code == 0) return false;
  if (fw::IsMenuListCode(code)) return false;
  if (code >= fw::ContrastItem && code <= fw::IdentificationQrItem) return false;
  return code < 0xEC00 || code > 0xEEFF;
}

struct Reach {
  std::set<uint16_t> lists;
  std::set<std::pair<uint16_t, int>> items;  // (list, index of the item)
};

// The lists and items reachable from `list` in the current RAM state.
void Walk(uint16_t list, Reach& reach, std::set<uint16_t>& seen) {
  if (!seen.insert(list).second) return;
  const fw::MenuList* entry = fw::FindMenuList(list);
  std::vector<int> shown;
  for (int i = 0; i < entry->count; ++i)
    if (fw::IsItemShown(entry->items[i].condition)) shown.push_back(i);
  if (shown.empty()) return;  // the list answers 0 without opening
  reach.lists.insert(list);
  for (int i : shown) {
    reach.items.insert({list, i});
    if (fw::IsMenuListCode(entry->items[i].code)) Walk(entry->items[i].code, reach, seen);
  }
}

Reach WalkEveryState() {
  Reach reach;
  for (const State& s : ReachableStates()) {
    Apply(s);
    std::set<uint16_t> seen;
    for (const uint16_t key : ListKeys)
      if (const uint16_t list = ListOpenedBy(key, s)) Walk(list, reach, seen);
    for (const ScreenList& screen : ScreenLists)
      if (screen.mode == s.mode) Walk(screen.list, reach, seen);
  }
  return reach;
}

// What no key reaches, and why. `item` -1 stands for the whole list.
struct Unreachable {
  uint16_t list;
  int item;
  const char* reason;
};
// Reasons, shared by several entries.
constexpr const char* BaseNMode =
    "the base-N functions: no list names 0xEB19 and no screen opens it; the base-N "
    "mode (0x02) is not in this edition's mode menu";
constexpr const char* MatrixMode =
    "the matrices: no list names it and no screen opens it; the matrix mode (0x06) is "
    "not in this edition's mode menu";
constexpr const char* InequalityMode =
    "the inequalities: no screen opens it; the inequality mode (0x4B) is not in "
    "this edition's mode menu";
constexpr const char* ProgramEditor = "a program editor's commands: no application of this edition has one";
constexpr const char* LoneRelation = "a one-item list of \"=\" that no list names and no screen opens";
constexpr const char* SetupNobodyNames = "a setting that no other list names and no screen opens";

const Unreachable UnreachableTable[] = {
    {0xEB06, -1, "the SI prefixes m … E: no list names it and no screen opens it"},
    {0xEB07, -1, "the scientific constants and atomic weights: no list names it and no screen opens it"},
    {0xEB08, -1, "storing into a variable (→A …): no list names it and no screen opens it"},
    {0xEB11, -1, MatrixMode},
    {0xEB12, -1, MatrixMode},
    {0xEB16, -1, "no list names it; its conditioned items (0x15) are never shown either"},
    {0xEB19, -1, BaseNMode},
    {0xEB1A, -1, BaseNMode},
    {0xEB1B, -1, BaseNMode},
    {0xEB1C, -1, BaseNMode},
    {0xEB1D, -1, "no list names it; its symbol grids 0xEB9A-0xEB9F have no cells"},
    {0xEB1F, -1, MatrixMode},
    {0xEB20, -1, MatrixMode},
    {0xEB21, -1, MatrixMode},
    {0xEB22, -1, MatrixMode},
    {0xEB71, -1, MatrixMode},
    {0xEB2E, -1, ProgramEditor},
    {0xEB2F, -1, ProgramEditor},
    {0xEB4F, -1, ProgramEditor},
    {0xEB50, -1, ProgramEditor},
    {0xEB30, -1, "a grid of the variables A-F and M: no list names it and no screen opens it"},
    {0xEB31, -1, "a sort list that no screen opens: the statistics list sorts through 0xEB29"},
    {0xEB32, -1, "a sort list that no screen opens: the statistics list sorts through 0xEB29"},
    {0xEB47, -1, LoneRelation},
    {0xEB68, -1, LoneRelation},
    {0xEB76, -1, LoneRelation},
    {0xEB7F, -1, LoneRelation},
    {0xEB87, -1, LoneRelation},
    {0xEB52, -1, "a graph line's pen: its parent 0xEB75 does not name it"},
    {0xEB59, -1, "its parent, the graph tools 0xEB3D, does not name it"},
    {0xEB5C, -1, "the version row: its parent, the system settings 0xEB45, does not name it"},
    {0xEB61, -1, SetupNobodyNames},  // the engineering display
    {0xEB62, -1, SetupNobodyNames},  // the fraction result form
    {0xEB65, -1, SetupNobodyNames},  // the decimal mark
    {0xEB7A, -1, InequalityMode},
    {0xEB7B, -1, InequalityMode},
    {0xEB7C, -1, InequalityMode},
    {0xEB7D, -1, InequalityMode},
};

std::string Name(uint16_t list, int item) {
  std::ostringstream out;
  out << std::hex << std::uppercase << list;
  if (item >= 0)
    out << " item " << std::dec << item << " (" << std::hex << fw::FindMenuList(list)->items[item].code
        << ")";
  return out.str();
}

TEST_F(MachineTest, EveryListAndTokenIsReachedOrItsReasonRecorded) {
  const Reach reach = WalkEveryState();
  std::map<std::pair<uint16_t, int>, const char*> recorded;
  for (const Unreachable& u : UnreachableTable) recorded[{u.list, u.item}] = u.reason;

  std::set<std::pair<uint16_t, int>> unreached;
  for (int n = 0; n < fw::MenuListCount; ++n) {
    const auto code = static_cast<uint16_t>(fw::MenuLists.first + n);
    if (!reach.lists.contains(code)) {
      unreached.insert({code, -1});
      continue;
    }
    const fw::MenuList* list = fw::FindMenuList(code);
    for (int i = 0; i < list->count; ++i)
      if (ProducesToken(list->items[i].code) && !reach.items.contains({code, i})) unreached.insert({code, i});
  }
  for (const auto& [list, item] : unreached)
    EXPECT_TRUE(recorded.contains({list, item}))
        << Name(list, item) << " is reached by no key and has no reason";
  for (const auto& [key, reason] : recorded)
    EXPECT_FALSE(!unreached.contains(key)) << Name(key.first, key.second) << " is reachable: " << reason;
}

// Reached since the normal distribution's grid joined the statistics catalogue and the
// sheet's list follows the sheet's own screens: the sheet's list in the sheet and in the
// fill form's first row, and nowhere else.
TEST_F(MachineTest, TheSheetsListAndTheNormalDistributionAreReachedWhereTheyBelong) {
  bool normal_reached = false;
  for (const State& s : ReachableStates()) {
    Apply(s);
    Reach reach;
    std::set<uint16_t> seen;
    for (const uint16_t key : ListKeys)
      if (const uint16_t list = ListOpenedBy(key, s)) Walk(list, reach, seen);
    const bool sheet_formula = s.mode == fw::ModeSpreadsheet && s.table == 0 &&
                               (s.disp == fw::DispSheet || (s.disp == fw::DispForm && s.disp_sub == 1));
    EXPECT_EQ(reach.lists.contains(0xEB15), sheet_formula)
        << "mode " << int{s.mode} << " screen " << int{s.disp} << "/" << int{s.disp_sub} << " input "
        << int{s.input};
    normal_reached = normal_reached || reach.lists.contains(0xEB10);
    if (reach.lists.contains(0xEB10)) {
      EXPECT_EQ(s.mode, fw::ModeStatistics);
    }
  }
  EXPECT_TRUE(normal_reached);
}

}  // namespace
