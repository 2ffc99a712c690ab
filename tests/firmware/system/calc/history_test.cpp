// The mode's history: which buffer a mode keeps, entries appended and counted, the oldest
// dropped for room, and an entry put back into the input line.
#include "firmware/system/calc/history.h"

#include "firmware/system/calc/execute_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_fixture.h"

namespace {

using dorvelle::test::MachineTest;
using dorvelle::test::Num;

class HistoryTest : public MachineTest {
 protected:
  // Executes nothing: puts `tokens` on the line as the statement just run with the result
  // `mark` (and 7 as its second number when `two`, else 0).
  void Append(const std::vector<uint8_t>& tokens, uint8_t mark, bool two = false) {
    // The line is zeroed first, so the statement ends where the tokens end.
    std::memset(emu::INPUTBUFTOP.Data(), 0, emu::INPUTBUFTOP.Size());
    std::copy(tokens.begin(), tokens.end(), emu::INPUTBUFTOP.Data());
    fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
    SetResult(mark, two);
    fw::AppendHistoryEntry();
  }

  // The evaluator's result: mark as the first number and 7 or 0 as the second.
  static void SetResult(uint8_t mark, bool two) {
    const fw::BcdNumber first = Num(std::to_string(mark));
    const fw::BcdNumber second = Num(two ? "7" : "0");
    std::memcpy(emu::KEKKADATA.Data(), first.data(), 14);
    std::memcpy(emu::KEKKADATA.Data() + 14, second.data(), 14);
  }

  static bool HoldsNumber(const uint8_t* bytes, const char* text) {
    const fw::BcdNumber n = Num(text);
    return std::memcmp(bytes, n.data(), 14) == 0;
  }

  // The expressions of the entries, oldest first, found by walking the buffer.
  std::vector<std::vector<uint8_t>> Expressions() {
    std::vector<std::vector<uint8_t>> out;
    const std::span<uint8_t> h = fw::HistoryBuffer();
    std::size_t at = 0;
    // NextHistoryEntry gives the offset of the entry after the one at `at`, or nothing after the
    // last one.
    while (const auto next = fw::NextHistoryEntry(h, at)) {
      // Bit 0x80 of an entry's first byte marks two 14-byte numbers after the 3-byte header;
      // otherwise there is one.
      const std::size_t numbers = (h[at] & 0x80) != 0 ? 28 : 14;
      // The expression lies between the numbers and the closing byte just before the next entry.
      out.emplace_back(h.begin() + static_cast<std::ptrdiff_t>(at + 3 + numbers),
                       h.begin() + static_cast<std::ptrdiff_t>(*next - 1));
      at = *next;
    }
    return out;
  }
};

TEST_F(HistoryTest, EachModeKeepsItsHistoryWhereItsDataAllow) {
  struct Case {
    uint8_t mode;
    uint16_t address;  // 0: none
  };
  // Modes 0xC1, 0xC4 and 0x02 share one 400-byte buffer, and 0x45 and 0x4A share another; the
  // other modes have none.
  const Case cases[] = {{0xC1, 0x93F8}, {0xC4, 0x93F8}, {0x02, 0x93F8}, {0x0C, 0xBF54}, {0x45, 0xBEC8},
                        {0x4A, 0xBEC8}, {0x03, 0},      {0x06, 0},      {0x07, 0},      {0x09, 0},
                        {0x0D, 0},      {0x88, 0},      {0x4B, 0},      {0x4F, 0}};
  for (const Case& c : cases) {
    fw::MODE_Main = c.mode;
    const std::span<uint8_t> h = fw::HistoryBuffer();
    if (c.address == 0) {
      EXPECT_TRUE(h.empty()) << std::hex << int{c.mode};
    } else {
      EXPECT_EQ(h.size(), 400u);
      // The address is in the emulated RAM map, so it is offset by RamStart to index EmuRam.
      EXPECT_EQ(h.data(), &emu::EmuRam[c.address - emu::RamStart]) << std::hex << int{c.mode};
    }
  }
}

TEST_F(HistoryTest, EntriesKeepTheirStateResultAndExpression) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateInputSub = fw::InputSubPolar;
  fw::StateConve = 3;
  fw::ComplexDispState = 1;
  Append({0x31, 0xA6, 0x32}, 0x03);
  fw::StateInputSub = fw::InputSubNone;
  Append({0x35}, 0x05, true);
  const std::span<uint8_t> h = fw::HistoryBuffer();
  // With StateInputSub at InputSubPolar the first header byte is 0x12; the next two are StateConve
  // (3) and ComplexDispState (1).
  const std::vector<uint8_t> first{0x12, 3, 1};
  EXPECT_EQ(std::vector<uint8_t>(h.begin(), h.begin() + 3), first);
  EXPECT_TRUE(HoldsNumber(&h[3], "3"));
  // 3 + 14 = 17: the expression starts after the header and number, the 0x23 at 20 closes it, and
  // the next entry starts at 21.
  EXPECT_EQ(h[17], 0x31);
  EXPECT_EQ(h[20], 0x23);
  EXPECT_EQ(h[21], 0x80) << "two numbers";
  EXPECT_TRUE(HoldsNumber(&h[21 + 3], "5"));
  EXPECT_TRUE(HoldsNumber(&h[21 + 3 + 14], "7"));
  EXPECT_EQ(h[21 + 3 + 28], 0x35);
  EXPECT_EQ(h[21 + 3 + 28 + 1], 0x23);
  // The second entry takes 3 + 28 + 1 + 1 = 33 bytes and ends at 53; the zero after it is unused
  // space.
  EXPECT_EQ(h[21 + 3 + 28 + 2], 0x00);
  EXPECT_EQ(fw::CurrentEntryIndex(), 2);
}

