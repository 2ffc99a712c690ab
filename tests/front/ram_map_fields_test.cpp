// The RAM map's number fields and the checks of a fill request.
#include "front/devtools/ram_map_fields.h"

#include <gtest/gtest.h>

namespace {

// Each text is parsed alone into a 32-bit value: decimal, or hexadecimal after a lower-case 0x,
// with spaces around it and a sign allowed, and an empty text reads as 0. A minus wraps, so "-1"
// gives 0xFFFFFFFF, while a text past 32 bits such as "4294967296" is refused rather than cut.
TEST(RamMapFieldsTest, NumberTexts) {
  struct Case {
    const char* text;
    bool accepted;
    uint32_t value;  // checked when accepted
  };
  const Case cases[] = {
      {"", true, 0},
      {"0x10", true, 16},
      {"0xefff", true, 0xEFFF},
      {"36863", true, 36863},
      {" 42 ", true, 42},
      {"+7", true, 7},
      {"-1", true, 0xFFFFFFFF},
      {"4294967295", true, 0xFFFFFFFF},
      {"0xFFFFFFFF", true, 0xFFFFFFFF},
      {"4294967296", false, 0},  // past 32 bits, whatever the host's long
      {"0x100000000", false, 0},
      {"0X10", false, 0},  // only a lower-case x makes it hexadecimal
      {"12abc", false, 0},
      {"0x", false, 0},
      {"-", false, 0},
      {"0x-5", false, 0},
      {"(NG)0x8000", false, 0},
  };
  for (const Case& c : cases) {
    // 12345 differs from every expected value, so an accepted text that left the output untouched
    // fails here; for refused texts the output is not checked.
    uint32_t value = 12345;
    EXPECT_EQ(ParseNumberText(c.text, value), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// The first failing field is reported, in the order destination, offset, value, size. The address
// must stay from 0x9000 up to 0xEFFF once the offset is added, so 0xE000 plus 0xFFF gives 0xEFFF,
// but plus 0x1000 fails on Offset. A fill may end exactly at 0xF000, as 0x9000 with size 0x6000
// does.
TEST(RamMapFieldsTest, MemsetChecksTheFieldsInOrder) {
  struct Case {
    const char *destination, *offset, *value, *size;
    MemsetField failed;
    MemsetParameters accepted;  // checked when nothing failed
  };
  using F = MemsetField;
  const Case cases[] = {
      {"0x0000", "0", "0x00", "1", F::Destination, {}},  // the texts the window starts with
      {"0x9000", "0", "0xFF", "0x6000", F::None, {0x9000, 0xFF, 0x6000}},
      {"0x9000", "0", "0xFF", "0x6001", F::Size, {}},
      {"0x8FFF", "0", "0", "1", F::Destination, {}},
      {"36863", "0", "0", "1", F::Destination, {}},
      {"0XA000", "0", "0", "1", F::Destination, {}},
      {"4294967296", "0", "0", "1", F::Destination, {}},
      {"(NG)0x8000", "0", "0", "1", F::Destination, {}},
      {"0xF000", "0", "0", "1", F::Destination, {}},
      {"0xE000", "0x1000", "0", "1", F::Offset, {}},
      {"0xE000", "0xFFF", "0", "1", F::None, {0xEFFF, 0, 1}},
      {"0x9000", "0x6001", "0", "1", F::Offset, {}},
      {"0x9000", "zz", "0", "1", F::Offset, {}},
      {"0x965E", "0", "256", "1", F::Value, {}},
      {"0x965E", "0", "", "14", F::None, {0x965E, 0, 14}},
      {"0x965E", "0", "0", "0", F::Size, {}},
      {"0x965E", "0", "0", "-1", F::Size, {}},
      {"0xEFFF", "0", "0", "2", F::Size, {}},
      {"0xEFFF", "0", "0", "1", F::None, {0xEFFF, 0, 1}},
  };
  for (const Case& c : cases) {
    MemsetParameters parameters;
    EXPECT_EQ(CheckMemsetFields(c.destination, c.offset, c.value, c.size, parameters), c.failed)
        << c.destination << " " << c.offset << " " << c.value << " " << c.size;
    if (c.failed == F::None) {
      EXPECT_EQ(parameters.address, c.accepted.address) << c.destination;
      EXPECT_EQ(parameters.value, c.accepted.value) << c.destination;
      EXPECT_EQ(parameters.size, c.accepted.size) << c.destination;
    }
  }
}

}  // namespace
