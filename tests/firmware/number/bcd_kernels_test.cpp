/*
 * Checks the four core entries named for log, atan, exp and sin/cos, the constant loaders, the
 * step set-up and the 26-digit wide add and subtract, all working on the emulated work slots.
 * Arguments go in as wide values through SetWide, which also writes byte +0 of the slot; for W0
 * that byte is the counter the kernels and the step set-up read. Results are read back either as
 * 26 digits through WideDigits or as whole numbers through ToNumber. The kernel tests always set
 * W1 to 0.01 before the call.
 */
#include "firmware/number/bcd_kernels.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_wide_arithmetic.h"
#include "firmware/number/bcd_work_slot.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

// A wide value 0.d1 .. d26 from up to 26 digits (missing ones are 0), with byte +0.
void SetWide(const fw::WorkSlot& slot, std::string_view digits, uint8_t byte0) {
  // The character at position i goes to w[25 − i], so the text runs from most significant digit
  // down. For example "05" sets w[24] to 5 and leaves every other digit 0. Byte +0 is written
  // after WriteWide, so byte0 is what the slot holds there.
  fw::WideValue w{};
  for (std::size_t i = 0; i < digits.size(); ++i) w[25 - i] = static_cast<uint8_t>(digits[i] - '0');
  slot.WriteWide(w);
  slot.Bytes()[0] = byte0;
}

std::string WideDigits(const fw::WorkSlot& slot) {
  const fw::WideValue w = slot.ReadWide();
  std::string text;
  // Walks from index 25 down to 0, giving the digits in the same order SetWide takes them.
  for (std::size_t i = 26; i-- > 0;) text += static_cast<char>('0' + w[i]);
  return text;
}

const std::string_view kOneHundredth = "01";  // b = 0.01: lead byte 0x01

class KernelTest : public BcdTest {};

// The worked values: every digit of every result, and the digit register the extraction
// leaves (d2 .. d26; d1 is always 0).
TEST_F(KernelTest, ReproducesTheWorkedValues) {
  // The enum's order indexes both the mode table and the entries table, so the three must stay in
  // step.
  enum Entry { Log, Atan, Exp, SinCos };
  struct Case {
    Entry entry;
    const char* a;
    uint8_t counter;
    const char* digits;  // the 25 extracted digits, or "" when not pinned
    const char* w0;
    const char* w1;  // "" when W1 is not a result
  };
  const Case cases[] = {
      {Log, "027", 0x00, "1643524760952729450147120", "0", "5.6820172406699499680845e-1"},
      {Log, "027", 0x99, "", "0", "1.0380372095595686424699e-1"},
      {Log, "027", 0x90, "", "0", "1.1725951009804795960328e-10"},
      {Log, "01", 0x00, "", "0", "3.0102999566398119521374e-1"},  // remainder exactly 0
      {Atan, "005", 0x00, "", "2.9516723530086654835080e-1", ""},
      {Atan, "01", 0x00, "", "5e-1", ""},
      {Atan, "01", 0x20, "", "6.3661977236758134307554e-81", ""},  // counter wraps below 00
      {Exp, "05", 0x99, "1477255838667888649346919", "2.1622776601683793319989", ""},
      {Exp, "05", 0x98, "", "1.2201845430196343559104e-1", ""},
      {SinCos, "03333333333333333333333333", 0x99, "", "8.8792970173110597947446e-1",
       "5.1264645231591815143823e-1"},
      {SinCos, "05", 0x99, "", "1", "1"},
      {SinCos, "05", 0x90, "", "9.9999999999999999972697e-1", "7.8539816339744830956272e-10"},
  };
  for (const Case& c : cases) {
    const std::string what = std::string("entry ") + std::to_string(c.entry) + " a=0." + c.a + " counter " +
                             std::to_string(c.counter);
    SetWide(fw::SlotW0, c.a, c.counter);
    SetWide(fw::SlotW1, kOneHundredth, 0);
    fw::BcdIntExponent = 0;
    const uint8_t mode[] = {0x00, 0x02, 0x08, 0x0A};
    // Log and Atan call Begin with from_exponent set; Exp and SinCos do not.
    const bool from_exponent = c.entry == Log || c.entry == Atan;
    // With pinned digits, runs Begin and ExtractDigits alone and compares W2 with a leading 0 for
    // d1. W0 and W1 are then reloaded so the full entry starts from the same input.
    if (*c.digits != '\0') {
      ASSERT_TRUE(fw::kernel::Begin(mode[c.entry], from_exponent));
      fw::kernel::ExtractDigits();
      EXPECT_EQ(WideDigits(fw::SlotW2), std::string("0") + c.digits) << what;
      SetWide(fw::SlotW0, c.a, c.counter);
      SetWide(fw::SlotW1, kOneHundredth, 0);
    }
    void (*const entries[])() = {fw::BcdLogCore, fw::BcdAtanCore, fw::BcdExpCore, fw::BcdSinCosCore};
    entries[c.entry]();
    // Checked after every entry, not just once at the end.
    ExpectStackBalanced();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.w0))) << what;
    if (*c.w1 != '\0') {
      EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(c.w1))) << what;
    }
  }
}

}  // namespace

