// A multiplier nibble that is not a decimal digit: the worker must stay within its table of
// multiples (it once read past it) and the nibble adds nothing to the product.
#include <gtest/gtest.h>

#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;

class MultiplyOddNibbleTest : public BcdTest {
 protected:
  // W0 := x with nibble `position` of its mantissa set to `nibble`, W1 := y; the product
  // is left in W0.
  fw::BcdNumber Multiply(const char* x, const char* y, unsigned position, uint8_t nibble) {
    fw::SlotW0.Set(Num(x));
    uint8_t& byte = fw::SlotW0.Bytes()[2 + position / 2];
    byte = position % 2 == 0 ? static_cast<uint8_t>((byte & 0xF0) | nibble)
                             : static_cast<uint8_t>((byte & 0x0F) | nibble << 4);
    fw::SlotW1.Set(Num(y));
    fw::BcdMultiplyWorker();
    ExpectStackBalanced();
    return fw::SlotW0.ToNumber();
  }
};

TEST_F(MultiplyOddNibbleTest, TheNibbleCountsAsZero) {
  struct Case {
    const char* x;
    const char* y;
    unsigned position;  // mantissa position of the odd nibble (22 is the lead digit)
  };
  const Case cases[] = {
      {"1.2345678901234567890123", "9.8765432109876543210987", 0},
      {"1.2345678901234567890123", "-3.3333333333333333333333", 11},
      {"7.7777777777777777777777", "2.5e10", 21},
  };
  for (const Case& c : cases) {
    const fw::BcdNumber as_zero = Multiply(c.x, c.y, c.position, 0);
    for (uint8_t nibble = 0xA; nibble <= 0xF; ++nibble)
      EXPECT_EQ(Multiply(c.x, c.y, c.position, nibble), as_zero) << c.x << " nibble " << int{nibble} << " at " << c.position;
  }
}

}  // namespace
