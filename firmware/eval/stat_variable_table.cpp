#include "firmware/eval/stat_variable_table.h"

#include "firmware/not_yet_built.h"
#include "firmware/number/bcd_number_utilities.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

constexpr uint8_t kEuler = 0;
constexpr uint8_t kPi = 1;
constexpr uint8_t kRandomNumber = 25;

// The engine's loaders leave R0 as they find it; a table routine answers its status there.
void LoadEuler() {
  BcdLoadE();
  emu::Regs.R[0] = 0;
}
void LoadPi() {
  BcdLoadPi();
  emu::Regs.R[0] = 0;
}

// The statistics routines are not built yet; the constants and Ran# are the engine's.
constexpr std::array<emu::Routine, 33> Entries() {
  std::array<emu::Routine, 33> table = EverySlot<33>(StatVariableNotYetBuilt);
  table[kEuler] = LoadEuler;
  table[kPi] = LoadPi;
  table[kRandomNumber] = BcdRandom;
  return table;
}

}  // namespace

constinit const std::array<emu::Routine, 33> StatVariableTable = Entries();

}  // namespace fw
