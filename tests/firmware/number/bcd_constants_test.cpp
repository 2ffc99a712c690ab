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
    const uint16_t address = static_cast<uint16_t>(0x121C + 14 * i);
    EXPECT_EQ(emu::DataObjectAddress(&fw::BcdConstImage[i]), address);
    EXPECT_EQ(fw::BcdConstImage[i], expected[i]);
    const uint8_t* copy = emu::EmuHostAddress(address);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(), copy));
  }
}

TEST_F(BcdConstImageTest, KeepsTheWholeImageSoLaterObjectsKeepTheirPlace) {
  EXPECT_EQ(emu::DataObjectAddress(&fw::BcdConstImage[fw::BcdConstImageRecords - 1]), 0x121C + 14 * 50);
  EXPECT_EQ(0x121C + 14 * fw::BcdConstImageRecords, 0x14E6u);
}

}  // namespace