namespace {

// A zero argument skips the extraction: all 25 digits are 0.
TEST_F(KernelTest, ZeroArgumentGivesTheNeutralResults) {
  struct Case {
    void (*entry)();
    const char* name;
    const char* w0;
    const char* w1;
  };
  const Case cases[] = {
      {fw::BcdLogCore, "log", "42", "0"},  // W0: the integer of BcdIntExponent
      {fw::BcdAtanCore, "atan", "0", ""},
      {fw::BcdExpCore, "exp", "0", ""},
      {fw::BcdSinCosCore, "sincos", "1", "0"},
  };
  for (const Case& c : cases) {
    // Empty text gives all 26 digits 0 with counter byte 0x99.
    SetWide(fw::SlotW0, "", 0x99);
    SetWide(fw::SlotW1, kOneHundredth, 0);
    // Preset so the log result shows the exponent word read as a whole number.
    fw::BcdIntExponent = 0x0042;
    c.entry();
    EXPECT_TRUE(SameNumber(fw::SlotW0.ToNumber(), Num(c.w0))) << c.name;
    if (*c.w1 != '\0') {
      EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num(c.w1))) << c.name;
    }
  }
}

TEST_F(KernelTest, SpecialArgumentPassesUntouched) {
  for (void (*entry)() : {fw::BcdLogCore, fw::BcdAtanCore, fw::BcdExpCore, fw::BcdSinCosCore}) {
    // Besides W0 staying invalid, W1's digits and byte +0, W2's byte +0 and BcdKernelMode must all
    // be untouched.
    fw::SlotW0.Set(fw::BcdInvalidValue);
    SetWide(fw::SlotW1, kOneHundredth, 0x55);
    fw::SlotW2.Clear();
    fw::BcdKernelMode = 0x77;
    entry();
    EXPECT_EQ(fw::SlotW0.ToNumber(), fw::BcdInvalidValue);
    EXPECT_EQ(WideDigits(fw::SlotW1), "01000000000000000000000000");
    EXPECT_EQ(fw::SlotW1.Bytes()[0], 0x55);
    EXPECT_EQ(fw::SlotW2.Bytes()[0], 0);
    EXPECT_EQ(fw::BcdKernelMode, 0x77);
  }
}

// The loaders pick the table entry by index and keep W1's byte +0; 0x1F loads log10(e)
// whole, exponent word included.
TEST_F(KernelTest, ConstantLoadersPickTheirEntry) {
  // The index goes in R2 and W1's byte +0 is preset to 0xA5 to show the loader keeps it. Out of
  // range, log index 27 gives entry 26's digits, and atan indices 0 and 15 give the same digits as
  // index 14.
  struct Case {
    void (*loader)();
    uint8_t index;
    const char* wide;
  };
  const Case cases[] = {
      {fw::BcdLoadLogConstant, 0, "04342944819032518276511289"},
      {fw::BcdLoadLogConstant, 1, "03010299956639811952137389"},
      {fw::BcdLoadLogConstant, 26, "04342944819032518276511289"},
      {fw::BcdLoadLogConstant, 27, "04342944819032518276511289"},  // beyond: entry 26
      {fw::BcdLoadLogConstant, 25, "04342944819032518276511287"},
      {fw::BcdLoadAtanConstant, 1, "05000000000000000000000000"},
      {fw::BcdLoadAtanConstant, 14, "06366197723675813430755351"},
      {fw::BcdLoadAtanConstant, 0, "06366197723675813430755351"},
      {fw::BcdLoadAtanConstant, 15, "06366197723675813430755351"},
      {fw::BcdLoadAtanConstant, 2, "06345103486110713902995424"},
  };
  for (const Case& c : cases) {
    fw::SlotW1.Clear();
    fw::SlotW1.Bytes()[0] = 0xA5;
    Regs.R[2] = c.index;
    c.loader();
    EXPECT_EQ(WideDigits(fw::SlotW1), c.wide) << int{c.index};
    EXPECT_EQ(fw::SlotW1.Bytes()[0], 0xA5) << int{c.index};
  }
  // Here the loader writes a whole number, so the check goes through ToNumber rather than
  // WideDigits.
  Regs.R[2] = 0x1F;
  fw::BcdLoadLogConstant();
  EXPECT_TRUE(SameNumber(fw::SlotW1.ToNumber(), Num("0.43429448190325182765112")));
}

