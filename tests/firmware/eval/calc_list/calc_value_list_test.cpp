// The variables a stored calculation prompts for, read from token strings the test puts
// into EXECODEBUFTOP.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "firmware/eval/calc_list/calc_value_list.h"
#include "firmware/eval/scan/token_reading.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "tests/support/bcd_fixture.h"

namespace {

// One line to scan, with StateDisp, the status expected in R0 and the expected list in order.
struct Case {
  const char* what;
  std::vector<uint8_t> tokens;
  uint8_t state_disp;
  uint8_t status;
  std::vector<uint8_t> listed;
};

// Token codes for the nine prompt variables. X, Y and Z follow F directly.
constexpr uint8_t A = 0x41, B = 0x42, C = 0x43, D = 0x44, E = 0x45, F = 0x46, X = 0x47, Y = 0x48, Z = 0x49;
constexpr uint8_t kPlus = 0xA6, kTimes = 0xA8, kEquals = 0xA5, kColon = 0x23, kAns = 0x40, kPreAns = 0x4A;

class CalcValueListTest : public dorvelle::test::BcdTest {};

// The list holds each variable once, in order of first use. A variable assigned before it is read
// is left out, unless StateDisp has DispEquationBit. A relation token ends the reading. A line
// with nothing to ask for gives status 12, except when everything is listed.
TEST_F(CalcValueListTest, ListsTheVariablesToAskFor) {
  const Case cases[] = {
      {"A+BxA", {A, kPlus, B, kTimes, A}, fw::DispNone, 0, {A, B}},
      {"A=5:A+B", {A, kEquals, 0x35, kColon, A, kPlus, B}, fw::DispNone, 0, {B}},
      {"A=A+1:B", {A, kEquals, A, kPlus, 0x31, kColon, B}, fw::DispNone, 0, {A, B}},
      {"Ans+1", {kAns, kPlus, 0x31}, fw::DispNone, 12, {}},
      {"Ans+1, list all", {kAns, kPlus, 0x31}, fw::DispEquationBit, 0, {}},
      {"A=5:A+B, list all", {A, kEquals, 0x35, kColon, A, kPlus, B}, fw::DispEquationBit, 0, {A, B}},
      {"B, a relation, A+C", {B, 0xFB, 0x01, A, kPlus, C}, fw::DispNone, 0, {B}},
      {"AAAAA", {A, kTimes, A, kTimes, A, kTimes, A, kTimes, A}, fw::DispNone, 0, {A}},
      {"every variable",
       {Z, kPlus, Y, kPlus, X, kPlus, F, kPlus, E, kPlus, D, kPlus, C, kPlus, B, kPlus, A},
       fw::DispNone,
       0,
       {Z, Y, X, F, E, D, C, B, A}},
      // PreAns, the cell mark and the work values are no prompt's.
      {"PreAns+$+M", {kPreAns, kPlus, 0x24, kPlus, 0x4B, kPlus, 0x4F}, fw::DispNone, 12, {}},
      {"Ans=3:A", {kAns, kEquals, 0x33, kColon, A}, fw::DispNone, 0, {A}},
      {"an assignment not closed", {A, kEquals, 0x35, kPlus, A}, fw::DispNone, 0, {A}},
      {"an empty string", {}, fw::DispNone, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole buffer is zeroed so the token string is followed by a terminator.
    std::memset(emu::EXECODEBUFTOP.Data(), 0, emu::EXECODEBUFTOP.Size());
    std::copy(c.tokens.begin(), c.tokens.end(), emu::EXECODEBUFTOP.Data());
    // A marker in byte 11, just past the list, must survive the call.
    emu::CALC_VAL_LIST[11] = 0x5A;
    fw::StateDisp = c.state_disp;
    // R4 to R15 get distinct values (0x94 to 0x9F). The routine must give all of them back
    // unchanged.
    for (unsigned r = 4; r < 16; ++r) emu::Regs.R[r] = static_cast<uint8_t>(0x90 + r);
    const emu::RegisterFile before = emu::Regs;
    fw::BuildCalcValList();
    EXPECT_EQ(emu::Regs.R[0], c.status);
    std::vector<uint8_t> listed;
    // The list is read up to 11 entries or the first 0xFF. Every entry after the listed ones must
    // also be 0xFF.
    for (unsigned i = 0; i < 11 && emu::CALC_VAL_LIST[i] != 0xFF; ++i) listed.push_back(emu::CALC_VAL_LIST[i]);
    EXPECT_EQ(listed, c.listed);
    for (unsigned i = static_cast<unsigned>(listed.size()); i < 11; ++i) EXPECT_EQ(emu::CALC_VAL_LIST[i], 0xFF);
    EXPECT_EQ(emu::CALC_VAL_LIST[11], 0x5A);  // byte 11 is not the list's
    // The scan start word must be back at 0 after the call.
    EXPECT_EQ(fw::ScanStartWord, 0);
    EXPECT_EQ(emu::Regs.SP, before.SP);
    for (unsigned r = 4; r < 16; ++r) EXPECT_EQ(emu::Regs.R[r], before.R[r]) << "R" << r;
  }
}

// A string with no terminator in the 200 bytes: the walk stops at the area's end.
TEST_F(CalcValueListTest, StopsAtTheEndOfTheArea) {
  uint8_t* text = emu::EXECODEBUFTOP.Data();
  // Alternating B and + over the whole area, with no zero byte anywhere in it.
  for (unsigned i = 0; i < emu::EXECODEBUFTOP.Size(); ++i) text[i] = i % 2 == 0 ? B : kPlus;
  const uint8_t after = 0x43;  // C, just past the area
  // A C just past the area would show up in the list if the walk read beyond the end. Only B may
  // be listed.
  emu::EmuRam[emu::EXECODEBUFTOP.Address() + emu::EXECODEBUFTOP.Size() - emu::RamStart] = after;
  fw::StateDisp = fw::DispNone;
  fw::BuildCalcValList();
  EXPECT_EQ(emu::Regs.R[0], 0);
  EXPECT_EQ(emu::CALC_VAL_LIST[0], B);
  EXPECT_EQ(emu::CALC_VAL_LIST[1], 0xFF);
}

}  // namespace
