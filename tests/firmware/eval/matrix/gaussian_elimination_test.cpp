// The elimination kernels on matrix areas in RAM: linear systems and determinants against
// tests/oracle/linear_systems.py (Python fractions, mpmath), and the inverse's failure path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "firmware/apps/matrix_kernels.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "tests/support/bcd_oracle_table.h"
#include "tests/support/eval_fixture.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// The value CallCompareOperandCopies returns when its two numbers are equal, which is the only
// result Matches accepts as a match.
constexpr uint8_t kEqual = 0x01;
constexpr uint8_t kSlotA = 5;
constexpr uint8_t kSlotB = 6;

// Splits an oracle field at commas and turns each underscore into a space, so "1_2/3" becomes the
// mixed fraction "1 2/3". An empty field gives no items, and a trailing comma adds no empty item.
std::vector<std::string> Items(const std::string& text) {
  std::vector<std::string> items;
  std::stringstream stream(text);
  std::string item;
  while (std::getline(stream, item, ',')) {
    std::replace(item.begin(), item.end(), '_', ' ');
    items.push_back(item);
  }
  return items;
}

// MatrixBlockOf gives an address in emulated memory; subtracting RamStart turns it into an index
// into the host's EmuRam array, so writes through this span are what the kernels read.
std::span<uint8_t> Area(uint8_t slot) {
  return std::span<uint8_t>(&emu::EmuRam[fw::MatrixBlockOf(slot) - emu::RamStart], fw::MatrixBlockBytes);
}

// A block keeps four elements per row whatever the order, so row 1, column 2 of a 2 x 2 matrix is
// element 4 * 1 + 2 = 6, at 6 * BcdBytes from the block's start.
uint8_t* Cell(uint8_t slot, unsigned row, unsigned column) {
  return Area(slot).data() + fw::BcdBytes * (4 * row + column);
}

// Copies the element out, so later kernel runs cannot change a value that is already being
// checked.
BcdNumber CellValue(uint8_t slot, unsigned row, unsigned column) {
  BcdNumber number{};
  std::memcpy(number.data(), Cell(slot, row, column), fw::BcdBytes);
  return number;
}

::testing::AssertionResult Matches(BcdNumber actual, const std::string& expected, long double tolerance) {
  // Parses the expected text as an exact value, so fractions such as "1/3" are compared as values.
  const BcdNumber want = ExactValue(expected);
  if (tolerance == 0) {
    if (emu::CallCompareOperandCopies(actual.data(), want.data()) == kEqual)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << BcdText(actual) << " where exactly " << expected << " was expected";
  }
  // Turns the actual value into a decimal through the engine at NumberAddressA, with ER0 naming
  // it, so the subtraction works on a decimal.
  PutNumber(NumberAddressA, actual);
  emu::Regs.SetER(0, NumberAddressA);
  fw::BcdNormalizeCode3();
  BcdNumber difference = NumberAt(NumberAddressA);
  // Subtracts the expected value in place; the absolute value of the difference is then compared
  // with the tolerance.
  emu::CallBcdSubAlt(difference.data(), want.data());
  const long double error = std::fabs(Approximate(DecimalFromNumber(difference)));
  // A first byte of 0xF0 or more marks an error value rather than a difference, so it fails even
  // when its approximation is small.
  if (difference[0] < 0xF0 && error <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << BcdText(actual) << " where " << expected << " within " << tolerance << " was expected";
}

class GaussianEliminationTest : public EvalTest {};

TEST_F(GaussianEliminationTest, SystemsAndDeterminantsAgainstTheOracle) {
  const auto rows = ReadOracleTable("linear_systems.txt");
  ASSERT_GT(rows.size(), 40u);
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    // There are seven fields: the kind, the order n, A row by row, the right-hand side, the
    // expected value, the tolerance, and a label that the rows-of-five test reads.
    ASSERT_EQ(f.size(), 7u) << row.line;
    const auto n = static_cast<uint8_t>(std::stoi(f[1]));
    // Both blocks are cleared, so elements left by an earlier, larger system cannot take part in
    // this one.
    std::fill(Area(kSlotA).begin(), Area(kSlotA).end(), 0);
    std::fill(Area(kSlotB).begin(), Area(kSlotB).end(), 0);
    const auto a = Items(f[2]);
    // Elements come in rows of n and go into rows of four: with n = 3, item 5 goes to row 1,
    // column 2.
    for (unsigned i = 0; i < a.size(); ++i) {
      const BcdNumber v = ExactValue(a[i]);
      std::memcpy(Cell(kSlotA, i / n, i % n), v.data(), fw::BcdBytes);
    }
    const long double tolerance = std::stold(f[5]);
    if (f[0] == "det") {
      // The determinant is written into the first element of slot B, which is read back at row 0,
      // column 0.
      const auto status = fw::DeterminantByElimination(Area(kSlotB).first(fw::BcdBytes), Area(kSlotA), n);
      EXPECT_EQ(status, 0) << row.line;
      EXPECT_TRUE(Matches(CellValue(kSlotB, 0, 0), f[4], tolerance)) << row.line;
      continue;
    }
    // The right-hand side becomes column 0 of slot B; MatrixCommandB leaves the solution in column
    // 0 of slot A.
    const auto b = Items(f[3]);
    for (unsigned i = 0; i < b.size(); ++i) {
      const BcdNumber v = ExactValue(b[i]);
      std::memcpy(Cell(kSlotB, i, 0), v.data(), fw::BcdBytes);
    }
    const uint8_t status = fw::MatrixCommandB(Area(kSlotA), Area(kSlotB), n);
    if (f[4] == "singular") {
      // A singular system gives status 3, and slot B's first element becomes 0xF3, which is 0xF0 |
      // 3.
      EXPECT_EQ(status, 3) << row.line;
      EXPECT_EQ(CellValue(kSlotB, 0, 0)[0], 0xF3) << row.line;
      continue;
    }
    ASSERT_EQ(status, 0) << row.line;
    const auto x = Items(f[4]);
    for (unsigned i = 0; i < x.size(); ++i)
      EXPECT_TRUE(Matches(CellValue(kSlotA, i, 0), x[i], tolerance)) << row.line;
  }
}

