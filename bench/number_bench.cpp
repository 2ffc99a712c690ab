// Time of the number engine's converted routines on the emulated machine.
//
// Each benchmark sets its operands up outside the timed region where the routine would
// change them, so one iteration is one call of the routine named.
#include <benchmark/benchmark.h>

#include "firmware/eval/operand_compare.h"
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_fraction_arithmetic.h"
#include "firmware/number/bcd_fraction_form.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_square_root.h"
#include "firmware/number/bcd_trig_entries.h"
#include "firmware/number/bcd_work_slot.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace {

constexpr uint16_t kFirst = 0x9A00;
constexpr uint16_t kSecond = 0x9A20;

const fw::BcdNumber kA = fw::BcdLiteral("1234.5678901234567890123");
const fw::BcdNumber kB = fw::BcdLiteral("-0.98765432109876543210987");
// Of the same sign as kA, so that a comparison has to subtract.
const fw::BcdNumber kClose = fw::BcdLiteral("1234.5678901234567890122");

// The kernels read their tables from the data image, which start-up registration fills.
void Reset() {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::Regs = emu::RegisterFile{};
}

void Put(uint16_t address, const fw::BcdNumber& n) {
  for (std::size_t i = 0; i < n.size(); ++i) emu::EmuRam[address - emu::RamStart + i] = n[i];
}

// A worker on W0 and W1, which it overwrites: the operands are set each time.
void RunWorker(benchmark::State& state, void (*worker)(), const fw::BcdNumber& second = kB) {
  Reset();
  for (auto _ : state) {
    fw::SlotW0.Set(kA);
    fw::SlotW1.Set(second);
    worker();
    benchmark::DoNotOptimize(fw::SlotW0.Bytes()[13]);
  }
}

