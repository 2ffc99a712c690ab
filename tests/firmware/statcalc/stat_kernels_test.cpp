// The kernels inside a work frame as the regressions call them: selectors with shifts,
// reciprocals and logarithms, the slots and statuses they leave, what they do to the cache,
// and the break key polled on the real service thread.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "firmware/statcalc/statistics/stat_kernels.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "runtime/emulator_control.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "tests/firmware/statcalc/stat_list_fixture.h"
#include "tests/support/machine_harness.h"

namespace {

using namespace dorvelle::test;

// One case for RunKernel: SetData loads mode_sub, frequencies and rows, `before` is written into
// the frame's slots, `selector` goes into R12, and after the kernel `expected` is checked slot by
// slot and `status` against R0.
struct KernelCase {
  const char* name;
  // Given to SetData as MODE_sub; the cases use 1 with one-number rows and 2 with x, y rows.
  uint8_t mode_sub;
  bool frequencies;
  std::vector<StatRow> rows;
  void (*kernel)();
  // Loaded into R12 just before the kernel runs; its bits pick the value walked (shift,
  // reciprocal, logarithm, x or y).
  uint8_t selector;
  std::map<unsigned, std::string> before;    // shift values and the like
  std::map<unsigned, std::string> expected;  // slot -> number
  // Compared with R0 as the kernel leaves it; 0 in the plain cases, 0xFF, 0xF0 or 3 where sums end
  // up special.
  uint8_t status;
};

// Adds RunKernel to the list fixture, so each case loads its data with SetData and then runs one
// kernel in a fresh work frame.
class StatKernelTest : public StatListTest {
 protected:
  // Runs the kernel in a frame of its own (no break poll: no service thread answers here), with a pattern in
  // the registers it must keep; the slots are read before the frame goes.
  std::map<unsigned, fw::BcdNumber> RunKernel(const KernelCase& c, uint8_t& status) {
    std::map<unsigned, fw::BcdNumber> slots;
    // SP before the frame exists; it is compared again once the frame's scope has closed, so the
    // frame's teardown must undo all it pushed.
    const uint16_t sp = emu::Regs.SP;
    {
      // The frame lives only in this block: the slots must be read inside it.
      fw::StatWorkFrame frame(NumberAddressA);
      // Shift values go in after the frame is built, because StatSlot addresses lie in the frame.
      for (const auto& [slot, value] : c.before) PutNumber(fw::StatSlot(slot), Num(value));
      emu::Regs.R[12] = c.selector;
      // R13 gets a fixed pattern before the snapshot below.
      emu::Regs.R[13] = 0x5A;
      // The snapshot is taken after all setup, so the three comparisons after the call see only
      // what the kernel changed.
      const emu::RegisterFile kept = emu::Regs;
      c.kernel();
      EXPECT_EQ(emu::Regs.R[12], kept.R[12]) << c.name;
      EXPECT_EQ(emu::Regs.ER(14), kept.ER(14)) << c.name;
      EXPECT_EQ(emu::Regs.SP, kept.SP) << c.name;
      // The kernel reports its status in R0.
      status = emu::Regs.R[0];
      // Slots 2 to 17 inclusive, sixteen numbers, copied out while the frame still exists.
      for (unsigned k = 2; k <= 17; ++k) slots[k] = NumberAt(fw::StatSlot(k));
    }
    // Checked after the frame's destructor, against the SP from before the frame was made.
    EXPECT_EQ(emu::Regs.SP, sp) << c.name;
    return slots;
  }
};

TEST_F(StatKernelTest, SelectorsSlotsAndStatuses) {
  const std::vector<StatRow> one_to_four = {{"1"}, {"2"}, {"3"}, {"4"}};
  // Worked example for "shifted x": rows 1 to 4 with shift 2 in slot 8 walk −1, 0, 1, 2, so slot
  // 10 gets 2 and slot 11 gets 1+0+1+4 = 6. For "reciprocal of 2 and 4", selector 0x30 gives
  // 0.5+0.25 = 0.75 and 0.25+0.0625 = 0.3125. For "shifted y", y 3, 5 less 4 gives −1 and 1: sum
  // 0, squares 2. When the squares overflow, the plain sum still lands in slot 10 and the status
  // is 0xF0, not 0xFF.
  const std::vector<KernelCase> cases = {
      {"shifted x", 1, false, one_to_four, fw::StatSumKernel, 0x10, {{8, "2"}}, {{10, "2"}, {11, "6"}}, 0},
      {"shifted y",
       2,
       false,
       {{"1", "3"}, {"2", "5"}},
       fw::StatSumKernel,
       0x11,
       {{9, "4"}},
       {{12, "0"}, {13, "2"}},
       0},
      {"reciprocal of 2 and 4",
       1,
       false,
       {{"2"}, {"4"}},
       fw::StatSumKernel,
       0x30,
       {{8, "0"}},
       {{10, "0.75"}, {11, "0.3125"}},
       0},
      {"reciprocal of 0",
       1,
       false,
       {{"2"}, {"0"}},
       fw::StatSumKernel,
       0x30,
       {},
       {{10, "special:F3"}, {11, "special:F3"}},
       0xFF},
      {"ln of 1", 1, false, {{"1"}, {"1"}}, fw::StatSumKernel, 0x50, {{8, "0"}}, {{10, "0"}, {11, "0"}}, 0},
      {"ln of a negative value",
       1,
       false,
       {{"1"}, {"-1"}},
       fw::StatSumKernel,
       0x50,
       {},
       {{10, "special:F3"}},
       0xFF},
      {"the squares overflow, the sum goes on",
       1,
       false,
       {{"1e60"}, {"1"}},
       fw::StatSumKernel,
       0x10,
       {{8, "0"}},
       {{10, "1e60"}, {11, "special:F3"}},
       0xF0},
      {"no rows", 1, false, {}, fw::StatSumKernel, 0, {}, {{10, "special:F3"}, {11, "special:F3"}}, 0xFF},
      {"count without rows", 1, false, {}, fw::StatCountKernel, 0, {}, {{7, "special:F3"}}, 0xF0},
      {"count of fractional frequencies",
       1,
       true,
       {{"1", "0.25"}, {"2", "1.5"}},
       fw::StatCountKernel,
       0,
       {},
       {{7, "1.75"}},
       0},
      {"cross sum, shifted",
       2,
       true,
       {{"1", "2", "2"}, {"3", "4", "1"}},
       fw::StatSumXYKernel,
       0x10,
       {{8, "1"}, {9, "1"}},
       {{14, "6"}},
       0},
      {"cross sum with ln y",
       2,
       false,
       {{"5", "1"}, {"7", "1"}},
       fw::StatSumXYKernel,
       0x90,
       {{8, "0"}, {9, "0"}},
       {{14, "0"}},
       0},
      {"cross sum without rows", 2, false, {}, fw::StatSumXYKernel, 0, {}, {{14, "special:F3"}}, 3},
      {"powers, shifted",
       1,
       false,
       {{"1"}, {"2"}, {"3"}},
       fw::StatPowerSumKernel,
       0x10,
       {{8, "1"}},
       {{15, "9"}, {16, "17"}},
       0},
      {"powers with frequencies",
       1,
       true,
       {{"2", "3"}, {"-1", "2"}},
       fw::StatPowerSumKernel,
       0,
       {},
       {{15, "22"}, {16, "50"}},
       0},
      {"x²y, shifted",
       2,
       false,
       {{"1", "2"}, {"2", "3"}, {"3", "5"}},
       fw::StatSumX2YKernel,
       0x10,
       {{8, "1"}, {9, "1"}},
       {{17, "18"}},
       0},
      {"minimum of 1/x", 1, false, {{"2"}, {"4"}}, fw::StatExtremeKernel, 0x20, {}, {{8, "0.25"}}, 0},
      {"maximum of y", 2, false, {{"2", "-7"}, {"4", "-3"}}, fw::StatExtremeKernel, 0x81, {}, {{9, "-3"}}, 0},
      {"shift values ignore zero frequencies only with the cache",
       1,
       true,
       {{"5", "1"}, {"1", "0"}},
       fw::StatExtremeKernel,
       0x00,
       {},
       {{8, "5"}},
       0},
      {"a transformed walk takes every row",
       1,
       true,
       {{"5", "1"}, {"1", "0"}},
       fw::StatExtremeKernel,
       0x20,
       {},
       {{8, "0.2"}},
       0},
      {"mean of y",
       2,
       false,
       {{"1", "3"}, {"2", "6"}},
       fw::StatMeanKernel,
       0x01,
       {},
       {{8, "4.5"}, {12, "4.5"}, {13, "45"}},
       0},
      {"variances",
       1,
       false,
       one_to_four,
       fw::StatDeviationKernel,
       0x08,
       {},
       {{8, "2.5"}, {10, "1.25"}, {11, "1.6666666666666666666666"}},
       0},
      {"one datum",
       1,
       false,
       {{"3"}},
       fw::StatDeviationKernel,
       0x08,
       {},
       {{10, "0"}, {11, "special:F3"}},
       0xF0},
      {"deviations without rows",
       1,
       false,
       {},
       fw::StatDeviationKernel,
       0,
       {},
       {{10, "special:F3"}, {11, "special:F3"}},
       0xFF},
  };
  // SetData clears both cache flags and IsStatBIOSok each time, so no case sees a cache left by
  // the one before.
  for (const KernelCase& c : cases) {
    SetData(c.mode_sub, c.frequencies, c.rows);
    uint8_t status = 0xEE;
    const auto slots = RunKernel(c, status);
    EXPECT_EQ(status, c.status) << c.name;
    for (const auto& [slot, value] : c.expected)
      EXPECT_TRUE(SameNumber(slots.at(slot), Num(value))) << c.name << ", slot " << slot;
    // Only the plain selectors cache; what counts as plain depends on the kernel.
    const uint8_t excluded = c.kernel == fw::StatExtremeKernel                                    ? 0x70
                             : (c.kernel == fw::StatSumKernel || c.kernel == fw::StatSumXYKernel) ? 0xF2
                                                                                                  : 0xF0;
    // The selector counts as plain when none of the kernel's excluded bits is set. For example,
    // 0x81 on the extreme kernel gives 0x81 & 0x70 = 0, which is plain. The same kernel with 0x20
    // is not plain, and 0x11 on the sum kernel is not plain either (0x11 & 0xF2 = 0x10).
    const bool plain = (c.selector & excluded) == 0;
    // A non-plain selector must leave both cache flags clear.
    if (!plain) { EXPECT_EQ(fw::STAT_FLAG_X | fw::STAT_FLAG_Y, 0) << c.name; }
    // With no rows, nothing is cached even under a plain selector such as the "no rows" case's 0.
    if (c.rows.empty()) { EXPECT_EQ(fw::STAT_FLAG_X | fw::STAT_FLAG_Y, 0) << c.name << ": nothing cached"; }
  }
}

TEST_F(StatKernelTest, ExcludedSelectorsNeitherReadNorWriteTheCache) {
  // The data is loaded once: the cases below carry empty rows, and the loop never calls SetData,
  // so every kernel walks 1, 2, 3.
  SetData(1, false, {{"1"}, {"2"}, {"3"}});
  // The flag claims a valid x cache while every cache byte is zero. A kernel that read the cache
  // would return zeros instead of the sums expected below.
  fw::STAT_FLAG_X = 0xFF;
  for (unsigned i = 0; i < fw::StatSumCache.Size(); ++i) fw::StatSumCache[i] = 0;  // zeros everywhere
  // Byte copy of the zeroed cache, compared after each kernel to show nothing was written.
  const std::vector<uint8_t> cache(fw::StatSumCache.Data(),
                                   fw::StatSumCache.Data() + fw::StatSumCache.Size());
  // The expected numbers come from the rows 1, 2, 3. With shift 0 the sums are 6 and 14, and the
  // cubes and fourth powers are 36 and 98. The maximum of 1/x is 1. Selector 0x88 gives mean 2 and
  // population variance (1+0+1)/3.
  const std::vector<KernelCase> cases = {
      {"sum, shifted", 1, false, {}, fw::StatSumKernel, 0x10, {{8, "0"}}, {{10, "6"}, {11, "14"}}, 0},
      {"sum, cache bit off", 1, false, {}, fw::StatSumKernel, 0x80, {}, {{10, "6"}}, 0},
      {"powers, shifted",
       1,
       false,
       {},
       fw::StatPowerSumKernel,
       0x10,
       {{8, "0"}},
       {{15, "36"}, {16, "98"}},
       0},
      {"maximum of 1/x", 1, false, {}, fw::StatExtremeKernel, 0xA0, {}, {{8, "1"}}, 0},
      {"deviation, recomputed",
       1,
       false,
       {},
       fw::StatDeviationKernel,
       0x88,
       {},
       {{8, "2"}, {10, "0.66666666666666666666666"}},
       0},
  };
  // The flag and cache persist across cases, so each later case also checks that the earlier ones
  // left them alone.
  for (const KernelCase& c : cases) {
    uint8_t status = 0;
    const auto slots = RunKernel(c, status);
    for (const auto& [slot, value] : c.expected)
      EXPECT_TRUE(SameNumber(slots.at(slot), Num(value))) << c.name << ", slot " << slot;
    EXPECT_EQ(fw::STAT_FLAG_X, 0xFF) << c.name;
    EXPECT_TRUE(std::equal(cache.begin(), cache.end(), fw::StatSumCache.Data())) << c.name;
  }
}

TEST_F(StatKernelTest, SetupAndCacheMovesInRegisters) {
  // Paired data with frequencies: three 14-byte numbers per row, so rows start 42 bytes apart.
  SetData(2, true, {{"1", "2", "3"}, {"4", "5", "6"}});
  {
    fw::StatWorkFrame frame(NumberAddressA);
    // Selector bit 0 picks y, so the setup points ER4 one number into row 1.
    emu::Regs.R[12] = 0x01;
    fw::StatListSetup();
    EXPECT_EQ(emu::Regs.ER(4), fw::StatList.Address() + 14);  // row 1's y
    EXPECT_EQ(emu::Regs.ER(8), fw::StatList.Address() + 28);  // row 1's frequency
    // R6 holds 42, the byte length of one x, y, frequency row, and R7 holds the row count 2.
    EXPECT_EQ(emu::Regs.R[6], 42);
    EXPECT_EQ(emu::Regs.R[7], 2);
    EXPECT_EQ(emu::Regs.PSW & emu::FlagZ, 0);
    // The pair setup points ER4 at row 1's x and ER10 at its y, independent of R12.
    fw::StatPairListSetup();
    EXPECT_EQ(emu::Regs.ER(4), fw::StatList.Address());
    EXPECT_EQ(emu::Regs.ER(10), fw::StatList.Address() + 14);
  }
  PutNumber(fw::StatSumCache.Address() + fw::CacheSumY, Num("11"));
  PutNumber(fw::StatSumCache.Address() + fw::CacheSumY + 14, Num("22"));
  // Two numbers with R13 set: the second goes 14 bytes below the first.
  emu::Regs.R[2] = fw::CacheSumY;
  emu::Regs.R[13] = 1;
  emu::Regs.SetER(0, NumberAddressB);
  fw::StatCacheLoad();
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressB), Num("11")));
  EXPECT_TRUE(SameNumber(NumberAt(NumberAddressB - 14), Num("22")));
  // One number without it.
  PutNumber(NumberAddressA, Num("-5"));
  // For the store, R0 gives the cache offset and ER2 the source, with R13 = 0 for one number.
  emu::Regs.R[0] = fw::CacheMaxX;
  emu::Regs.R[13] = 0;
  emu::Regs.SetER(2, NumberAddressA);
  fw::StatCacheStore();
  EXPECT_TRUE(SameNumber(NumberAt(fw::StatSumCache.Address() + fw::CacheMaxX), Num("-5")));
  // The following 14 bytes must still read as zero.
  EXPECT_TRUE(SameNumber(NumberAt(fw::StatSumCache.Address() + fw::CacheMaxX + 14), Num("0")));
}