// The step set-up: the table index follows the counter, and once the counter has wrapped
// every position takes the asymptotic entry.
TEST_F(KernelTest, StepSetupMapsTheCounterToTheTableIndex) {
  // The counter goes in W0's byte +0 along with the mode and the wrapped flag. The case comments
  // read the counter as k = 99 − counter in decimal digits, so 0x74 gives k = 25. In mode 0x00 the
  // shift code is k + 2 (27 here), and 26 means no update. In mode 0x02, k = 12 gives 26, which
  // the comment calls a shift by 24.
  struct Case {
    uint8_t mode;
    uint8_t counter;
    uint8_t past;
    uint8_t shift_code;
    const char* w1;  // for the table modes
  };
  const Case cases[] = {
      {0x00, 0x99, 0, 2, ""},   // k = 0: shift by 0
      {0x00, 0x74, 0, 27, ""},  // k = 25
      {0x00, 0x73, 0, 1, ""},   // k = 26: no update
      {0x00, 0x99, 8, 1, ""},   // wrapped
      {0x02, 0x87, 0, 26, ""},  // k = 12: shift by 24
      {0x02, 0x86, 0, 0, ""},   // k = 13
      {0x08, 0x98, 0, 0, "04139268515822504075019997"},
      {0x08, 0x73, 0, 0, "04342944819032518276511289"},
      {0x0A, 0x99, 0, 0, "05000000000000000000000000"},
      {0x0A, 0x99, 8, 0, "06366197723675813430755351"},
  };
  for (const Case& c : cases) {
    const std::string what = "mode " + std::to_string(c.mode) + " counter " + std::to_string(c.counter);
    fw::SlotW0.Bytes()[0] = c.counter;
    fw::BcdKernelMode = c.mode;
    fw::BcdKernelPastTable = c.past;
    fw::SlotW1.Clear();
    fw::BcdKernelStepSetup();
    EXPECT_EQ(fw::BcdKernelShiftCode, c.shift_code) << what;
    if (*c.w1 != '\0') {
      EXPECT_EQ(WideDigits(fw::SlotW1), c.w1) << what;
    }
  }
}

// A borrow out of d1 shows in C and leaves the ten's complement; byte +0 takes no part.
TEST_F(KernelTest, WideArithmeticCarriesThroughAllTwentySixDigits) {
  // 0…01 minus 0…02 borrows out of d1 and leaves the ten's complement, all nines, with byte +0
  // kept at 0x11. Adding 2 back then carries out and restores 0…01.
  SetWide(fw::SlotW0, "00000000000000000000000001", 0x11);
  SetWide(fw::SlotW1, "00000000000000000000000002", 0x22);
  fw::BcdWideSubW0W1();
  EXPECT_TRUE(Regs.Flag(emu::FlagC));
  EXPECT_EQ(WideDigits(fw::SlotW0), "99999999999999999999999999");
  EXPECT_EQ(fw::SlotW0.Bytes()[0], 0x11);
  fw::BcdWideAddW0W1();
  EXPECT_TRUE(Regs.Flag(emu::FlagC));
  EXPECT_EQ(WideDigits(fw::SlotW0), "00000000000000000000000001");

  // W1 = 0.5 plus W3 = 0.4999…9 gives 0.999…9 without a carry, and subtracting W3 again gives 0.5
  // back.
  SetWide(fw::SlotW1, "5", 0);
  SetWide(fw::SlotW3, "49999999999999999999999999", 0x33);
  fw::BcdWideAddW1W3();
  EXPECT_FALSE(Regs.Flag(emu::FlagC));
  EXPECT_EQ(WideDigits(fw::SlotW1), "99999999999999999999999999");
  fw::BcdWideSubW1W3();
  EXPECT_FALSE(Regs.Flag(emu::FlagC));
  EXPECT_EQ(WideDigits(fw::SlotW1), "50000000000000000000000000");
}

}  // namespace