// A routine on numbers in memory that it does not change.
void RunInMemory(benchmark::State& state, void (*routine)(), const fw::BcdNumber& second = kB) {
  Reset();
  Put(kFirst, kA);
  Put(kSecond, second);
  for (auto _ : state) {
    emu::Regs.SetER(0, kFirst);
    emu::Regs.SetER(2, kSecond);
    routine();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

void BcdAddWorker(benchmark::State& state) {
  RunWorker(state, fw::BcdAddWorker);
}
void BcdSubtractWorker(benchmark::State& state) {
  RunWorker(state, fw::BcdSubtractWorker);
}
void BcdAddInternal(benchmark::State& state) {
  RunWorker(state, fw::BcdAddInternal);
}
void BcdCompareW0W1(benchmark::State& state) {
  RunWorker(state, fw::BcdCompareW0W1, kClose);
}
void BcdSnapLastDigits(benchmark::State& state) {
  RunWorker(state, fw::BcdSnapLastDigits);
}
void BcdRoundToInteger(benchmark::State& state) {
  RunWorker(state, fw::BcdRoundToInteger);
}

// Every multiplier digit and every quotient digit is nonzero in these operands.
void BcdMultiplyWorker(benchmark::State& state) {
  RunWorker(state, fw::BcdMultiplyWorker);
}
void BcdMultiplyWideWorker(benchmark::State& state) {
  Reset();
  for (auto _ : state) {
    fw::SlotW0.Set(kA);
    fw::SlotW1.Set(kB);
    fw::BcdExtensionDigits = 0x89;
    fw::BcdMultiplyWideWorker();
    benchmark::DoNotOptimize(fw::SlotW0.Bytes()[13]);
  }
}
void BcdDivideWorker(benchmark::State& state) {
  RunWorker(state, fw::BcdDivideWorker);
}
void BcdSqrtWorker(benchmark::State& state) {
  RunWorker(state, fw::BcdSqrtWorker);
}
void BcdReciprocalWorker(benchmark::State& state) {
  RunWorker(state, fw::BcdReciprocalWorker);
}
void BcdSquareWorker(benchmark::State& state) {
  RunWorker(state, fw::BcdSquareWorker);
}

void BcdRoundHalfAtDigit(benchmark::State& state) {
  Reset();
  for (auto _ : state) {
    fw::SlotW0.Set(kA);
    fw::BcdShiftCount = 12;
    fw::BcdRoundHalfAtDigit();
    benchmark::DoNotOptimize(fw::SlotW0.Bytes()[13]);
  }
}

void BcdNormalise(benchmark::State& state) {
  Reset();
  for (auto _ : state) {
    fw::SlotW0.Set(kA);
    fw::SlotW0.SetLead(0x00);  // eleven leading zero digits to shift away
    fw::BcdNormalise();
    benchmark::DoNotOptimize(fw::SlotW0.Bytes()[13]);
  }
}

void BcdLoadW0W1(benchmark::State& state) {
  RunInMemory(state, fw::BcdLoadW0W1);
}
void BcdCompare(benchmark::State& state) {
  RunInMemory(state, fw::BcdCompare, kClose);
}
void BcdSignOf(benchmark::State& state) {
  RunInMemory(state, fw::BcdSignOf);
}
void BcdCopy(benchmark::State& state) {
  RunInMemory(state, fw::BcdCopy);
}

void BcdStoreResult(benchmark::State& state) {
  Reset();
  fw::SlotW0.Set(kA);
  fw::BcdResultAddress = kFirst;
  for (auto _ : state) {
    fw::BcdStoreResult();
    benchmark::DoNotOptimize(emu::EmuRam[kFirst - emu::RamStart]);
  }
}

// The number flips its sign at every call, which costs the same either way.
void BcdNegate(benchmark::State& state) {
  RunInMemory(state, fw::BcdNegate);
}

void BcdScaleByPowerOfTen(benchmark::State& state) {
  Reset();
  for (auto _ : state) {
    Put(kFirst, kA);
    emu::Regs.SetER(0, kFirst);
    emu::Regs.SetER(2, static_cast<uint16_t>(-7));
    fw::BcdScaleByPowerOfTen();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

// A public entry on numbers in RAM: the first operand is the result, so it is put back
// each time; the whole protocol (frame, unpack, checks, conversion, store) is timed.
void RunEntry(benchmark::State& state, void (*entry)(), const fw::BcdNumber& first = kA) {
  Reset();
  Put(kSecond, kB);
  for (auto _ : state) {
    Put(kFirst, first);
    emu::Regs.SetER(0, kFirst);
    emu::Regs.SetER(2, kSecond);
    entry();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

void BcdAdd(benchmark::State& state) {
  RunEntry(state, fw::BcdAdd);
}
void BcdMul(benchmark::State& state) {
  RunEntry(state, fw::BcdMul);
}
void BcdDiv(benchmark::State& state) {
  RunEntry(state, fw::BcdDiv);
}
void BcdSqrt(benchmark::State& state) {
  RunEntry(state, fw::BcdSqrt);
}
// The circular and hyperbolic entries, with the angle unit in R2 (degrees).
void RunAngleEntry(benchmark::State& state, void (*entry)(), const fw::BcdNumber& operand) {
  Reset();
  for (auto _ : state) {
    Put(kFirst, operand);
    emu::Regs.SetER(0, kFirst);
    emu::Regs.SetER(2, 4);
    entry();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

const fw::BcdNumber kBelowOne = fw::BcdLiteral("0.56789012345678901234567");
const fw::BcdNumber kModerate = fw::BcdLiteral("12.345678901234567890123");

void BcdSin(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdSin, kA);
}
void BcdCos(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdCos, kA);
}
void BcdTan(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdTan, kA);
}
void BcdAsin(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdAsin, kBelowOne);
}
void BcdAcos(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdAcos, kBelowOne);
}
void BcdAtan(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdAtan, kA);
}
void BcdSinh(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdSinh, kModerate);
}
void BcdCosh(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdCosh, kModerate);
}
void BcdTanh(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdTanh, kModerate);
}
void BcdAsinh(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdAsinh, kA);
}
void BcdAcosh(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdAcosh, kA);
}
void BcdAtanh(benchmark::State& state) {
  RunAngleEntry(state, fw::BcdAtanh, kBelowOne);
}

// The longest product the factorial forms.
void BcdFactorial(benchmark::State& state) {
  RunEntry(state, fw::BcdFactorial, fw::BcdLiteral("69"));
}

// The digit-by-digit kernels behind them: 23-digit arguments, so every position extracts.
void BcdLog10(benchmark::State& state) {
  RunEntry(state, fw::BcdLog10);
}
void BcdLn(benchmark::State& state) {
  RunEntry(state, fw::BcdLn);
}
void BcdPow10(benchmark::State& state) {
  RunEntry(state, fw::BcdPow10, kB);
}
void BcdExp(benchmark::State& state) {
  RunEntry(state, fw::BcdExp, kB);
}
// kA ^ kB: a real exponent, so a logarithm, a product and an exponential.
void BcdPairOpF(benchmark::State& state) {
  RunEntry(state, fw::BcdPairOpF);
}

// Fractions in their stored form: 5/6, 7/10 and 12 34/567.
constexpr fw::BcdNumber kFiveSixths{0x25, 0xA6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x01};
constexpr fw::BcdNumber kSevenTenths{0x27, 0xA1, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x01};
constexpr fw::BcdNumber kMixed{0x21, 0x2A, 0x34, 0xA5, 0x67, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x01};
// Consecutive Fibonacci numbers: Euclid's algorithm takes its longest way.
const fw::BcdNumber kFibonacci110 = fw::BcdLiteral("43566776258854844738105");
const fw::BcdNumber kFibonacci111 = fw::BcdLiteral("70492524767089125814114");

