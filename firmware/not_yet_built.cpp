#include "firmware/not_yet_built.h"

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

constexpr uint8_t SyntaxError = 2;
constexpr uint8_t MathError = 3;

}  // namespace

void ScannerClassNotYetBuilt() {
  emu::Regs.R[2] = SyntaxError;
}

void StatVariableNotYetBuilt() {
  BcdNumber invalid{};
  invalid[0] = 0xF0 | MathError;
  emu::EmuStore(emu::Regs.ER(0), invalid.data(), BcdBytes);
  emu::Regs.R[0] = MathError;
}

void MatrixOpNotYetBuilt() {
  emu::Regs.R[0] = SyntaxError;
}

void FunctionTokenNotYetBuilt() {
  emu::Regs.R[0] = SyntaxError;
}

void VerifyRelationNotYetBuilt() {
  emu::Regs.R[0] = MathError;
}

void RegressionDriverNotYetBuilt() {
  emu::Regs.R[0] = MathError;
}

void RegressionEstimateNotYetBuilt() {
  emu::Regs.R[0] = MathError;
}

void RegressionCorrelationNotYetBuilt() {
  emu::Regs.R[0] = 0xF0;
}

}  // namespace fw
