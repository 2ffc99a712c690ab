// Matrix and vector lines through the calculation entry: the values of sums and differences
// against tests/oracle/matrix_sums.py (Python fractions), and the routing's choice of entry,
// operands and temporary slots, seen by a recorder put under one MatrixOpTable entry.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/matrix_op_table.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screen_states.h"
#include "runtime/emu_memory.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// A line whose value is a matrix or vector ends by finishing its elements, which succeeds.
uint8_t EndStatus(uint8_t status) {
  return status;
}

uint16_t ElementAddress(uint8_t slot, unsigned row, unsigned column) {
  return static_cast<uint16_t>(fw::MatrixBlockOf(slot) + fw::BcdBytes * (4 * row + column));
}

// What an entry of MatrixOpTable saw at its (last) call.
struct SeenAtCall {
  int calls = 0;
  uint8_t slot0 = 0;
  uint8_t slot1 = 0;
  uint8_t mask = 0;
};

SeenAtCall& Seen() {
  static SeenAtCall seen;
  return seen;
}

void Watch() {
  SeenAtCall& seen = Seen();
  ++seen.calls;
  seen.slot0 = emu::EmuRam[emu::Regs.ER(0) - emu::RamStart];
  seen.slot1 = emu::EmuRam[emu::Regs.ER(0) + 28 - emu::RamStart];
  seen.mask = fw::Sikisyori2;
  emu::Regs.R[0] = 0;
}

// While alive, the entry's routine is Watch.
class WatchedEntry {
 public:
  explicit WatchedEntry(uint16_t entry) {
    const auto slot = static_cast<uint16_t>(emu::CodeTableAddress(fw::MatrixOpTable) + 2 * entry);
    id_ = static_cast<uint16_t>(emu::DataImage[slot] | (emu::DataImage[slot + 1] << 8));
    original_ = emu::CodeIdMap.at(id_);
    emu::CodeIdMap[id_] = Watch;
    Seen() = SeenAtCall{};
  }
  ~WatchedEntry() { emu::CodeIdMap[id_] = original_; }
  WatchedEntry(const WatchedEntry&) = delete;
  WatchedEntry& operator=(const WatchedEntry&) = delete;

 private:
  uint16_t id_ = 0;
  emu::Routine original_ = nullptr;
};

