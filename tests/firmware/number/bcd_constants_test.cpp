/*
 * Checks BcdConstImage, the run of 14-byte number records placed at the fixed emulated address
 * 0x121C. Records 0-8 are checked byte for byte, both in the host array and in the copy seen
 * through emulated memory. Some kernel-table rows are checked against fixed bytes, and the image's
 * end address is pinned so that the data objects after it keep their places.
 */
#include "firmware/number/bcd_constants.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "tests/support/machine_fixture.h"

namespace {

class BcdConstImageTest : public dorvelle::test::MachineTest {};

// Records 0-8 in memory form, one after the other from 0x121C.
TEST_F(BcdConstImageTest, HoldsTheSmallIntegersInMemoryForm) {
  using Record = std::array<uint8_t, 14>;
  // The rows show the layout: digits start in byte 0, byte 12 holds the power of ten (0x01 for 32,
  // 0x02 for 100, 0x03 for 1000), and byte 13 is 0x01 for any nonzero value and 0x00 for zero.
  const Record expected[] = {
      {0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00},     // 0: fourteen zero bytes
      {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01},     // 1
      {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01},     // 2
      {0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01},     // 3
      {0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01},     // 4
      {0x03, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0x01},  // 32
      {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01},     // 100
      {0x02, 0x56, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x01},  // 256
      {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x01},     // 1000
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    // Records follow each other with no gap, so record 8 lies at 0x121C + 112 = 0x128C.
    const uint16_t address = static_cast<uint16_t>(0x121C + 14 * i);
    EXPECT_EQ(emu::DataObjectAddress(&fw::BcdConstImage[i]), address);
    EXPECT_EQ(fw::BcdConstImage[i], expected[i]);
    const uint8_t* copy = emu::EmuHostAddress(address);
    // The ASSERT ends the case before std::equal would read through a null pointer.
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), copy));
  }
}

// The kernel tables: a fraction 0.d1 .. d26 stored lowest byte first, log10(e) in work
// order. Every record against the exact value comes from the data-image oracle.
TEST_F(BcdConstImageTest, TellingRowsOfTheKernelTables) {
  using Record = std::array<uint8_t, 14>;
  struct Row {
    std::size_t record;
    Record bytes;
  };
  // Each row pairs a record index with its full expected bytes. Records 35 and 36 differ only in
  // their first two bytes.
  const Row rows[] = {
      {10, {0x00, 0x89, 0x73, 0x13, 0x52, 0x19, 0x81, 0x39, 0x66, 0x95, 0x99, 0x02, 0x01, 0x03}},
      {11, {0x00, 0x97, 0x99, 0x01, 0x75, 0x40, 0x50, 0x22, 0x58, 0x51, 0x68, 0x92, 0x13, 0x04}},
      {35, {0x00, 0x89, 0x12, 0x51, 0x76, 0x82, 0x51, 0x32, 0x90, 0x81, 0x44, 0x29, 0x34, 0x04}},
      {36, {0x99, 0x00, 0x12, 0x51, 0x76, 0x82, 0x51, 0x32, 0x90, 0x81, 0x44, 0x29, 0x34, 0x04}},
      {37, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05}},
      {38, {0x00, 0x24, 0x54, 0x99, 0x02, 0x39, 0x71, 0x10, 0x61, 0x48, 0x03, 0x51, 0x34, 0x06}},
      {50, {0x00, 0x51, 0x53, 0x75, 0x30, 0x34, 0x81, 0x75, 0x36, 0x72, 0x97, 0x61, 0x36, 0x06}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.record);
    EXPECT_EQ(fw::BcdConstImage[row.record], row.bytes);
  }
  // Entry 26 of the logarithm table equals entry 0 to 26 places.
  EXPECT_EQ(fw::BcdConstImage[fw::BcdLogTableFirst + 26], fw::BcdConstImage[fw::BcdLogTableFirst]);
}

TEST_F(BcdConstImageTest, KeepsTheWholeImageSoLaterObjectsKeepTheirPlace) {
  // The last record is index BcdConstImageRecords - 1 at 0x121C + 700.
  EXPECT_EQ(emu::DataObjectAddress(&fw::BcdConstImage[fw::BcdConstImageRecords - 1]), 0x121C + 14 * 50);
  // (0x14E6 - 0x121C) / 14 = 714 / 14 = 51 records, so adding or removing a record moves every
  // object placed after 0x14E6.
  EXPECT_EQ(0x121C + 14 * fw::BcdConstImageRecords, 0x14E6u);
}

}  // namespace