TEST_F(HistoryTest, AFullHistoryDropsJustEnoughOfTheOldestEntries) {
  fw::MODE_Main = fw::ModeCalculation;
  // A model of the buffer: entry sizes, oldest first, kept while they fit in 400 bytes.
  std::deque<std::vector<uint8_t>> model;
  // Size of an entry with one number: header, number, expression and closing byte.
  auto size_of = [](const std::vector<uint8_t>& e) { return 3 + 14 + e.size() + 1; };
  const std::size_t lengths[] = {40, 100, 7, 150, 60, 1, 199, 33, 120, 5, 90, 199, 199, 2};
  uint8_t token = 0x31;
  // At the start, 58 + 118 + 25 + 168 = 369 bytes fit. The 60-token entry adds 78 to make 447, so
  // the first entry (58) is dropped, leaving 389.
  for (std::size_t length : lengths) {
    const std::vector<uint8_t> expression(length, token);
    // Tokens cycle through 0x31-0x39, so neighbouring entries differ.
    token = token == 0x39 ? 0x31 : token + 1;
    Append(expression, 1);
    model.push_back(expression);
    std::size_t used = 0;
    for (const auto& e : model) used += size_of(e);
    while (used > 400) {
      used -= size_of(model.front());
      model.pop_front();
    }
    EXPECT_EQ(Expressions(), std::vector<std::vector<uint8_t>>(model.begin(), model.end())) << length;
    // The bytes after the last entry are zero.
    const std::span<uint8_t> h = fw::HistoryBuffer();
    for (std::size_t i = used; i < 400; ++i) ASSERT_EQ(h[i], 0) << i;
  }
}