// An exact entry on two fractions (5/6 op 7/10), reduced and split into a mixed number.
void RunExactEntry(benchmark::State& state, void (*entry)(), const fw::BcdNumber& first = kFiveSixths,
                   const fw::BcdNumber& second = kSevenTenths) {
  Reset();
  fw::MODE_Main = 0xC1;
  Put(kSecond, second);
  for (auto _ : state) {
    Put(kFirst, first);
    emu::Regs.SetER(0, kFirst);
    emu::Regs.SetER(2, kSecond);
    entry();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

void BcdAddExact(benchmark::State& state) {
  RunExactEntry(state, fw::BcdAddExact);
}
void BcdSubExact(benchmark::State& state) {
  RunExactEntry(state, fw::BcdSubExact);
}
void BcdMulExact(benchmark::State& state) {
  RunExactEntry(state, fw::BcdMulExact);
}
void BcdDivExact(benchmark::State& state) {
  RunExactEntry(state, fw::BcdDivExact);
}
// Two plain operands take the decimal worker.
void BcdAddExactDecimal(benchmark::State& state) {
  RunExactEntry(state, fw::BcdAddExact, kA, kB);
}
void BcdDivideToFraction(benchmark::State& state) {
  RunExactEntry(state, fw::BcdDivideToFraction, fw::BcdLiteral("1000000"), fw::BcdLiteral("3"));
}
void BcdNormalizeCode3(benchmark::State& state) {
  RunExactEntry(state, fw::BcdNormalizeCode3, kMixed);
}
void CompareOperandCopies(benchmark::State& state) {
  RunExactEntry(state, fw::CompareOperandCopies, kMixed, kA);
}

void BcdGcd(benchmark::State& state) {
  Reset();
  for (auto _ : state) {
    fw::SlotW0.Set(kFibonacci111);
    fw::SlotW1.Set(kFibonacci110);
    fw::BcdGcd();
    benchmark::DoNotOptimize(fw::SlotW1.Bytes()[13]);
  }
}
void BcdIntDivRem(benchmark::State& state) {
  RunWorker(state, fw::BcdIntDivRem, fw::BcdLiteral("0.0000987654321"));
}

}  // namespace

BENCHMARK(BcdAddExact);
BENCHMARK(BcdSubExact);
BENCHMARK(BcdMulExact);
BENCHMARK(BcdDivExact);
BENCHMARK(BcdAddExactDecimal);
BENCHMARK(BcdDivideToFraction);
BENCHMARK(BcdNormalizeCode3);
BENCHMARK(CompareOperandCopies);
BENCHMARK(BcdGcd);
BENCHMARK(BcdIntDivRem);
BENCHMARK(BcdAdd);
BENCHMARK(BcdMul);
BENCHMARK(BcdDiv);
BENCHMARK(BcdSqrt);
BENCHMARK(BcdLog10);
BENCHMARK(BcdLn);
BENCHMARK(BcdPow10);
BENCHMARK(BcdExp);
BENCHMARK(BcdPairOpF);
BENCHMARK(BcdFactorial);
BENCHMARK(BcdSin);
BENCHMARK(BcdCos);
BENCHMARK(BcdTan);
BENCHMARK(BcdAsin);
BENCHMARK(BcdAcos);
BENCHMARK(BcdAtan);
BENCHMARK(BcdSinh);
BENCHMARK(BcdCosh);
BENCHMARK(BcdTanh);
BENCHMARK(BcdAsinh);
BENCHMARK(BcdAcosh);
BENCHMARK(BcdAtanh);
BENCHMARK(BcdAddWorker);
BENCHMARK(BcdSubtractWorker);
BENCHMARK(BcdAddInternal);
BENCHMARK(BcdMultiplyWorker);
BENCHMARK(BcdMultiplyWideWorker);
BENCHMARK(BcdDivideWorker);
BENCHMARK(BcdSqrtWorker);
BENCHMARK(BcdReciprocalWorker);
BENCHMARK(BcdSquareWorker);
BENCHMARK(BcdNormalise);
BENCHMARK(BcdCompareW0W1);
BENCHMARK(BcdCompare);
BENCHMARK(BcdLoadW0W1);
BENCHMARK(BcdStoreResult);
BENCHMARK(BcdSnapLastDigits);
BENCHMARK(BcdRoundHalfAtDigit);
BENCHMARK(BcdRoundToInteger);
BENCHMARK(BcdSignOf);
BENCHMARK(BcdNegate);
BENCHMARK(BcdScaleByPowerOfTen);
BENCHMARK(BcdCopy);