// ---- The break key, answered by the real service thread ------------------------------

constexpr uint16_t Results = 0x9A00;

// Runs as the firmware's main so the kernel's break poll is answered by the real service thread.
// It writes what the kernel left to fixed RAM at Results, then parks at a key wait.
void SumWithBreakPollThenWait() {
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = 2;
  fw::IsFrequency = 0;
  fw::xListLine = 3;
  fw::STAT_FLAG_X = 0;
  fw::STAT_FLAG_Y = 0;
  // Three paired rows with zero frequency disabled; selector 0x13 below walks y.
  fw::StatList[0] = 0;  // all rows zero: plain values
  {
    fw::StatWorkFrame frame(0);
    emu::Regs.R[12] = 0x13;
    fw::StatSumKernel();
    // Layout at Results: R0 at +0, the y sum at +2, the y² sum at +16, and STAT_FLAG_Y at +30.
    emu::EmuRam[Results - emu::RamStart] = emu::Regs.R[0];
    fw::StatCopyNumber(Results + 2, fw::StatSlot(fw::SlotSumY));
    fw::StatCopyNumber(Results + 16, fw::StatSlot(fw::SlotSumY2));
    emu::EmuRam[Results + 30 - emu::RamStart] = fw::STAT_FLAG_Y;
  }
  // Requesting a key wait forever lets WaitUntilIdle see the machine settle once the results are
  // stored.
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

// The key pair is queued before the emulator starts, so it is already waiting when the kernel
// polls mid-walk.
TEST(StatBreakTest, AcDuringAPolledWalkBreaksItOff) {
  MachineHarness machine;
  machine.UseFirmwareMain(SumWithBreakPollThenWait);
  const auto ac = KeyPairOf(35);
  machine.Control().PushKey(ac.bKI, ac.bKO);
  ASSERT_EQ(emu::StartEmulator(), 0);  // a start keeps the queued key
  ASSERT_TRUE(machine.WaitUntilIdle());
  // A break gives R0 = 1, both sums start with 0xF1, the y flag stays clear, and LastKey records
  // the key.
  EXPECT_EQ(emu::EmuRam[Results - emu::RamStart], 1);
  EXPECT_EQ(NumberAt(Results + 2)[0], 0xF1);
  EXPECT_EQ(NumberAt(Results + 16)[0], 0xF1);
  EXPECT_EQ(emu::EmuRam[Results + 30 - emu::RamStart], 0) << "nothing cached";
  EXPECT_EQ(machine.Variable("LastKey"), 0x1004u);
}

}  // namespace
