// Matrix lines run on the firmware thread of the running machine, whose break polls the
// real service thread answers: a product, a determinant and an inverse of 2 x 2 matrices,
// and AC during a 4 x 4 product.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "firmware/eval/calc_entries.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/emulator_control.h"
#include "runtime/firmware_wait.h"
#include "runtime/host_mailbox.h"
#include "runtime/machine_link.h"
#include "tests/support/bcd_fixture.h"
#include "tests/support/machine_harness.h"

namespace {

using namespace dorvelle::test;
using fw::BcdNumber;

// Byte 0 holds the product line's status, byte 1 the determinant line's status, bytes 2 onward the
// determinant, and byte 16 the inverse line's status.
constexpr uint16_t kResults = 0x9A00;  // line statuses, then the determinant
constexpr uint8_t kEqual = 0x01;

// Elements are 14 bytes each, with four to a row whatever the order.
uint16_t Element(uint8_t slot, unsigned row, unsigned column) {
  return static_cast<uint16_t>(fw::MatrixBlockOf(slot) + 14 * (4 * row + column));
}

// Clears the block, records the order n x n in MatKanriAll, then stores the elements row by row.
void PutMatrix(uint8_t slot, unsigned n, const std::vector<const char*>& elements) {
  std::memset(&emu::EmuRam[fw::MatrixBlockOf(slot) - emu::RamStart], 0, fw::MatrixBlockBytes);
  fw::MatKanriAll[slot].bGyou = static_cast<uint8_t>(n);
  fw::MatKanriAll[slot].bRetu = static_cast<uint8_t>(n);
  for (unsigned i = 0; i < elements.size(); ++i)
    PutNumber(Element(slot, i / n, i % n), ExactValue(elements[i]));
}

// The tokens go into a zeroed buffer of CalcTextBytes, so every byte after them is zero. The
// line's status is returned, and its value is written to record.
uint8_t RunLine(std::vector<uint8_t> tokens, uint8_t* record) {
  std::array<uint8_t, emu::CalcTextBytes> text{};
  std::copy(tokens.begin(), tokens.end(), text.begin());
  std::span<uint8_t> rest(text);
  return emu::CallCalcWithText(fw::CalcEntry, rest, record);
}

// Never returns. It keeps posting a key-wait request and waiting, which the harness takes as the
// machine being idle once the lines are done.
void WaitForKeysForever() {
  for (;;) {
    *emu::MailboxRefs.Request = emu::RequestKeyWait;
    emu::WaitTicks(4000);
  }
}

void TwoByTwoLinesThenWait() {
  fw::MODE_Main = fw::ModeVector;
  fw::StateDisp = fw::DispCalculation;
  PutMatrix(0, 2, {"1", "2", "3", "4"});
  PutMatrix(1, 2, {"5", "6", "7", "8"});
  std::array<uint8_t, 28> record{};
  // The product [[1, 2], [3, 4]] x [[5, 6], [7, 8]] is left in the first temporary, slot 5.
  emu::EmuRam[kResults - emu::RamStart] = RunLine({0xFB, 0x20, 0xA8, 0xFB, 0x21}, record.data());
  // The product is in the first temporary; keep it in slot 2 before the next lines reuse it.
  std::memcpy(&emu::EmuRam[fw::MatrixBlockOf(2) - emu::RamStart],
              &emu::EmuRam[fw::MatrixBlockOf(5) - emu::RamStart], fw::MatrixBlockBytes);
  // The determinant line leaves its number in record, which is copied at once before the inverse
  // line reuses record.
  emu::EmuRam[kResults + 1 - emu::RamStart] = RunLine({0x6A, 0xFB, 0x20, 0xD0}, record.data());
  std::memcpy(&emu::EmuRam[kResults + 2 - emu::RamStart], record.data(), fw::BcdBytes);
  // The inverse is left in slot 5, where the test reads it; the product was already copied to slot
  // 2.
  emu::EmuRam[kResults + 16 - emu::RamStart] = RunLine({0xFB, 0x20, 0xD4}, record.data());
  WaitForKeysForever();
}

void FourByFourProductThenWait() {
  fw::MODE_Main = fw::ModeVector;
  fw::StateDisp = fw::DispCalculation;
  PutMatrix(0, 4, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"});
  PutMatrix(1, 4, {"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"});
  std::array<uint8_t, 28> record{};
  emu::EmuRam[kResults - emu::RamStart] = RunLine({0xFB, 0x20, 0xA8, 0xFB, 0x21}, record.data());
  WaitForKeysForever();
}

bool Same(uint16_t address, const char* expected) {
  const BcdNumber actual = NumberAt(address);
  const BcdNumber want = ExactValue(expected);
  return emu::CallCompareOperandCopies(actual.data(), want.data()) == kEqual;
}

TEST(MatrixOnMachineTest, ProductDeterminantAndInverseOfTwoByTwo) {
  MachineHarness machine;
  machine.UseFirmwareMain(TwoByTwoLinesThenWait);
  machine.Start();
  ASSERT_TRUE(machine.WaitUntilIdle());
  EXPECT_EQ(emu::EmuRam[kResults - emu::RamStart], 0);
  const char* product[] = {"19", "22", "43", "50"};
  // The product is [[19, 22], [43, 50]]; for example, 1 * 5 + 2 * 7 = 19.
  for (unsigned i = 0; i < 4; ++i) EXPECT_TRUE(Same(Element(2, i / 2, i % 2), product[i])) << i;
  EXPECT_EQ(emu::EmuRam[kResults + 1 - emu::RamStart], 0);
  // 1 * 4 - 2 * 3 = -2.
  EXPECT_TRUE(Same(kResults + 2, "-2"));
  EXPECT_EQ(emu::EmuRam[kResults + 16 - emu::RamStart], 0);
  // The inverse is [[4, -2], [-3, 1]] / -2 = [[-2, 1], [3/2, -1/2]], and 3/2 is written as the
  // mixed fraction "1 1/2".
  const char* inverse[] = {"-2", "1", "1 1/2", "-1/2"};
  for (unsigned i = 0; i < 4; ++i) EXPECT_TRUE(Same(Element(5, i / 2, i % 2), inverse[i])) << i;
}

TEST(MatrixOnMachineTest, AcDuringAFourByFourProductEndsItWithOne) {
  MachineHarness machine;
  machine.UseFirmwareMain(FourByFourProductThenWait);
  // The AC key is queued before the start, so it is waiting when the 4 x 4 product polls for a
  // break.
  const auto ac = KeyPairOf(35);
  machine.Control().PushKey(ac.bKI, ac.bKO);
  ASSERT_EQ(emu::StartEmulator(), 0);  // a start keeps the queued key
  ASSERT_TRUE(machine.WaitUntilIdle());
  // The product line ends with status 1, and the key that stopped it is recorded as 0x1004.
  EXPECT_EQ(emu::EmuRam[kResults - emu::RamStart], 1);
  EXPECT_EQ(machine.Variable("LastKey"), 0x1004u);
}

}  // namespace
