// Time of one calculation through the expression scanner, as the input line runs it: a
// short line, a long one and a deeply bracketed one.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "firmware/eval/scan/scan_expression.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace {

// Brings the emulated machine to the same start before each benchmark: registrations run, RAM
// zeroed, registers cleared with the stack pointer at its top, then the mode and angle setting
// fixed.
void Reset() {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::Regs = emu::RegisterFile{};
  emu::Regs.SP = emu::StackTop;
  fw::MODE_Main = 0xC1;
  fw::SETUP_ANGLE = 4;
}

void RunLine(benchmark::State& state, const std::vector<uint8_t>& tokens) {
  Reset();
  std::array<uint8_t, emu::CalcTextBytes> text{};
  // The rest of the zero-filled buffer stays zero after the copy, so `tokens` must fit in
  // CalcTextBytes.
  std::copy(tokens.begin(), tokens.end(), text.begin());
  std::array<uint8_t, emu::CalcResultBytes> result{};
  for (auto _ : state) {
    // A fresh span each iteration, so every call starts at the first token whatever it does with
    // `rest`.
    std::span<uint8_t> rest(text);
    benchmark::DoNotOptimize(emu::CallCalcWithText(fw::CalcEntry, rest, result.data()));
  }
}

// 1+2×3
void BM_CalcEntryShort(benchmark::State& state) {
  RunLine(state, {0x31, 0xA6, 0x32, 0xA8, 0x33});
}
BENCHMARK(BM_CalcEntryShort);

// 12.5×sin(30)+ln(7)÷3-4.25²+√(144), eight times over with "+" between.
void BM_CalcEntryLong(benchmark::State& state) {
  const std::vector<uint8_t> part = {0x31, 0x32, 0x2E, 0x35, 0xA8, 0x77, 0x33, 0x30, 0xD0,
                                     0xA6, 0x75, 0x37, 0xD0, 0xA9, 0x33, 0xA7, 0x34, 0x2E,
                                     0x32, 0x35, 0xD5, 0xA6, 0x74, 0x31, 0x34, 0x34, 0xD0};
  std::vector<uint8_t> line;
  // Seven copies of the 27-token part, joined by six 0xA6 tokens: 7 × 27 + 6 = 195 tokens.
  for (int i = 0; i < 7; ++i) {
    if (i != 0) line.push_back(0xA6);
    line.insert(line.end(), part.begin(), part.end());
  }
  RunLine(state, line);
}
BENCHMARK(BM_CalcEntryLong);

// 1+(1+(1+ … twenty-four brackets deep.
void BM_CalcEntryDeep(benchmark::State& state) {
  std::vector<uint8_t> line;
  // Nine groups of three tokens plus fifteen lone 0x60 give 24 openings, matched by the 24 0xD0
  // closers below; the line has 67 tokens.
  for (int i = 0; i < 9; ++i) line.insert(line.end(), {0x31, 0xA6, 0x60});
  for (int i = 0; i < 15; ++i) line.push_back(0x60);
  line.push_back(0x32);
  for (int i = 0; i < 24; ++i) line.push_back(0xD0);
  RunLine(state, line);
}
BENCHMARK(BM_CalcEntryDeep);

}  // namespace

BENCHMARK_MAIN();