// The same systems laid out in rows of five numbers and reduced as Rref( reduces them.
TEST_F(GaussianEliminationTest, SystemsReducedInRowsOfFive) {
  // The augmented system is kept in rows of 70 bytes, room for five numbers, and the 280 bytes
  // hold four such rows. The solution area holds the unknowns one after another.
  constexpr uint16_t kSystem = 0xC248;
  constexpr uint16_t kSolution = 0xC400;
  auto buffer = [](uint16_t address, unsigned bytes) {
    return std::span<uint8_t>(&emu::EmuRam[address - emu::RamStart], bytes);
  };
  // Row r starts 70 * r bytes in, and the column n after A holds the right-hand side. For n = 3, b
  // goes in the fourth number of each row.
  auto cell = [](unsigned row, unsigned column) {
    return static_cast<uint16_t>(kSystem + 70 * row + fw::BcdBytes * column);
  };
  const auto rows = ReadOracleTable("linear_systems.txt");
  int solved = 0;
  for (const OracleRow& row : rows) {
    const auto& f = row.fields;
    if (f[0] != "solve") continue;
    const auto n = static_cast<uint8_t>(std::stoi(f[1]));
    // Clears all four rows, so entries of an earlier system do not stay in the rows or columns
    // beyond n.
    std::fill_n(&emu::EmuRam[kSystem - emu::RamStart], 280, 0);
    const auto a = Items(f[2]);
    const auto b = Items(f[3]);
    for (unsigned i = 0; i < a.size(); ++i) PutNumber(cell(i / n, i % n), ExactValue(a[i]));
    for (unsigned i = 0; i < b.size(); ++i) PutNumber(cell(i, n), ExactValue(b[i]));
    const uint8_t status = fw::SolveLinearSystem(buffer(kSystem, 280), buffer(kSolution, 56), n);
    // The elimination counts a new row's element below 1e-10 as zero: the pivot 1e-12 of
    // the nearly singular system is gone, where the LU kernel still solves it.
    if (f[4] == "singular" || f[6] == "nearly_singular") {
      EXPECT_EQ(status, 3) << row.line;
      continue;
    }
    ASSERT_EQ(status, 0) << row.line;
    // Counting the solved rows lets the final check show that the table still reaches the solver
    // and is not only skipped.
    ++solved;
    const auto x = Items(f[4]);
    const long double tolerance = std::stold(f[5]);
    for (unsigned i = 0; i < x.size(); ++i)
      EXPECT_TRUE(Matches(NumberAt(static_cast<uint16_t>(kSolution + fw::BcdBytes * i)), x[i], tolerance))
          << row.line;
  }
  EXPECT_GT(solved, 20);
}

TEST_F(GaussianEliminationTest, SystemReductionStopsAtTheBreak) {
  // The host reports the break at its third poll, which is before the reduction of this system can
  // end.
  host_->BreakAtPoll(3);
  std::fill_n(&emu::EmuRam[0xC248 - emu::RamStart], 280, 0);
  // Puts 2 on the diagonal of the first three rows; 70 * i + 14 * i is element (i, i).
  for (unsigned i = 0; i < 3; ++i) PutNumber(static_cast<uint16_t>(0xC248 + 70 * i + 14 * i), Num("2"));
  // The stack pointer is saved, so the test can show that the break path unwinds everything it
  // pushed.
  const uint16_t sp = emu::Regs.SP;
  EXPECT_EQ(fw::SolveLinearSystem(std::span<uint8_t>(&emu::EmuRam[0xC248 - emu::RamStart], 280),
                                  std::span<uint8_t>(&emu::EmuRam[0xC400 - emu::RamStart], 56), 7),
            1);
  EXPECT_EQ(emu::Regs.SP, sp);
}

