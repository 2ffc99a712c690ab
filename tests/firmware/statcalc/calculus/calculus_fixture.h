// Running the integral, the derivative, the sum and Solve on token lines, with a host that
// answers the firmware's waits: every break poll "no key", or AC at the n-th poll.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "firmware/number/bcd_number.h"
#include "firmware/statcalc/calculus/solve_equation.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/variable_slots.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "runtime/bcd_bridges.h"
#include "tests/firmware/eval/scan/scan_line.h"
#include "tests/support/answering_host.h"
#include "tests/support/bcd_fixture.h"

namespace dorvelle::test {

// The bytes of a token line written as hexadecimal pairs ("5147D5").
inline std::vector<uint8_t> TokenBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

struct SolveOutcome {
  uint8_t status = 0;
  std::ptrdiff_t offset = 0;  // the caller's text pointer, from the line's start
  std::array<uint8_t, 28> record{};
};

class CalculusTest : public BcdTest {
 protected:
  void SetUp() override {
    BcdTest::SetUp();
    fw::MODE_Main = fw::ModeCalculation;
    fw::SETUP_ANGLE = 5;
    host_.emplace();
  }
  void TearDown() override { host_.reset(); }

  // AC answers the n-th break poll from now on (0: never).
  void BreakAtPoll(unsigned n) { host_->BreakAtPoll(n); }
  unsigned Polls() const { return host_->Polls(); }

  static ScanOutcome Calculate(const std::vector<uint8_t>& tokens, const std::string& context) {
    return RunCalcEntry(tokens, context);
  }

  // Solve on the line in the solver's state, with the variable `variable` (its token) at
  // `start` before.
  static SolveOutcome Solve(const std::vector<uint8_t>& tokens, uint8_t variable,
                            const fw::BcdNumber& start) {
    fw::StateDisp = fw::DispSolver;
    fw::StateDispSub = 4;
    emu::SOLVE_VAL_NO[0] = variable;
    const auto slot = static_cast<fw::VariableSlot>(static_cast<uint8_t>(variable + 0xC0));
    std::copy(start.begin(), start.end(), fw::VariableSlotRe(slot).Data());
    std::fill_n(fw::VariableSlotIm(slot).Data(), fw::BcdBytes, 0);
    std::array<uint8_t, emu::CalcTextBytes> text{};
    std::copy_n(tokens.begin(), std::min(tokens.size(), text.size() - 1), text.begin());
    std::span<uint8_t> rest(text);
    SolveOutcome outcome;
    const uint16_t sp = emu::Regs.SP;
    outcome.status = emu::CallCalcWithText(fw::SolveEquation, rest, outcome.record.data());
    EXPECT_EQ(emu::Regs.SP, sp);
    outcome.offset = rest.data() - text.data();
    return outcome;
  }

  static fw::BcdNumber Variable(uint8_t variable) {
    const auto slot = static_cast<fw::VariableSlot>(static_cast<uint8_t>(variable + 0xC0));
    fw::BcdNumber number{};
    std::copy_n(fw::VariableSlotRe(slot).Data(), fw::BcdBytes, number.begin());
    return number;
  }

  static fw::BcdNumber First(const std::array<uint8_t, 28>& record) {
    fw::BcdNumber number{};
    std::copy_n(record.begin(), fw::BcdBytes, number.begin());
    return number;
  }

 private:
  std::optional<AnsweringHost> host_;
};

}  // namespace dorvelle::test