TEST_F(HistoryTest, AnEntryLargerThanTheHistoryIsNotRecorded) {
  fw::MODE_Main = fw::ModeCalculation;
  // This entry takes 3 + 14 + 1 + 1 = 19 bytes, so the 398-byte entry below cannot fit beside it.
  Append({0x31}, 1);
  // 3 + 28 + 199 + 1 fits; the statement comes from a buffer longer than the line.
  std::vector<uint8_t> long_statement(380, 0x32);
  std::memcpy(emu::APPWORK.Data(), long_statement.data(), long_statement.size());
  emu::APPWORK[380] = 0;
  fw::pExecuteDisp = emu::APPWORK.Address();
  fw::AppendHistoryEntry();  // 3 + 14 + 380 + 1 = 398: fits after dropping the first
  EXPECT_EQ(Expressions().size(), 1u);
  EXPECT_EQ(Expressions()[0].size(), 380u);
  // Three more tokens make 383, and 3 + 14 + 383 + 1 = 401 is more than the whole 400 bytes. The
  // result area still holds one number.
  for (int i = 380; i < 383; ++i) emu::APPWORK[i] = 0x32;
  emu::APPWORK[383] = 0;
  fw::AppendHistoryEntry();  // 401 bytes: not recorded, nothing dropped
  EXPECT_EQ(Expressions().size(), 1u);
  EXPECT_EQ(Expressions()[0].size(), 380u);
}

TEST_F(HistoryTest, AStatementOfALineEndsAtItsSeparator) {
  fw::MODE_Main = fw::ModeCalculation;
  const std::vector<uint8_t> line{0x31, 0xA6, 0x32, 0x23, 0x33, 0xA8, 0x34};
  std::memcpy(emu::INPUTBUFTOP.Data(), line.data(), line.size());
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
  fw::AppendHistoryEntry();
  // Index 4 starts the second statement, which runs to the line's zero end.
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address() + 4;
  fw::AppendHistoryEntry();
  const std::vector<std::vector<uint8_t>> expected{{0x31, 0xA6, 0x32}, {0x33, 0xA8, 0x34}};
  EXPECT_EQ(Expressions(), expected);
}

TEST_F(HistoryTest, EntriesCountOnlyWhereTheStateLetsThemBeBrowsed) {
  struct Case {
    uint8_t mode, state_disp, sub_mode;
    uint8_t count;
  };
  // StateDisp 2 is a screen no application sets: anything but the calculation line.
  const Case cases[] = {
      {0xC1, fw::DispNone, 0, 2},        {0x45, fw::DispCalculation, 1, 2},
      {0x45, fw::DispCalculation, 8, 0}, {0x45, 2, 1, 0},
      {0x4A, fw::DispCalculation, 0, 2}, {0x4A, fw::DispValueView, 0, 0},
      {0x0C, fw::DispCalculation, 0, 2}, {0x0C, fw::DispList, 0, 0},
      {0x03, fw::DispCalculation, 0, 0},
  };
  for (const Case& c : cases) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    Append({0x31}, 1);
    Append({0x32}, 2);
    fw::StateDisp = c.state_disp;
    fw::MODE_sub = c.sub_mode;
    // Entries are counted in any state in 0xC1; in 0x45 on the calculation line with sub mode 1
    // but not 8; in 0x4A and 0x0C on the calculation line but not on the value view or the list.
    // 0x03 keeps no history.
    EXPECT_EQ(fw::CurrentEntryIndex(), c.count) << std::hex << int{c.mode} << " " << int{c.state_disp};
  }
}

TEST_F(HistoryTest, AnEntryGoesBackIntoTheLineWithItsResult) {
  fw::MODE_Main = fw::ModeCalculation;
  fw::StateInputSub = fw::InputSubRectangular;
  fw::StateConve = 4;
  Append({0x31, 0xA6, 0x32}, 0x03, true);
  fw::StateInputSub = fw::InputSubNone;
  fw::StateConve = 0;
  Append({0x35, 0xA8, 0x36}, 0x05);
  // 0x99 fills the line so that the zero written after the expression can be seen.
  std::memset(emu::INPUTBUFTOP.Data(), 0x99, 200);

  // DispNo 1 is the oldest entry, 2 the next.
  fw::DispNo = 1;
  fw::LoadEntryIntoInput();
  // Loading restores the input states saved with the entry and puts both numbers back in the
  // result area.
  EXPECT_EQ(fw::StateInput, fw::InputResultBrowsed);
  EXPECT_EQ(fw::StateInputSub, fw::InputSubRectangular);
  EXPECT_EQ(fw::StateConve, 4);
  EXPECT_TRUE(HoldsNumber(emu::KEKKADATA.Data(), "3"));
  EXPECT_TRUE(HoldsNumber(emu::KEKKADATA.Data() + 14, "7"));
  const std::vector<uint8_t> line{0x31, 0xA6, 0x32, 0x00};
  EXPECT_EQ(std::vector<uint8_t>(emu::INPUTBUFTOP.Data(), emu::INPUTBUFTOP.Data() + 4), line);

  // The second number is spoiled first, so the zero found afterwards comes from the one-number
  // entry.
  std::memset(emu::KEKKADATA.Data() + 14, 0x66, 14);
  fw::DispNo = 2;
  fw::LoadEntryIntoInput();
  EXPECT_TRUE(HoldsNumber(emu::KEKKADATA.Data(), "5"));
  EXPECT_TRUE(HoldsNumber(emu::KEKKADATA.Data() + 14, "0")) << "one number kept: the second is zero";
  EXPECT_EQ(emu::INPUTBUFTOP[0], 0x35);
  EXPECT_EQ(fw::StateInputSub, fw::InputSubNone);
}

