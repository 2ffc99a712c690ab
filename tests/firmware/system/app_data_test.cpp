/*
 * Tests the routines that reset settings and move application data in emulated RAM: the full
 * settings reset, clearing the replay buffers by mode, clearing the work areas and one
 * application's stored data, copying an application's stored data into the shared work area,
 * storing a result record and loading default numbers. Each test first fills the RAM it watches
 * with the fill byte or with address-dependent markers, then compares every byte of a range with
 * what should be there, so a write to a wrong place or of a wrong length shows as well as a
 * missing one. The helpers below hold the comparisons several tests share.
 */
#include "firmware/system/calc/app_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"

namespace {

using dorvelle::test::Num;
using dorvelle::test::NumberAt;
using dorvelle::test::SameNumber;

// Nonzero, so a byte that should be cleared differs from one left alone.
constexpr uint8_t Fill = 0xA5;

// Returns a reference so tests both read and write by bus address; the address must lie at or
// above RamStart.
uint8_t& Ram(uint32_t address) {
  return emu::EmuRam[address - emu::RamStart];
}

// Half-open: `to` itself is not written.
void FillRam(uint32_t from, uint32_t to, uint8_t value) {
  for (uint32_t a = from; a < to; ++a) Ram(a) = value;
}

// A byte that differs from its neighbours and is never 0, so a copy from the wrong place
// or of the wrong length shows.
uint8_t Marker(uint32_t address) {
  // The result is in 1 to 255, never 0; e.g. address 0x9932 gives (0x9932·7 + 0x99) mod 255 + 1 =
  // 45. Neighbouring addresses with the same high byte differ by 7 modulo 255.
  return static_cast<uint8_t>((address * 7 + (address >> 8)) % 255 + 1);
}

struct Range {
  uint32_t start;
  uint32_t bytes;
};

// Checks that every byte of [from, to) is 0 inside one of `cleared` and `Fill` elsewhere.
void ExpectClearedExactly(const std::vector<Range>& cleared, uint32_t from, uint32_t to) {
  // Reporting stops after five wrong bytes so a wholly wrong range gives a short report; a byte
  // inside several ranges is still expected to be 0.
  int wrong = 0;
  for (uint32_t a = from; a < to && wrong < 5; ++a) {
    const bool inside = std::any_of(cleared.begin(), cleared.end(),
                                    [a](const Range& r) { return a >= r.start && a < r.start + r.bytes; });
    const uint8_t expected = inside ? 0 : Fill;
    if (Ram(a) != expected) {
      ++wrong;
      ADD_FAILURE() << std::hex << "byte 0x" << a << " is 0x" << int{Ram(a)} << ", expected 0x"
                    << int{expected};
    }
  }
}

// The graph record's reset values: the initial view window (x from -9.5 to 9.5 with a dot
// of 19 / 190, y from -3.1 to 3.1, scales 1), then the settings words.
void ExpectGraphRecordReset() {
  // The seven window numbers lie 14 bytes apart from 0xB552 in the order the comment above gives,
  // and the 13 two-byte settings words follow from 0xB5B4, ending at 0xB5CE.
  const struct {
    uint16_t address;
    const char* value;
  } numbers[] = {
      {0xB552, "-9.5"}, {0xB560, "9.5"}, {0xB56E, "1"}, {0xB57C, "0.1"},
      {0xB58A, "-3.1"}, {0xB598, "3.1"}, {0xB5A6, "1"},
  };
  for (const auto& n : numbers)
    EXPECT_TRUE(SameNumber(NumberAt(n.address), Num(n.value))) << std::hex << n.address;
  // The number format itself, byte by byte: -9.5 and 0.1.
  const fw::BcdNumber minus_9_5{0x09, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x06};
  const fw::BcdNumber point_1{0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x99, 0x00};
  EXPECT_EQ(NumberAt(0xB552), minus_9_5);
  EXPECT_EQ(NumberAt(0xB57C), point_1);

  // show f, show g, relation f, relation g, line f, line g, grid, axes, labels, dy/dx,
  // definition shown, ineq_calc, zoom factor.
  const uint16_t words[13] = {0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 1, 1, 2};
  for (int i = 0; i < 13; ++i) {
    const uint16_t address = static_cast<uint16_t>(0xB5B4 + 2 * i);
    // Each word is read low byte first.
    EXPECT_EQ(Ram(address) | Ram(address + 1) << 8, words[i]) << "settings word " << i;
  }
}

class AppDataTest : public dorvelle::test::MachineTest {};

// RAM up to the C stack is filled and the mode set to statistics first, so the checks see which
// bytes the reset writes and that it moves the main mode to calculation.
TEST_F(AppDataTest, ResetAllSettingsWritesTheFactorySetup) {
  FillRam(emu::RamStart, emu::CSTACK.Address(), Fill);
  fw::MODE_Main = fw::ModeStatistics;
  fw::ResetAllSettings();

  const struct {
    emu::RamU8 variable;
    uint8_t value;
    const char* name;
  } settings[] = {
      {fw::SETUP_DISP, 0, "SETUP_DISP"},
      {fw::SETUP_FIG, 0, "SETUP_FIG"},
      {fw::IsSetupDOT, 1, "IsSetupDOT"},
      {fw::SETUP_ANGLE, 4, "SETUP_ANGLE"},
      {fw::IsSetup2D, 1, "IsSetup2D"},
      {fw::IsSetupFRACabc, 0, "IsSetupFRACabc"},
      {fw::IsSetupComplexDisp, 1, "IsSetupComplexDisp"},
      {fw::IsFrequency, 1, "IsFrequency"},
      {fw::Setup_dispEXPI, 0, "Setup_dispEXPI"},
      {fw::IsSetupSimpMAN, 0, "IsSetupSimpMAN"},
      {fw::IsSetupMathLineOUT, 0, "IsSetupMathLineOUT"},
      {fw::SETupAPO, 0, "SETupAPO"},
      {fw::SETupTableGX, 0, "SETupTableGX"},
      {fw::IsSetupENGDisp, 0, "IsSetupENGDisp"},
      {fw::IsSetupSeparationDisp, 0, "IsSetupSeparationDisp"},
      {fw::SETUP_MultiLineFontSize, 14, "SETUP_MultiLineFontSize"},
      {fw::IsSetupEqnComplexResult, 1, "IsSetupEqnComplexResult"},
      {fw::SETUP_Language, 0, "SETUP_Language"},
      {fw::IsSetupSS_AutoCalc, 1, "IsSetupSS_AutoCalc"},
      {fw::IsSetupSS_ShowCellNumber, 0, "IsSetupSS_ShowCellNumber"},
      {fw::SETUP_QRversion, 11, "SETUP_QRversion"},
      {fw::Setup_algoBackground, 0, "Setup_algoBackground"},
      {fw::Setup_algoUnit, 0, "Setup_algoUnit"},
      {fw::SETUP_OPEN8, 0, "SETUP_OPEN8"},
      {fw::IsVerify, 0, "IsVerify"},
      {fw::MODE_Main, fw::ModeCalculation, "MODE_Main"},
      {fw::MODE_sub, 0, "MODE_sub"},
      {fw::StateMain, 3, "StateMain"},
      {fw::StateDisp, fw::DispCalculation, "StateDisp"},
      {fw::IconNo, 0, "IconNo"},
      {fw::IconMenuPage, 0, "IconMenuPage"},
      {fw::GradationType, 3, "GradationType"},
      {fw::YajirushiSymbol, 0, "YajirushiSymbol"},
  };
  for (const auto& s : settings) EXPECT_EQ(s.variable, s.value) << s.name;
  // The setup block is 24 bytes, all written; the variables around it are not, except what
  // entering the input screen sets: the complex form and the cursor glyph of an empty line.
  EXPECT_EQ(Ram(0x91A9), 0) << "ComplexDispState";
  EXPECT_EQ(Ram(0x91C2), 0x7C) << "cCursorCode";
  EXPECT_EQ(fw::StateDispSub, Fill);

  // Both buffers must be entirely zero; ASSERT stops at the first byte that is not.
  for (uint32_t a = emu::INPUTBUFTOP.Address(); a < emu::INPUTBUFTOP.End(); ++a) ASSERT_EQ(Ram(a), 0);
  for (uint32_t a = emu::CALCBUFTOP.Address(); a < emu::CALCBUFTOP.End(); ++a) ASSERT_EQ(Ram(a), 0);

  // All of APPDATA is cleared but for the distribution and graph defaults.
  for (uint16_t a : {0xA63C, 0xA682, 0xA69E}) EXPECT_TRUE(SameNumber(NumberAt(a), Num("1"))) << std::hex << a;
  ExpectGraphRecordReset();
  // The expected image is zero except the three distribution numbers and the graph record from
  // 0xB552 to 0xB5CE, whose bytes are taken from RAM after their own checks, so the comparison
  // proves the rest of APPDATA is zero.
  std::vector<uint8_t> expected(emu::APPDATA.Size(), 0);
  for (uint16_t a : {0xA63C, 0xA682, 0xA69E})
    for (int i = 0; i < 14; ++i) expected[a - emu::APPDATA.Address() + i] = Ram(a + i);
  for (uint32_t a = 0xB552; a < 0xB5CE; ++a) expected[a - emu::APPDATA.Address()] = Ram(a);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), emu::APPDATA.Data()));
  // The bytes just before and just after APPDATA must keep the fill byte, showing the clear stays
  // inside it.
  EXPECT_EQ(Ram(emu::APPDATA.Address() - 1), Fill) << "TBL_GX_KEEP";
  EXPECT_EQ(Ram(emu::APPDATA.End()), Fill) << "APPWORK";
}

