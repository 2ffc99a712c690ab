// Time of the equation application's calculation and of the whole-matrix operations on
// general 4 x 4 data: a quartic, a system of four unknowns, then Det(, the inverse and the
// product of two matrices as the input line runs them. They poll the break key, so a host
// thread answers every wait at once, with no key pressed.
//
// One iteration is one calculation; its operands are written again before each.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "bench/answering_host.h"
#include "firmware/eval/matrix/equation_executive.h"
#include "firmware/eval/matrix/matrix_copies.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/modes.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace {

// A well-conditioned matrix with no special structure, and a second one for the product.
constexpr std::array<const char*, 16> kMatrixA = {"4.1", "-2",  "0.5", "3",  "1.2", "5",   "-1.7", "2.2",
                                                  "-3",  "0.8", "6.4", "-1", "2.5", "-1.1", "0.3", "7"};
constexpr std::array<const char*, 16> kMatrixB = {"1.5", "2",   "-0.25", "4",   "-3.3", "1",  "2.7", "0.6",
                                                  "5",   "-1.4", "3",    "2.1", "0.9",  "-6", "1.8", "-2"};

void PutNumber(uint16_t address, const char* text) {
  const fw::BcdNumber number = *fw::ParseBcdDecimal(text);
  std::memcpy(&emu::EmuRam[address - emu::RamStart], number.data(), number.size());
}

void Reset(uint8_t mode) {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::Regs = emu::RegisterFile{};
  emu::Regs.SP = emu::StackTop;
  fw::MODE_Main = mode;
}

// 3x⁴ − 7x³ + 11x² + 13x − 5: two real roots and a complex pair, complex results on.
void PutQuartic() {
  const char* coefficients[] = {"3", "-7", "11", "13", "-5"};
  for (unsigned k = 0; k < 4; ++k) PutNumber(static_cast<uint16_t>(fw::MatrixElementArea + 14 * k), coefficients[k]);
  PutNumber(0xBB48, coefficients[4]);  // the fifth coefficient lies beyond the grid's first block
  fw::MODE_sub = 6;
  fw::IsSetupEqnComplexResult = 1;
}

// A times x = (1, 2, 3, 4): the coefficients row by row, the right-hand sides beyond them.
void PutSystem() {
  for (unsigned i = 0; i < 16; ++i)
    PutNumber(static_cast<uint16_t>(fw::MatrixElementArea + 56 * (i / 4) + 14 * (i % 4)), kMatrixA[i]);
  const char* right[] = {"1", "2", "3", "4"};
  for (unsigned i = 0; i < 4; ++i) PutNumber(static_cast<uint16_t>(0xBB48 + 14 * i), right[i]);
  fw::MODE_sub = 3;
}

void RunEquation(benchmark::State& state, void (*put)()) {
  Reset(fw::ModeEquation);
  AnsweringHost host;
  for (auto _ : state) {
    put();
    fw::ExecuteCalculation();
    if (emu::Regs.R[0] != 0) state.SkipWithError("the calculation failed");
  }
}

void BM_GeneralQuartic(benchmark::State& state) { RunEquation(state, PutQuartic); }
BENCHMARK(BM_GeneralQuartic);

void BM_FourUnknowns(benchmark::State& state) { RunEquation(state, PutSystem); }
BENCHMARK(BM_FourUnknowns);

// MatA and MatB, both 4 x 4.
void PutMatrices() {
  const std::array<const char*, 16>* matrices[] = {&kMatrixA, &kMatrixB};
  for (uint8_t slot = 0; slot < 2; ++slot) {
    fw::MatKanriAll[slot].bGyou = 4;
    fw::MatKanriAll[slot].bRetu = 4;
    for (unsigned i = 0; i < 16; ++i)
      PutNumber(static_cast<uint16_t>(fw::MatrixBlockOf(slot) + 14 * i), (*matrices[slot])[i]);
  }
}

void RunLine(benchmark::State& state, const std::vector<uint8_t>& tokens) {
  Reset(0x07);  // the vector application, where matrices are calculated with
  fw::StateDisp = 1;
  AnsweringHost host;
  std::array<uint8_t, emu::CalcTextBytes> text{};
  std::copy(tokens.begin(), tokens.end(), text.begin());
  std::array<uint8_t, emu::CalcResultBytes> result{};
  for (auto _ : state) {
    PutMatrices();
    std::span<uint8_t> rest(text);
    if (emu::CallCalcWithText(fw::CalcEntry, rest, result.data()) != 0) state.SkipWithError("the line failed");
  }
}

void BM_Determinant4x4(benchmark::State& state) { RunLine(state, {0x6A, 0xFB, 0x20, 0xD0}); }  // Det(MatA)
BENCHMARK(BM_Determinant4x4);

void BM_Inverse4x4(benchmark::State& state) { RunLine(state, {0xFB, 0x20, 0xD4}); }  // MatA⁻¹
BENCHMARK(BM_Inverse4x4);

void BM_Product4x4(benchmark::State& state) { RunLine(state, {0xFB, 0x20, 0xA8, 0xFB, 0x21}); }  // MatA×MatB
BENCHMARK(BM_Product4x4);

}  // namespace

BENCHMARK_MAIN();
