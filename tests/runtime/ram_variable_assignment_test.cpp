// Assigning one RAM variable to another copies the value in RAM; each keeps its own address.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/emu_memory.h"
#include "runtime/ram_variable.h"
#include "tests/support/machine_fixture.h"

namespace {

using namespace dorvelle::test;

constexpr uint16_t kFirst = 0x9A00;
constexpr uint16_t kSecond = 0x9A10;

inline constexpr emu::RamU16 kDeclaredFirst{kFirst};
inline constexpr emu::RamU16 kDeclaredSecond{kSecond};

// Two fields of a record, handed out by value as the firmware's tables of sizes do.
struct SizePair {
  emu::RamU8 rows;
  emu::RamU8 columns;
};
SizePair SizesAt(uint16_t address) {
  return SizePair{emu::RamU8{address}, emu::RamU8{static_cast<uint16_t>(address + 1)}};
}

class RamVariableAssignmentTest : public MachineTest {};

TEST_F(RamVariableAssignmentTest, CopiesTheValueAndKeepsTheAddress) {
  emu::RamU16 first{kFirst};
  emu::RamU16 second{kSecond};
  second = 0xBEEF;
  first = 0x1111;

  first = second;
  EXPECT_EQ(first.Address(), kFirst);
  EXPECT_EQ(emu::EmuRam[kFirst - emu::RamStart], 0xEF);
  EXPECT_EQ(emu::EmuRam[kFirst + 1 - emu::RamStart], 0xBE);
  EXPECT_EQ(second.Get(), 0xBEEF);

  // Writing the first afterwards leaves the second alone: no address was shared.
  first = 0x2222;
  EXPECT_EQ(second.Get(), 0xBEEF);
}

TEST_F(RamVariableAssignmentTest, DeclaredVariablesAndFieldsOfTemporaryRecords) {
  kDeclaredSecond = 0x0102;
  kDeclaredFirst = kDeclaredSecond;
  EXPECT_EQ(kDeclaredFirst.Get(), 0x0102);

  // The transpose of a size record through fields of records handed out by value.
  SizesAt(kFirst).rows = 3;
  SizesAt(kFirst).columns = 1;
  const uint8_t rows = SizesAt(kFirst).rows;
  SizesAt(kFirst).rows = SizesAt(kFirst).columns;
  SizesAt(kFirst).columns = rows;
  EXPECT_EQ(SizesAt(kFirst).rows.Get(), 1);
  EXPECT_EQ(SizesAt(kFirst).columns.Get(), 3);

  // A whole record assigned to another copies both values.
  SizePair target = SizesAt(kSecond);
  target = SizesAt(kFirst);
  EXPECT_EQ(target.rows.Address(), kSecond);
  EXPECT_EQ(SizesAt(kSecond).rows.Get(), 1);
  EXPECT_EQ(SizesAt(kSecond).columns.Get(), 3);
}

}  // namespace