// Modes 0x02, 0xC1 and 0xC4 also clear the 400-byte history at MULTIREPBUFTOP and the others leave
// it; both ClearReplayBuffers and ResetAllSettings clear 200 bytes at CALCBUFTOP and set
// YajirushiSymbol to 0. The fill spans INPUTBUFTOP to the end of EXECODEBUFTOP so any other change
// in between is reported.
TEST_F(AppDataTest, TheHistoryGoesOnlyInTheCalculationModes) {
  const struct {
    uint8_t mode;
    bool history_cleared;
  } cases[] = {{0x02, true},  {0xC1, true},  {0xC4, true},  {0x03, false},
               {0x09, false}, {0x45, false}, {0xC2, false}, {0x00, false}};
  for (bool whole_reset : {false, true}) {
    for (const auto& c : cases) {
      FillRam(emu::INPUTBUFTOP.Address(), emu::EXECODEBUFTOP.End(), Fill);
      fw::YajirushiSymbol = 1;
      fw::MODE_Main = c.mode;
      if (whole_reset) {
        fw::ResetAllSettings();
      } else {
        fw::ClearReplayBuffers();
      }
      std::vector<Range> cleared{{emu::CALCBUFTOP.Address(), 200}};
      if (c.history_cleared) cleared.push_back({emu::MULTIREPBUFTOP.Address(), 400});
      // The reset enters the calculation mode's input screen, which empties the line and
      // its undo copy.
      if (whole_reset) cleared.push_back({emu::INPUTBUFTOP.Address(), 200});
      if (whole_reset) cleared.push_back({emu::EXECODEBUFTOP.Address(), 200});
      SCOPED_TRACE(testing::Message()
                   << "mode 0x" << std::hex << int{c.mode} << (whole_reset ? " reset" : ""));
      ExpectClearedExactly(cleared, emu::INPUTBUFTOP.Address(), emu::EXECODEBUFTOP.End());
      EXPECT_EQ(fw::YajirushiSymbol, 0);
    }
  }
}

