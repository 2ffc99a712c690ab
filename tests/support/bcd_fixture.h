// Helpers for tests of the number engine: numbers from decimal text, work slots set and
// read as stored numbers, numbers placed in RAM, and readable failure output.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_work_slot.h"
#include "runtime/register_file.h"
#include "tests/support/machine_fixture.h"

namespace dorvelle::test {

// A number from decimal text ("-1.5", "1e-99"), or from "special:F3"-style text naming
// byte 0 of a special or marked value with zero elsewhere. Fails the test on bad text.
fw::BcdNumber Num(std::string_view text);

// Fourteen bytes in hexadecimal, "23 A4 00 00 00 00 00 00 00 00 00 00 03 01".
fw::BcdNumber Hex(std::string_view text);

// A number from decimal text with the 0x40 mark (fw::BcdCarriedFlag) on its lead byte.
fw::BcdNumber Marked(std::string_view text);

// An exact fraction written as "3/4", "-1 2/3" or "12 34/567" (or "12_34/567", for tables
// whose fields are parted by spaces), packed as the fraction form lays it out (fields, 0xA separators, used-nibble count, sign byte); `marked` adds the
// simplifiable mark of an unreduced result.
fw::BcdNumber Fraction(std::string_view text, bool marked = false);

// A plain number, a fraction ("1 2/3", "8/30 marked") or "INVALID", as the tables of the
// exact routines write their values.
fw::BcdNumber ExactValue(std::string_view text);

// "-1.2345e-3" for a plain number, "0" for zero, otherwise the 14 bytes in hexadecimal.
std::string BcdText(const fw::BcdNumber& number);

// Byte-for-byte equality, reported as readable numbers:
// EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num("2.5"))).
::testing::AssertionResult SameNumber(const fw::BcdNumber& actual, const fw::BcdNumber& expected);

// Places a number in RAM at an address of the application area and returns the address.
inline constexpr uint16_t NumberAddressA = 0x9A00;
inline constexpr uint16_t NumberAddressB = 0x9A20;
void PutNumber(uint16_t address, const fw::BcdNumber& number);
fw::BcdNumber NumberAt(uint16_t address);

// The 24 mantissa positions written most significant first (position 23 first); the
// letters A-F give the nibbles above 9, as a separator or a flag. Fails the test unless
// there are 24 of them.
fw::Mantissa MantissaOf(std::string_view digits24);

// A slot holding a raw 24-digit mantissa (most significant first, position 23 first) and
// an exponent word, for the states a worker leaves before normalisation.
void SetRawSlot(const fw::WorkSlot& slot, uint16_t exponent_word, std::string_view digits24);

class BcdTest : public MachineTest {
 protected:
  void SetUp() override {
    MachineTest::SetUp();
    entry_sp_ = emu::Regs.SP;
  }
  // Every converted routine leaves SP as it found it.
  void ExpectStackBalanced() const { EXPECT_EQ(emu::Regs.SP, entry_sp_); }

  // Calls a public entry of the number engine with ER0 = first and ER2 = second and a
  // pattern in R4-R15, and checks that it hands R4-R15 and SP back as it found them.
  // Returns R0, the result's kind or status.
  uint8_t CallEntry(void (*entry)(), uint16_t first, uint16_t second = 0);

 private:
  uint16_t entry_sp_ = 0;
};

}  // namespace dorvelle::test