class MatrixTest : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    fw::StateDisp = fw::DispCalculation;  // where matrix results are shown
    for (unsigned slot = 0; slot < fw::MatrixSlotCount; ++slot) Put(static_cast<uint8_t>(slot), "-");
  }

  // "RxC:e,e,..." row by row; "-" leaves the slot undefined (its block zero).
  static void Put(uint8_t slot, const std::string& text) {
    std::memset(&emu::EmuRam[fw::MatrixBlockOf(slot) - emu::RamStart], 0, fw::MatrixBlockBytes);
    fw::MatKanriAll[slot].bGyou = 0;
    fw::MatKanriAll[slot].bRetu = 0;
    if (text == "-") return;
    const unsigned rows = static_cast<unsigned>(text[0] - '0');
    const unsigned columns = static_cast<unsigned>(text[2] - '0');
    fw::MatKanriAll[slot].bGyou = static_cast<uint8_t>(rows);
    fw::MatKanriAll[slot].bRetu = static_cast<uint8_t>(columns);
    std::stringstream elements(text.substr(4));
    std::string item;
    for (unsigned i = 0; std::getline(elements, item, ','); ++i)
      PutNumber(ElementAddress(slot, i / columns, i % columns), Num(item));
  }

  static ::testing::AssertionResult Holds(uint8_t slot, const std::string& text) {
    const unsigned rows = static_cast<unsigned>(text[0] - '0');
    const unsigned columns = static_cast<unsigned>(text[2] - '0');
    if (fw::MatKanriAll[slot].bGyou != rows || fw::MatKanriAll[slot].bRetu != columns)
      return ::testing::AssertionFailure() << "slot " << int{slot} << " is " << int{fw::MatKanriAll[slot].bGyou}
                                           << "x" << int{fw::MatKanriAll[slot].bRetu};
    std::stringstream elements(text.substr(4));
    std::string item;
    for (unsigned i = 0; std::getline(elements, item, ','); ++i) {
      auto same = SameNumber(NumberAt(ElementAddress(slot, i / columns, i % columns)), Num(item));
      if (!same) return same << " (element " << i << ")";
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(MatrixTest, SumsAndDifferencesAgainstTheOracle) {
  const auto rows = ReadOracleTable("matrix_sums.txt");
  ASSERT_GT(rows.size(), 30u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    ASSERT_EQ(f.size(), 8u) << row.line;
    for (uint8_t slot = 0; slot < 3; ++slot) Put(slot, f[2 + slot]);
    fw::MODE_Main = static_cast<uint8_t>(std::stoi(f[0], nullptr, 16));
    const ScanOutcome outcome = RunCalcEntry(HexBytes(f[1]), row.line);
    const auto status = static_cast<uint8_t>(std::stoi(f[5], nullptr, 16));
    EXPECT_EQ(outcome.status, EndStatus(status)) << row.line;
    // Every line here leaves its result in the first temporary.
    if (status == 0) { EXPECT_TRUE(Holds(fw::FirstTempSlot, f[6])) << row.line; }
  }
}

struct RouteCase {
  const char* what;
  uint8_t mode;
  std::vector<uint8_t> tokens;
  uint16_t entry;     // recorded entry
  uint8_t status;     // of the line
  int calls;          // of the recorded entry
  uint8_t slot0;      // byte 0 of the left operand at the (last) call
  uint8_t slot1;      // byte 0 of the right operand, or 0 unchecked
  uint8_t mask;       // Sikisyori2 at the call (after the line when there is none)
  uint8_t copied_to;  // temporary holding a copy of slot 0 (A), or 0
};

TEST_F(MatrixTest, RoutingChoosesTheEntryAndTheTemporaries) {
  const std::vector<uint8_t> A = {0xFB, 0x20}, B = {0xFB, 0x21}, VA = {0xFB, 0x25}, VB = {0xFB, 0x26};
  auto line = [](std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const RouteCase cases[] = {
      {"VctA+VctB: a copy of A in slot 5, B kept", 7, line({VA, {0xA6}, VB}), 9, 0, 1, 0x95, 0x91, 0x80, 5},
      {"(MatA+MatB)+MatA reuses slot 5", 7, line({{0x60}, A, {0xA6}, B, {0xD0, 0xA6}, A}), 9, 0, 2, 0x65, 0x60, 0x80, 0},
      {"2xMatA exchanges the operands", 7, line({{0x32, 0xA8}, A}), 11, 0, 1, 0x65, 0, 0x80, 5},
      {"MatAxVctA", 7, line({A, {0xA8}, VA}), 14, 0, 1, 0x65, 0x90, 0x80, 5},
      {"MatAxMatB", 7, line({A, {0xA8}, B}), 15, 0, 1, 0x65, 0x61, 0x80, 5},
      {"MatA/2", 7, line({A, {0xA9, 0x32}}), 12, 0, 1, 0x65, 0, 0x80, 5},
      {"MatA squared: slot 1 keeps A", 7, line({A, {0xD5}}), 7, 0, 1, 0x65, 0x60, 0x80, 5},
      {"MatA cubed", 6, line({A, {0xD6}}), 8, 0, 1, 0x65, 0x60, 0x98, 5},
      {"Det(MatA+MatB) releases the sum's slot", 7, line({{0x6A}, A, {0xA6}, B, {0xD0}}), 3, 0, 1, 0x65, 0, 0x00, 0},
      {"Abs(VctA) works on A itself", 7, line({{0x68}, VA, {0xD0}}), 0, 0, 1, 0x90, 0, 0x00, 0},
      {"Trn(MatA)", 7, line({{0x6B}, A, {0xD0}}), 4, 0, 1, 0x65, 0, 0x80, 5},
      {"-MatA", 7, line({{0xC0}, A}), 5, 0, 1, 0x65, 0, 0x80, 5},
      {"UnitV(VctA)", 7, line({{0x92}, VA, {0xD0}}), 19, 0, 1, 0x95, 0, 0x80, 5},
      {"VctA.VctB gives a number", 7, line({VA, {0xAB}, VB}), 13, 0, 1, 0x90, 0x91, 0x00, 0},
      {"Identity(3) in the matrix application", 6, {0x91, 0x33, 0xD0}, 18, 0, 1, 0x65, 0, 0x98, 0},
      // Three temporaries in the matrix application, five elsewhere.
      {"a fourth temporary in the matrix application", 6,
       line({{0xC0}, A, {0xA6, 0x60, 0xC0}, A, {0xA6, 0x60, 0xC0}, A, {0xA6, 0x60, 0xC0}, A, {0xD0, 0xD0}}), 5, 7,
       3, 0x67, 0, 0xF8, 0},
      {"four temporaries elsewhere", 7,
       line({{0xC0}, A, {0xA6, 0x60, 0xC0}, A, {0xA6, 0x60, 0xC0}, A, {0xA6, 0x60, 0xC0}, A, {0xD0, 0xD0}}), 5, 0,
       4, 0x68, 0, 0xF0, 0},
      // Combinations with no meaning are refused before any temporary is taken.
      {"Det(VctA)", 7, line({{0x6A}, VA, {0xD0}}), 3, 2, 0, 0, 0, 0x00, 0},
      {"Trn(VctA)", 7, line({{0x6B}, VA, {0xD0}}), 4, 2, 0, 0, 0, 0x00, 0},
      {"Ref(VctA)", 7, line({{0x85}, VA, {0xD0}}), 16, 2, 0, 0, 0, 0x00, 0},
      {"UnitV(MatA)", 7, line({{0x92}, A, {0xD0}}), 19, 2, 0, 0, 0, 0x00, 0},
      {"MatA and MatB", 7, line({A, {0xA3}, B}), 9, 2, 0, 0, 0, 0x00, 0},
      {"3+MatA", 7, line({{0x33, 0xA6}, A}), 9, 3, 0, 0, 0, 0x00, 0},
      {"MatD undefined", 7, {0xFB, 0x23}, 9, 15, 0, 0, 0, 0x00, 0},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(c.what);
    Put(0, "2x2:1,2,3,4");
    Put(1, "2x2:5,6,7,8");
    fw::MODE_Main = c.mode;
    WatchedEntry watched(c.entry);
    const ScanOutcome outcome = RunCalcEntry(c.tokens, c.what);
    EXPECT_EQ(outcome.status, EndStatus(c.status));
    const SeenAtCall& seen = Seen();
    EXPECT_EQ(seen.calls, c.calls);
    if (c.calls > 0) {
      EXPECT_EQ(seen.slot0, c.slot0);
      if (c.slot1 != 0) { EXPECT_EQ(seen.slot1, c.slot1); }
      EXPECT_EQ(seen.mask, c.mask);
    } else {
      EXPECT_EQ(fw::Sikisyori2, c.mask);
    }
    if (c.copied_to != 0) { EXPECT_TRUE(Holds(c.copied_to, "2x2:1,2,3,4")); }
  }
}

TEST_F(MatrixTest, SlotCopiesStayInsideTheTenSlots) {
  Put(0, "2x3:1,2,3,4,5,6");
  emu::EmuRam[fw::MatrixBlockOf(0) + 200 - emu::RamStart] = 0x5A;  // outside the rows in use
  emu::Regs.R[4] = 0x60;
  emu::Regs.R[5] = 0x64;
  fw::CopyMatrixSlotC();
  EXPECT_TRUE(Holds(4, "2x3:1,2,3,4,5,6"));
  EXPECT_EQ(emu::EmuRam[fw::MatrixBlockOf(4) + 200 - emu::RamStart], 0x5A);
  // Onto itself: nothing changes.
  emu::Regs.R[4] = 4;
  emu::Regs.R[5] = 4;
  fw::CopyMatrixSlotC();
  EXPECT_TRUE(Holds(4, "2x3:1,2,3,4,5,6"));
  // Slot 10 and above name no block: nothing is read or written.
  const uint8_t after_slots = emu::EmuRam[fw::MatrixBlockOf(10) - emu::RamStart];
  emu::Regs.R[0] = 12;
  emu::Regs.R[1] = 0;
  fw::CopyMatrixSlot();
  emu::Regs.R[0] = 1;
  emu::Regs.R[1] = 15;
  fw::CopyMatrixSlot();
  EXPECT_EQ(emu::EmuRam[fw::MatrixBlockOf(10) - emu::RamStart], after_slots);
  EXPECT_EQ(fw::MatKanriAll[1].bGyou, 0);
  // The answer slot from a reference.
  Put(2, "1x3:7,8,9");
  const uint8_t reference[14] = {0x92};
  emu::EmuStore(0xC100, reference, sizeof reference);
  emu::Regs.SetER(0, 0xC100);
  fw::CopyMatrixSlotB();
  EXPECT_TRUE(Holds(4, "1x3:7,8,9"));
}

}  // namespace