// The five ranges include the 22-byte matrix size records at 0x9188; every other byte up to the
// end of the C stack must keep the fill byte.
TEST_F(AppDataTest, ClearWorkAreasClearsItsFiveRangesAndNothingElse) {
  FillRam(emu::RamStart, emu::CSTACK.End(), Fill);
  fw::ClearWorkAreas();
  ExpectClearedExactly({{0x9188, 22}, {0xBA68, 3000}, {0xC630, 560}, {0xC860, 496}, {0xCA50, 4}},
                       emu::RamStart, emu::CSTACK.End());
}

// Each index clears at most one range; indices 1, 2, 3, 5, 7, 8, 11 and 0xFD clear nothing. For
// graph and distribution the defaults are checked first and then zeroed by the test, so
// ExpectClearedExactly can treat the whole range as cleared.
TEST_F(AppDataTest, ClearAppDataClearsTheApplicationsPartOnly) {
  const struct {
    uint8_t index;
    std::vector<Range> cleared;
    bool graph_defaults;
    bool distribution_defaults;
  } cases[] = {
      {0, {{0x9932, 2244}}, false, false},  // statistics
      {1, {}, false, false},
      {2, {}, false, false},
      {3, {}, false, false},               // the matrices stay
      {4, {{0xA57E, 176}}, false, false},  // vectors
      {5, {}, false, false},
      {6, {{0xB552, 124}}, true, false},  // graph
      {7, {}, false, false},
      {8, {}, false, false},
      {9, {{0xA62E, 126}}, false, true},     // distribution
      {10, {{0xA6AC, 2850}}, false, false},  // spreadsheet
      {11, {}, false, false},
      {0xFD, {}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << int{c.index});
    FillRam(emu::APPDATA.Address(), emu::WORK.End(), Fill);
    fw::ClearAppData(c.index);
    if (c.graph_defaults) {
      ExpectGraphRecordReset();
      // What the reset values wrote is checked above; the rest of the record is zero.
      FillRam(0xB552, 0xB5B4, 0);
      for (uint32_t a = 0xB5B4; a < 0xB5CE; a += 2) Ram(a) = 0;
      // The dot size of the preset passed the window's value check, which records itself.
      EXPECT_EQ(Ram(0xC40A) | Ram(0xC40B) << 8, 0x100) << "graph_last_err";
      // The word lies outside the graph range, so it is put back to the fill byte before the range
      // check.
      Ram(0xC40A) = Ram(0xC40B) = Fill;
    }
    if (c.distribution_defaults) {
      for (uint16_t a : {0xA63C, 0xA682, 0xA69E}) {
        EXPECT_TRUE(SameNumber(NumberAt(a), Num("1"))) << std::hex << a;
        FillRam(a, a + 14u, 0);
      }
    }
    ExpectClearedExactly(c.cleared, emu::APPDATA.Address(), emu::WORK.End());
  }
}

