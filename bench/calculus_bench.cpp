// How long the integral and Solve take on a token line, as the input line runs them through
// CallCalcWithText. Both poll the break key and the integral shows the busy symbol, so a
// host thread answers every wait at once, with no key pressed.
//
// Prints one line per case:
//   <case> median_ms <median of 21 runs> max_ms <slowest run> goal_ms 50
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "bench/answering_host.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/calculus/solve_equation.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "runtime/bcd_bridges.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace {

constexpr uint8_t kX = 0x47;  // the token of x

// One run of `routine` on the line: its wall time; its status and result in the others.
double MillisecondsOf(emu::Routine routine, const std::vector<uint8_t>& tokens, uint8_t& status,
                      fw::BcdNumber& value) {
  std::array<uint8_t, emu::CalcTextBytes> text{};
  std::copy(tokens.begin(), tokens.end(), text.begin());
  std::array<uint8_t, emu::CalcResultBytes> result{};
  std::span<uint8_t> rest(text);
  const auto start = std::chrono::steady_clock::now();
  status = emu::CallCalcWithText(routine, rest, result.data());
  const auto end = std::chrono::steady_clock::now();
  std::copy_n(result.begin(), fw::BcdBytes, value.begin());
  return std::chrono::duration<double, std::milli>(end - start).count();
}

// Solve starts from x = 1 every time, in the state the solver's screen runs it in.
void PrepareSolve() {
  fw::StateDisp = 0xC0;
  fw::StateDispSub = 4;
  emu::SOLVE_VAL_NO[0] = kX;
  const fw::BcdNumber one = *fw::ParseBcdDecimal("1");
  std::copy(one.begin(), one.end(), fw::VariableSlotRe(fw::VariableSlot::X).Data());
  std::fill_n(fw::VariableSlotIm(fw::VariableSlot::X).Data(), fw::BcdBytes, 0);
}

void PrepareIntegral() {
  fw::StateDisp = 0;
  fw::StateDispSub = 0;
}

// Fails when a run does not give `expected`, so that a broken routine is not timed.
bool Report(const char* name, emu::Routine routine, void (*prepare)(), const std::vector<uint8_t>& tokens,
            const char* expected) {
  std::vector<double> times;
  for (int run = 0; run < 21; ++run) {
    prepare();
    uint8_t status = 0;
    fw::BcdNumber value{};
    times.push_back(MillisecondsOf(routine, tokens, status, value));
    if (status != 0 || value != *fw::ParseBcdDecimal(expected)) {
      std::printf("%s failed: status %d or a wrong result\n", name, status);
      return false;
    }
  }
  std::sort(times.begin(), times.end());
  std::printf("%s median_ms %.3f max_ms %.3f goal_ms 50\n", name, times[times.size() / 2], times.back());
  return true;
}

}  // namespace

int main() {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::Regs = emu::RegisterFile{};
  emu::Regs.SP = emu::StackTop;
  fw::MODE_Main = 0xC1;
  fw::SETUP_ANGLE = 5;  // radians
  AnsweringHost host;
  // ∫(sin(x),0,π) and x²=2.
  const bool integral = Report("integral_sin_0_pi", fw::CalcEntry, PrepareIntegral,
                               {0x51, 0x77, 0x47, 0xD0, 0x2C, 0x30, 0x2C, 0x22, 0xD0}, "2");
  const bool solve = Report("solve_x2_eq_2_from_1", fw::SolveEquation, PrepareSolve, {0x47, 0xD5, 0xA5, 0x32},
                            "1.4142135623730950488017");
  return integral && solve ? 0 : 1;
}
