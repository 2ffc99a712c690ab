// Every loop of the engine ends on a damaged operand: the work slots, the operands in RAM
// and the root-form records hold numbers with nibbles above 9 (as a memory file brought
// back from a damaged image does), and each worker and entry is run on a fixed set of such
// patterns. A value that comes out is not checked: any value or error status will do, but
// a loop that never ends shows as the test's timeout, and every routine keeps its stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "firmware/number/bcd_angle_unit_entry.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_kernels.h"
#include "firmware/number/bcd_log_exp.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_pair_entries.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_power_entries.h"
#include "firmware/number/bcd_root_form.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_token_operators.h"
#include "firmware/number/bcd_trig_entries.h"
#include "firmware/number/bcd_trigonometric.h"
#include "firmware/number/bcd_work_slot.h"
#include "runtime/ram_areas.h"
#include "tests/support/bcd_fixture.h"

namespace {

using namespace dorvelle::test;
using emu::Regs;

// How a routine takes its operands.
enum class Takes {
  Slots,     // the work slots W0-T2 and the engine's byte variables among them
  Operands,  // [ER0] and [ER2], two-part values and fractions included
  RootForm,  // a record of ROOTCALWORK at index R0, the result stored at [ER2]
};

struct Routine {
  const char* name;
  void (*run)();
  Takes takes;
};

#define ROUTINE(name, takes)      \
  Routine {                       \
#name, fw::name, Takes::takes \
  }

const Routine kRoutines[] = {
    // The workers whose loops develop digits or run over values.
    ROUTINE(BcdSqrtWorker, Slots),
    ROUTINE(BcdDivideWorker, Slots),
    ROUTINE(BcdDivideWideWorker, Slots),
    ROUTINE(BcdDivideAltWorker, Slots),
    ROUTINE(BcdReciprocalWorker, Slots),
    ROUTINE(BcdMultiplyWorker, Slots),
    ROUTINE(BcdLogCore, Slots),
    ROUTINE(BcdAtanCore, Slots),
    ROUTINE(BcdExpCore, Slots),
    ROUTINE(BcdSinCosCore, Slots),
    ROUTINE(BcdLog10Worker, Slots),
    ROUTINE(BcdLnWorker, Slots),
    ROUTINE(BcdTenToXWorker, Slots),
    ROUTINE(BcdExpWorker, Slots),
    ROUTINE(BcdPowerRootWorker, Slots),
    ROUTINE(BcdLogBaseWorker, Slots),
    ROUTINE(BcdLogNearOne, Slots),
    ROUTINE(BcdTrigWorker, Slots),
    ROUTINE(BcdInverseTrigWorker, Slots),
    ROUTINE(BcdHyperbolicWorker, Slots),
    ROUTINE(BcdPolarAngleWorker, Slots),
    ROUTINE(BcdFactorialWorker, Slots),
    ROUTINE(BcdPermCombWorker, Slots),
    ROUTINE(BcdDivRemWorker, Slots),
    ROUTINE(BcdIntDivRem, Slots),
    ROUTINE(BcdGcd, Slots),
    ROUTINE(BcdReduceFraction, Slots),
    ROUTINE(BcdReduceFractionImproper, Slots),
    ROUTINE(BcdFractionArith, Slots),
    // The public entries.
    ROUTINE(BcdLog10, Operands),
    ROUTINE(BcdLn, Operands),
    ROUTINE(BcdExp, Operands),
    ROUTINE(BcdPow10, Operands),
    ROUTINE(BcdFactorial, Operands),
    ROUTINE(BcdSqrt, Operands),
    ROUTINE(BcdReciprocal, Operands),
    ROUTINE(BcdSquare, Operands),
    ROUTINE(BcdIntPart, Operands),
    ROUTINE(BcdFracPart, Operands),
    ROUTINE(BcdLog10OnePlus, Operands),
    ROUTINE(BcdAdd, Operands),
    ROUTINE(BcdSub, Operands),
    ROUTINE(BcdMul, Operands),
    ROUTINE(BcdDiv, Operands),
    ROUTINE(BcdDivMod, Operands),
    ROUTINE(BcdLogBase, Operands),
    ROUTINE(BcdCombination, Operands),
    ROUTINE(BcdPermutation, Operands),
    ROUTINE(BcdPairOpF, Operands),
    ROUTINE(BcdSin, Operands),
    ROUTINE(BcdCos, Operands),
    ROUTINE(BcdTan, Operands),
    ROUTINE(BcdAsin, Operands),
    ROUTINE(BcdAcos, Operands),
    ROUTINE(BcdAtan, Operands),
    ROUTINE(BcdSinh, Operands),
    ROUTINE(BcdCosh, Operands),
    ROUTINE(BcdTanh, Operands),
    ROUTINE(BcdAsinh, Operands),
    ROUTINE(BcdAcosh, Operands),
    ROUTINE(BcdAtanh, Operands),
    ROUTINE(BcdPointAngle, Operands),
    ROUTINE(BcdConvertAngleUnit, Operands),
    ROUTINE(BcdPairMagnitude, Operands),
    ROUTINE(BcdSqrtToPair, Operands),
    ROUTINE(BcdPairAdd, Operands),
    ROUTINE(BcdPairSub, Operands),
    ROUTINE(BcdPairMul, Operands),
    ROUTINE(BcdPairDiv, Operands),
    ROUTINE(BcdPolarToRect, Operands),
    ROUTINE(BcdArgument, Operands),
    ROUTINE(BcdPowerExact, Operands),
    ROUTINE(BcdPowerGeneral, Operands),
    ROUTINE(BcdXthRoot, Operands),
    ROUTINE(BcdPostfixCube, Operands),
    ROUTINE(BcdComplexSquare, Operands),
    ROUTINE(BcdComplexCube, Operands),
    ROUTINE(BcdAddExact, Operands),
    ROUTINE(BcdSubExact, Operands),
    ROUTINE(BcdMulExact, Operands),
    ROUTINE(BcdDivExact, Operands),
    ROUTINE(BcdReciprocalExact, Operands),
    ROUTINE(BcdSquareExact, Operands),
    ROUTINE(BcdSqrtExact, Operands),
    ROUTINE(BcdCubeRoot, Operands),
    ROUTINE(BcdCubeExact, Operands),
    ROUTINE(BcdWholePairFraction, Operands),
    ROUTINE(BcdWholePairQuotient, Operands),
    ROUTINE(BcdWholePairGcd, Operands),
    ROUTINE(BcdToFraction, Operands),
    ROUTINE(BcdFloor, Operands),
    // A stored root form recalled as a decimal (the recall of a variable).
    ROUTINE(BcdRootFormToDecimal, RootForm),
};

#undef ROUTINE

constexpr unsigned kPatterns = 64;
constexpr uint64_t kSeed = 0x5EED'0053;

// The work slots and the byte variables between them, up to the result addresses (which
// hold emulated addresses, not digits).
constexpr uint16_t kSlotsStart = static_cast<uint16_t>(fw::BcdSlot::W0);
constexpr uint16_t kSlotsEnd = 0x9078;
// From the first operand's address past a two-part value at the second's.
constexpr uint16_t kOperandBytes = NumberAddressB - NumberAddressA + 2 * fw::BcdBytes;
constexpr unsigned kRecordNumbers = 6;
constexpr unsigned kRecords = emu::ROOTCALWORK.Size() / fw::BcdBytes - kRecordNumbers + 1;

// A number with at least one nibble above 9 among its digits: 14 bytes of anything, or a
// plain number of the usual form (its exponent word too) with one to three nibbles above
// 9, either with a digit in every place or with one to three digits as stored values
// mostly are (a damaged lead digit over zeros kept the square root going for good).
fw::BcdNumber DamagedNumber(std::mt19937_64& random) {
  fw::BcdNumber n{};
  const auto draw = [&random](unsigned below) { return static_cast<unsigned>(random() % below); };
  const unsigned kind = draw(3);
  // The nibbles that may be damaged, counted from the lead digit: all the mantissa's, or
  // those of the few digits of a short number.
  unsigned nibbles = 2 * fw::BcdExponentLow - 1;
  if (kind == 0) {
    for (uint8_t& byte : n) byte = static_cast<uint8_t>(random());
  } else {
    const unsigned digits = kind == 1 ? fw::BcdDigits : 1 + draw(3);
    if (kind == 2) nibbles = digits;
    for (unsigned i = 0; i < digits; ++i) {
      // Digit i from the top: the lead byte holds the first in its low nibble.
      const unsigned byte = (i + 1) / 2;
      const uint8_t digit = static_cast<uint8_t>(i == 0 ? 1 + draw(9) : draw(10));
      n[byte] = static_cast<uint8_t>(n[byte] | (i % 2 == 0 ? digit : digit << 4));
    }
    constexpr uint8_t kHundreds[] = {0, 1, 5, 6};
    n[fw::BcdExponentLow] = static_cast<uint8_t>(draw(10) << 4 | draw(10));
    n[fw::BcdExponentHigh] = kHundreds[draw(4)];
  }
  for (unsigned k = 1 + draw(3); k-- > 0;) {
    const unsigned nibble = draw(nibbles) + 1;  // 1 is the lead digit, the low nibble of byte 0
    uint8_t& byte = n[nibble / 2];
    const uint8_t value = static_cast<uint8_t>(10 + draw(6));
    byte = nibble % 2 == 1 ? static_cast<uint8_t>((byte & 0xF0) | value)
                           : static_cast<uint8_t>((byte & 0x0F) | value << 4);
  }
  return n;
}

void FillWithNumbers(uint16_t address, unsigned bytes, std::mt19937_64& random) {
  for (unsigned at = 0; at < bytes; at += fw::BcdBytes) {
    const fw::BcdNumber n = DamagedNumber(random);
    for (unsigned i = 0; i < fw::BcdBytes && at + i < bytes; ++i)
      emu::EmuRam[address - emu::RamStart + at + i] = n[i];
  }
}

class DamagedOperandsTest : public BcdTest, public ::testing::WithParamInterface<Routine> {};

TEST_P(DamagedOperandsTest, EveryRunEnds) {
  const Routine& routine = GetParam();
  std::mt19937_64 random(kSeed);
  for (unsigned pattern = 0; pattern < kPatterns; ++pattern) {
    ResetMachine();
    const uint16_t sp = Regs.SP;
    // The byte variables between the slots take any value.
    for (uint16_t a = kSlotsStart; a < kSlotsEnd; ++a)
      emu::EmuRam[a - emu::RamStart] = static_cast<uint8_t>(random());
    for (const fw::WorkSlot& slot :
         {fw::SlotW0, fw::SlotW1, fw::SlotW2, fw::SlotW3, fw::SlotT0, fw::SlotT1, fw::SlotT2})
      slot.Set(DamagedNumber(random));
    FillWithNumbers(NumberAddressA, kOperandBytes, random);
    switch (routine.takes) {
      case Takes::Slots:
        break;
      case Takes::Operands:
        Regs.SetER(0, NumberAddressA);
        Regs.SetER(2, NumberAddressB);
        break;
      case Takes::RootForm:
        FillWithNumbers(emu::ROOTCALWORK.Address(), emu::ROOTCALWORK.Size(), random);
        Regs.R[0] = static_cast<uint8_t>(random() % kRecords);
        Regs.SetER(2, NumberAddressA);
        break;
    }
    routine.run();
    EXPECT_EQ(Regs.SP, sp) << routine.name << ", pattern " << pattern << ": the stack is not balanced";
  }
}

INSTANTIATE_TEST_SUITE_P(Engine, DamagedOperandsTest, ::testing::ValuesIn(kRoutines),
                         [](const ::testing::TestParamInfo<Routine>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