// APPDATA holds markers and the rest of RAM zeros, so each byte a copy writes outside APPDATA
// carries the marker of its source byte, and the whole RAM is compared. Mode 0x09 shows the
// numbers are not copied in source order: the third, at 0xB56E, goes to 0xBAD8, past the places of
// the fourth to sixth; modes 0x02, 0x04, 0x45, 0x88 and 0xC1 copy nothing.
TEST_F(AppDataTest, LoadAppWorkCopiesEachApplicationsLayout) {
  struct Copy {
    uint32_t source;
    uint32_t destination;
    uint32_t bytes;
  };
  const struct {
    uint8_t mode;
    std::vector<Copy> copies;
  } cases[] = {
      {0x03, {{0x9932, 0xBA68, 2240}, {0xA1F2, 0x91A2, 1}, {0xA1F4, 0x9186, 1}}},
      {0x06, {{0xA1F6, 0xBA68, 896}, {0xA576, 0x9188, 8}}},
      // Vector B's work copy starts 224 bytes after vector A's.
      {0x07,
       {{0xA57E, 0xBA68, 42},
        {0xA5A8, 0xBB48, 42},
        {0xA5D2, 0xBC28, 42},
        {0xA5FC, 0xBD08, 42},
        {0xA626, 0x9188, 8}}},
      {0x09, {{0xB552, 0xBA68, 14}, {0xB560, 0xBA76, 14}, {0xB56E, 0xBAD8, 14}, {0xB57C, 0xBA84, 14},
              {0xB58A, 0xBA92, 14}, {0xB598, 0xBAA0, 14}, {0xB5A6, 0xBAE6, 14}, {0xB5B4, 0xBB02, 2},
              {0xB5B6, 0xBB04, 2},  {0xB5B8, 0xC3DC, 2},  {0xB5BA, 0xC3DE, 2},  {0xB5BC, 0xC3D8, 2},
              {0xB5BE, 0xC3DA, 2},  {0xB5C0, 0xC110, 2},  {0xB5C2, 0xC114, 2},  {0xB5C4, 0xC112, 2},
              {0xB5C6, 0xC116, 2},  {0xB5C8, 0xC118, 2},  {0xB5CA, 0xC3E0, 2},  {0xB5CC, 0xC3E4, 2}}},
      {0x0C, {{0xA62E, 0xC184, 124}, {0xA6AA, 0xC200, 2}}},
      {0x0D, {{0xA6AC, 0xBA68, 2380}, {0xAFF8, 0xC3FC, 448}, {0xB1B8, 0xC5BC, 2}, {0xB1BA, 0xC5BE, 20}}},
      {0x0E, {{0xB1CE, 0xBA68, 900}}},
      {0x02, {}},
      {0x04, {}},
      {0x45, {}},
      {0x88, {}},
      {0xC1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode 0x" << std::hex << int{c.mode});
    emu::EmuRam.fill(0);
    for (uint32_t a = emu::APPDATA.Address(); a < emu::APPDATA.End(); ++a) Ram(a) = Marker(a);
    fw::LoadAppWork(c.mode);

    std::vector<uint8_t> expected(emu::RamSize, 0);
    for (uint32_t a = emu::APPDATA.Address(); a < emu::APPDATA.End(); ++a)
      expected[a - emu::RamStart] = Marker(a);
    for (const Copy& copy : c.copies)
      for (uint32_t i = 0; i < copy.bytes; ++i)
        expected[copy.destination + i - emu::RamStart] = Marker(copy.source + i);
    int wrong = 0;
    for (uint32_t a = emu::RamStart; a < emu::RamStart + emu::RamSize && wrong < 5; ++a) {
      if (Ram(a) != expected[a - emu::RamStart]) {
        ++wrong;
        ADD_FAILURE() << std::hex << "byte 0x" << a << " is 0x" << int{Ram(a)} << ", expected 0x"
                      << int{expected[a - emu::RamStart]};
      }
    }
  }
}

// KEKKADATA holds the real part followed, 14 bytes on, by a zero imaginary part; a null pointer
// stores the record whose first byte is 0xFD and the rest zero. The bytes on either side keep the
// fill byte and the stack pointer comes back unchanged.
TEST_F(AppDataTest, StoreResultDataWritesARealResult) {
  const fw::BcdNumber empty_result{0xFD};
  const struct {
    const char* number;  // null: no number
    fw::BcdNumber real;
  } cases[] = {
      {"-2.5e-7", Num("-2.5e-7")},
      {"0", Num("0")},
      {"special:F3", Num("special:F3")},
      {nullptr, empty_result},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number ? c.number : "no number");
    FillRam(emu::KEKKADATA.Address() - 1, emu::KEKKADATA.End() + 1, Fill);
    const uint16_t sp = emu::Regs.SP;
    if (c.number) {
      const fw::BcdNumber number = Num(c.number);
      fw::StoreResultData(number.data());
    } else {
      fw::StoreResultData(nullptr);
    }
    EXPECT_TRUE(SameNumber(NumberAt(emu::KEKKADATA.Address()), c.real));
    EXPECT_TRUE(SameNumber(NumberAt(emu::KEKKADATA.Address() + 14), Num("0")));
    EXPECT_EQ(Ram(emu::KEKKADATA.Address() - 1), Fill);
    EXPECT_EQ(Ram(emu::KEKKADATA.End()), Fill);
    EXPECT_EQ(emu::Regs.SP, sp);
  }
}