TEST_F(HistoryTest, NumbersOutsideTheEntriesChangeNothing) {
  fw::MODE_Main = fw::ModeCalculation;
  Append({0x31}, 1);
  // DispNo counts from 1; 0, or a number past the only entry, leaves the input state as it was.
  for (uint8_t shown : {uint8_t{0}, uint8_t{2}, uint8_t{255}}) {
    fw::DispNo = shown;
    fw::StateInput = fw::InputListResults;
    fw::LoadEntryIntoInput();
    EXPECT_EQ(fw::StateInput, fw::InputListResults) << int{shown};
  }
}

TEST_F(HistoryTest, AnEntryLongerThanTheLineIsCut) {
  fw::MODE_Main = fw::ModeCalculation;
  // A 250-token statement fits the history (3 + 14 + 250 + 1 = 268 bytes) but not the 200-byte
  // line.
  std::vector<uint8_t> statement(250, 0x34);
  std::memcpy(emu::APPWORK.Data(), statement.data(), statement.size());
  fw::pExecuteDisp = emu::APPWORK.Address();
  fw::AppendHistoryEntry();
  std::memset(emu::CALCBUFTOP.Data(), 0x99, 200);
  fw::DispNo = 1;
  // The line keeps 199 tokens, and its last byte becomes the terminator.
  fw::LoadEntryIntoInput();
  EXPECT_EQ(emu::INPUTBUFTOP[198], 0x34);
  EXPECT_EQ(emu::INPUTBUFTOP[199], 0x00);
  EXPECT_EQ(emu::CALCBUFTOP[0], 0x99) << "nothing past the line";
}

TEST_F(HistoryTest, ArrowsShowWhichWaysMoreEntriesLie) {
  struct Case {
    uint8_t mode, entries, shown;
    uint8_t arrows;
  };
  // YajirushiSymbol bit 0x01 marks older entries and 0x02 newer ones. Of three entries, the oldest
  // gets 0x02, the middle both and the newest 0x01. Mode 0x4A shows no arrow for its lone entry.
  const Case cases[] = {
      {0xC1, 3, 1, 0x02}, {0xC1, 3, 2, 0x03}, {0xC1, 3, 3, 0x01},
      {0xC1, 1, 1, 0x01},  // a lone entry in the calculation still points back
      {0x4A, 1, 1, 0x00}, {0x0C, 2, 1, 0x02}, {0x0C, 2, 2, 0x01},
  };
  for (const Case& c : cases) {
    dorvelle::test::ResetMachine();
    fw::MODE_Main = c.mode;
    fw::StateDisp = fw::DispCalculation;
    for (uint8_t i = 0; i < c.entries; ++i) Append({static_cast<uint8_t>(0x31 + i)}, 1);
    fw::DispNo = c.shown;
    fw::LoadEntryIntoInput();
    EXPECT_EQ(fw::YajirushiSymbol, c.arrows)
        << std::hex << int{c.mode} << " " << int{c.entries} << " " << int{c.shown};
  }
}

}  // namespace