// The inverse works on a copy: a singular matrix leaves the slot as it was and the
// reference holds the status; the identity comes back unchanged.
TEST_F(GaussianEliminationTest, InverseOfTheSlotAReferenceNames) {
  // The reference number lives at NumberAddressA; MatrixCommandA reads the slot from it and writes
  // the status back into it.
  const uint16_t reference = NumberAddressA;
  auto run = [&](const std::vector<const char*>& elements, uint8_t n) {
    std::fill(Area(kSlotA).begin(), Area(kSlotA).end(), 0);
    for (unsigned i = 0; i < elements.size(); ++i) {
      const BcdNumber v = ExactValue(elements[i]);
      std::memcpy(Cell(kSlotA, i / n, i % n), v.data(), fw::BcdBytes);
    }
    // The lead byte 0x60 | slot names the slot; here it is 0x65.
    PutNumber(reference, BcdNumber{static_cast<uint8_t>(0x60 | kSlotA)});
    return fw::MatrixCommandA(std::span<uint8_t>(&emu::EmuRam[reference - emu::RamStart], fw::BcdBytes), n);
  };
  // Row 2 is twice row 1, so the matrix is singular. The status is 3, the reference becomes 0xF3,
  // and element (1, 3) still holds its original 8.
  EXPECT_EQ(run({"1", "2", "3", "4", "2", "4", "6", "8", "0", "1", "0", "1", "5", "3", "1", "0"}, 4), 3);
  EXPECT_EQ(NumberAt(reference)[0], 0xF3);
  EXPECT_TRUE(SameNumber(CellValue(kSlotA, 1, 3), ExactValue("8")));
  EXPECT_EQ(run({"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"}, 4), 0);
  for (unsigned r = 0; r < 4; ++r)
    for (unsigned c = 0; c < 4; ++c) EXPECT_TRUE(Matches(CellValue(kSlotA, r, c), r == c ? "1" : "0", 0));
  // [[0, 2], [3, 0]] needs the row exchange: its inverse is [[0, 1/3], [1/2, 0]].
  EXPECT_EQ(run({"0", "2", "3", "0"}, 2), 0);
  EXPECT_TRUE(Matches(CellValue(kSlotA, 0, 1), "1/3", 0));
  EXPECT_TRUE(Matches(CellValue(kSlotA, 1, 0), "0.5", 0));
  EXPECT_TRUE(Matches(CellValue(kSlotA, 0, 0), "0", 0));
  // A slot beyond the ten is refused.
  PutNumber(reference, BcdNumber{0x6C});
  EXPECT_EQ(fw::MatrixCommandA(std::span<uint8_t>(&emu::EmuRam[reference - emu::RamStart], fw::BcdBytes), 2),
            3);
}

// The service of converted code: the order on top of the stack, the destination marked on a
// failure, and 3 for an address that maps nowhere.
TEST_F(GaussianEliminationTest, DeterminantService) {
  std::fill(Area(kSlotA).begin(), Area(kSlotA).end(), 0);
  // A cyclic permutation of four rows: three exchanges give the identity, so the determinant is
  // (-1)^3 = -1.
  const char* m[] = {"0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "1", "0", "0", "0"};
  for (unsigned i = 0; i < 16; ++i) {
    const BcdNumber v = ExactValue(m[i]);
    std::memcpy(Cell(kSlotA, i / 4, i % 4), v.data(), fw::BcdBytes);
  }
  // The service reads the order from the top of the stack, so the two bytes must be pushed before
  // the call.
  const uint8_t order[2] = {4, 4};
  const uint16_t sp = emu::Regs.SP;
  // EmuPush returns zero when the push fails, and then the call would read no order.
  ASSERT_NE(emu::EmuPush(order, 2), 0u);
  // ER0 is the destination of the determinant and ER2 the block of the matrix.
  emu::Regs.SetER(0, NumberAddressA);
  emu::Regs.SetER(2, fw::MatrixBlockOf(kSlotA));
  fw::SvcMatrixDeterminant();
  EXPECT_EQ(emu::Regs.R[0], 0);
  EXPECT_TRUE(Matches(NumberAt(NumberAddressA), "-1", 0));  // three exchanges
  // 0x0100 maps to no RAM, so the service gives status 3.
  emu::Regs.SetER(0, 0x0100);
  fw::SvcMatrixDeterminant();
  EXPECT_EQ(emu::Regs.R[0], 3);
  uint8_t dropped[2];
  // The service leaves the pushed order on the stack; popping it must bring SP back to where it
  // was.
  emu::EmuPop(dropped, 2);
  EXPECT_EQ(emu::Regs.SP, sp);
}

}  // namespace