// 0, 5 and 1 go to three consecutive 14-byte numbers from 0xBF54; the bytes at 0xBF53 and 0xBF7E,
// just outside them, keep the fill byte.
TEST_F(AppDataTest, LoadDefaultResultsSetsTheTableRange) {
  FillRam(0xBF46, 0xBF8C, Fill);
  fw::LoadDefaultResults();
  EXPECT_TRUE(SameNumber(NumberAt(0xBF54), Num("0")));
  EXPECT_TRUE(SameNumber(NumberAt(0xBF62), Num("5")));
  EXPECT_TRUE(SameNumber(NumberAt(0xBF70), Num("1")));
  EXPECT_EQ(Ram(0xBF53), Fill);
  EXPECT_EQ(Ram(0xBF7E), Fill);
}

TEST_F(AppDataTest, LoadDistributionDefaultsSetsNumbersTwoSevenAndNineToOne) {
  FillRam(emu::APPDATA.Address(), emu::APPDATA.End(), Fill);
  fw::LoadDistributionDefaults();
  // Each number is 1: a leading digit 1 and exponent word 0x0100, the rest zero. The
  // ninth number's exponent word is the 16-bit value at 0xA6AA.
  for (uint16_t a : {0xA63C, 0xA682, 0xA69E}) EXPECT_TRUE(SameNumber(NumberAt(a), Num("1"))) << std::hex << a;
  EXPECT_EQ(Ram(0xA6AA) | Ram(0xA6AB) << 8, 0x0100);
  // Nothing else of APPDATA is written.
  for (uint16_t a : {0xA63C, 0xA682, 0xA69E}) FillRam(a, a + 14u, 0);
  ExpectClearedExactly({{0xA63C, 14}, {0xA682, 14}, {0xA69E, 14}}, emu::APPDATA.Address(),
                       emu::APPDATA.End());
}

}  // namespace
