// Time of the number engine's converted routines on the emulated machine.
//
// Each benchmark sets its operands up outside the timed region where the routine would
// change them, so one iteration is one call of the routine named.
#include <benchmark/benchmark.h>

#include "firmware/eval/operand_compare.h"
#include "firmware/eval/values/number_form.h"
#include "firmware/eval/values/root_form_operations.h"
#include "firmware/number/bcd_add_sub.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_compare.h"
#include "firmware/number/bcd_display_settings.h"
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
#include "firmware/number/bcd_power_entries.h"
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
void RunWorker(benchmark::State& state, void (*worker)(), const fw::BcdNumber& second) {
  Reset();
  for (auto _ : state) {
    fw::SlotW0.Set(kA);
    fw::SlotW1.Set(second);
    worker();
    benchmark::DoNotOptimize(fw::SlotW0.Bytes()[13]);
  }
}

// A routine on numbers in memory that it does not change.
void RunInMemory(benchmark::State& state, void (*routine)(), const fw::BcdNumber& second) {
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

// A public entry on numbers in RAM: the first operand is the result, so it is put back
// each time; the whole protocol (frame, unpack, checks, conversion, store) is timed. ER2
// holds the second operand's address, or the angle unit.
void TimeEntry(benchmark::State& state, void (*entry)(), const fw::BcdNumber& first, uint16_t er2) {
  for (auto _ : state) {
    Put(kFirst, first);
    emu::Regs.SetER(0, kFirst);
    emu::Regs.SetER(2, er2);
    entry();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

void RunEntry(benchmark::State& state, void (*entry)(), const fw::BcdNumber& first) {
  Reset();
  Put(kSecond, kB);
  TimeEntry(state, entry, first, kSecond);
}

// The circular and hyperbolic entries, with the angle unit in R2 (degrees).
void RunAngleEntry(benchmark::State& state, void (*entry)(), const fw::BcdNumber& operand) {
  Reset();
  TimeEntry(state, entry, operand, 4);
}

const fw::BcdNumber kBelowOne = fw::BcdLiteral("0.56789012345678901234567");
const fw::BcdNumber kModerate = fw::BcdLiteral("12.345678901234567890123");

// Fractions in their stored form: 5/6, 7/10 and 12 34/567.
constexpr fw::BcdNumber kFiveSixths{0x25, 0xA6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x01};
constexpr fw::BcdNumber kSevenTenths{0x27, 0xA1, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x01};
constexpr fw::BcdNumber kMixed{0x21, 0x2A, 0x34, 0xA5, 0x67, 0, 0, 0, 0, 0, 0, 0, 0x09, 0x01};
// Consecutive Fibonacci numbers: Euclid's algorithm takes its longest way.
const fw::BcdNumber kFibonacci110 = fw::BcdLiteral("43566776258854844738105");
const fw::BcdNumber kFibonacci111 = fw::BcdLiteral("70492524767089125814114");

// An exact entry on two numbers in RAM, in the calculation mode, where the entries read
// the simplification setting; on fractions the result is reduced and split into a mixed
// number.
void RunExactEntry(benchmark::State& state, void (*entry)(), const fw::BcdNumber& first,
                   const fw::BcdNumber& second) {
  Reset();
  fw::MODE_Main = fw::ModeCalculation;
  Put(kSecond, second);
  TimeEntry(state, entry, first, kSecond);
}

// The routines that need a set-up of their own.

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

void BcdStoreResult(benchmark::State& state) {
  Reset();
  fw::SlotW0.Set(kA);
  fw::BcdResultAddress = kFirst;
  for (auto _ : state) {
    fw::BcdStoreResult();
    benchmark::DoNotOptimize(emu::EmuRam[kFirst - emu::RamStart]);
  }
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

void BcdGcd(benchmark::State& state) {
  Reset();
  for (auto _ : state) {
    fw::SlotW0.Set(kFibonacci111);
    fw::SlotW1.Set(kFibonacci110);
    fw::BcdGcd();
    benchmark::DoNotOptimize(fw::SlotW1.Bytes()[13]);
  }
}

// Each benchmark is named after the routine it times; they run in this order.
[[maybe_unused]] const bool kRegistered = [] {
  using benchmark::RegisterBenchmark;
  using Shape = void (*)(benchmark::State&, void (*)(), const fw::BcdNumber&);
  using ExactShape = void (*)(benchmark::State&, void (*)(), const fw::BcdNumber&, const fw::BcdNumber&);
  const auto add = [](const char* name, auto shape, auto... args) {
    RegisterBenchmark(name, [=](benchmark::State& state) { shape(state, args...); });
  };
  const Shape worker = RunWorker, in_memory = RunInMemory, entry = RunEntry, angle_entry = RunAngleEntry;
  const ExactShape exact_entry = RunExactEntry;

  add("BcdAddExact", exact_entry, fw::BcdAddExact, kFiveSixths, kSevenTenths);
  add("BcdSubExact", exact_entry, fw::BcdSubExact, kFiveSixths, kSevenTenths);
  add("BcdMulExact", exact_entry, fw::BcdMulExact, kFiveSixths, kSevenTenths);
  add("BcdDivExact", exact_entry, fw::BcdDivExact, kFiveSixths, kSevenTenths);
  // Two plain operands take the decimal worker.
  add("BcdAddExactDecimal", exact_entry, fw::BcdAddExact, kA, kB);
  add("BcdDivideToFraction", exact_entry, fw::BcdDivideToFraction, fw::BcdLiteral("1000000"),
      fw::BcdLiteral("3"));
  add("BcdNormalizeCode3", exact_entry, fw::BcdNormalizeCode3, kMixed, kSevenTenths);
  add("CompareOperandCopies", exact_entry, fw::CompareOperandCopies, kMixed, kA);
  RegisterBenchmark("BcdGcd", BcdGcd);
  add("BcdIntDivRem", worker, fw::BcdIntDivRem, fw::BcdLiteral("0.0000987654321"));

  add("BcdAdd", entry, fw::BcdAdd, kA);
  add("BcdSub", entry, fw::BcdSub, kA);
  add("BcdMul", entry, fw::BcdMul, kA);
  add("BcdDiv", entry, fw::BcdDiv, kA);
  add("BcdSqrt", entry, fw::BcdSqrt, kA);
  // The digit-by-digit kernels behind them: 23-digit arguments, so every position extracts.
  add("BcdLog10", entry, fw::BcdLog10, kA);
  add("BcdLn", entry, fw::BcdLn, kA);
  add("BcdPow10", entry, fw::BcdPow10, kB);
  add("BcdExp", entry, fw::BcdExp, kB);
  // kA ^ kB: a real exponent, so a logarithm, a product and an exponential.
  add("BcdPairOpF", entry, fw::BcdPairOpF, kA);
  // The longest product the factorial forms.
  add("BcdFactorial", entry, fw::BcdFactorial, fw::BcdLiteral("69"));

  add("BcdSin", angle_entry, fw::BcdSin, kA);
  add("BcdCos", angle_entry, fw::BcdCos, kA);
  add("BcdTan", angle_entry, fw::BcdTan, kA);
  add("BcdAsin", angle_entry, fw::BcdAsin, kBelowOne);
  add("BcdAcos", angle_entry, fw::BcdAcos, kBelowOne);
  add("BcdAtan", angle_entry, fw::BcdAtan, kA);
  add("BcdSinh", angle_entry, fw::BcdSinh, kModerate);
  add("BcdCosh", angle_entry, fw::BcdCosh, kModerate);
  add("BcdTanh", angle_entry, fw::BcdTanh, kModerate);
  add("BcdAsinh", angle_entry, fw::BcdAsinh, kA);
  add("BcdAcosh", angle_entry, fw::BcdAcosh, kA);
  add("BcdAtanh", angle_entry, fw::BcdAtanh, kBelowOne);

  add("BcdAddWorker", worker, fw::BcdAddWorker, kB);
  add("BcdSubtractWorker", worker, fw::BcdSubtractWorker, kB);
  add("BcdAddInternal", worker, fw::BcdAddInternal, kB);
  // Every multiplier digit and every quotient digit is nonzero in these operands.
  add("BcdMultiplyWorker", worker, fw::BcdMultiplyWorker, kB);
  RegisterBenchmark("BcdMultiplyWideWorker", BcdMultiplyWideWorker);
  add("BcdDivideWorker", worker, fw::BcdDivideWorker, kB);
  add("BcdSqrtWorker", worker, fw::BcdSqrtWorker, kB);
  add("BcdReciprocalWorker", worker, fw::BcdReciprocalWorker, kB);
  add("BcdSquareWorker", worker, fw::BcdSquareWorker, kB);
  RegisterBenchmark("BcdNormalise", BcdNormalise);
  add("BcdCompareW0W1", worker, fw::BcdCompareW0W1, kClose);
  add("BcdCompare", in_memory, fw::BcdCompare, kClose);
  add("BcdLoadW0W1", in_memory, fw::BcdLoadW0W1, kB);
  RegisterBenchmark("BcdStoreResult", BcdStoreResult);
  add("BcdSnapLastDigits", worker, fw::BcdSnapLastDigits, kB);
  RegisterBenchmark("BcdRoundHalfAtDigit", BcdRoundHalfAtDigit);
  add("BcdRoundToInteger", worker, fw::BcdRoundToInteger, kB);
  add("BcdSignOf", in_memory, fw::BcdSignOf, kB);
  // The number flips its sign at every call, which costs the same either way.
  add("BcdNegate", in_memory, fw::BcdNegate, kB);
  RegisterBenchmark("BcdScaleByPowerOfTen", BcdScaleByPowerOfTen);
  add("BcdCopy", in_memory, fw::BcdCopy, kB);
  return true;
}();

// Exact forms: root-form products and quotients (1 + sqrt 2 times and over sqrt 3 -
// sqrt(6)/2), the fraction recognition of 1/7 to 23 digits, and a complex power through
// the polar form.
constexpr fw::BcdNumber kOnePlusRootTwo{0x80, 0x00, 0x01, 0x01, 0x00, 0x02, 0x01,
                                        0x01, 0,    0,    0,    0,    0x01, 0x01};
constexpr fw::BcdNumber kRootThreeMinus{0x80, 0x03, 0x01, 0x01, 0x00, 0x06, 0x01,
                                        0x02, 0,    0,    0,    0,    0x06, 0x01};
const fw::BcdNumber kOneSeventh = fw::BcdLiteral("0.14285714285714285714285");

void ExamineNumberForm(benchmark::State& state) {
  Reset();
  for (auto _ : state) {
    Put(kFirst, kOneSeventh);
    emu::Regs.SetER(0, kFirst);
    fw::ExamineNumberForm();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

void BcdPowerGeneral(benchmark::State& state) {
  Reset();
  fw::MODE_Main = fw::ModeComplex;
  Put(kSecond, fw::BcdLiteral("0.7"));
  Put(kSecond + 14, fw::BcdNumber{});
  for (auto _ : state) {
    Put(kFirst - 14, fw::BcdLiteral("1.5"));
    Put(kFirst, fw::BcdLiteral("2.5"));
    emu::Regs.SetER(0, kFirst - 14);
    emu::Regs.SetER(2, kSecond);
    fw::BcdPowerGeneral();
    benchmark::DoNotOptimize(emu::Regs.R[0]);
  }
}

[[maybe_unused]] const bool kExactFormBenchmarks = [] {
  using benchmark::RegisterBenchmark;
  RegisterBenchmark("RootFormMultiply", [](benchmark::State& state) {
    RunExactEntry(state, fw::RootFormMultiply, kOnePlusRootTwo, kRootThreeMinus);
  });
  RegisterBenchmark("RootFormDivide", [](benchmark::State& state) {
    RunExactEntry(state, fw::RootFormDivide, kOnePlusRootTwo, kRootThreeMinus);
  });
  RegisterBenchmark("ExamineNumberForm", ExamineNumberForm);
  RegisterBenchmark("BcdPowerGeneral", BcdPowerGeneral);
  return true;
}();

}  // namespace
