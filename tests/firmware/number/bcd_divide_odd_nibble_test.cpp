// Work slots holding nibbles that are not decimal digits (a damaged memory file can hand the
// engine any bytes): the division still ends, as each quotient digit is counted in one nibble.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;

class DivideOddNibbleTest : public BcdTest {};

TEST_F(DivideOddNibbleTest, EveryQuotientDigitEnds) {
  // W0 and W1 as the corrupt-memory monkey left them when the division never ended: a
  // remainder with the nibbles C and E below a divisor of a single low digit.
  const std::array<uint8_t, 20> w0 = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x7C, 0x0E, 0x00, 0x00, 0x01, 0x00, 0xBF, 0x00};
  const std::array<uint8_t, 20> w1 = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0x0E, 0x16, 0x0E, 0xF6, 0x69, 0x04, 0x6C};
  std::copy(w0.begin(), w0.end(), fw::SlotW0.Bytes());
  std::copy(w1.begin(), w1.end(), fw::SlotW1.Bytes());
  fw::BcdDivideWorker();
  ExpectStackBalanced();
}

}  // namespace
