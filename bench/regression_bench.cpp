// How long the regression screen takes to come up over 80 rows of two-variable data, on the
// headless calculator (the real firmware and service threads): from the key that opens the
// screen to the firmware's next key wait. Each type is timed cold, from its item in the
// statistics menu (which forgets the sums), then warm, from the TOOLS menu's Régression item,
// which shows the same type again from the sums kept.
//
// Prints one line per case:
//   regression_<type> cold_ms <median of 5> warm_ms <median of 5> goal_cold_ms 50
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/keys/key_functions.h"
#include "firmware/system/modes.h"
#include "front/face/face_key_table.h"
#include "front/headless/calculator_captures.h"
#include "front/headless/headless_calculator.h"
#include "runtime/emu_memory.h"
#include "runtime/firmware_thread.h"
#include "runtime/startup_registration.h"

namespace {

constexpr int kRows = 80;

// Two-variable rows with positive x and y, so that every type (the logarithmic ones too)
// has a fit: y near 3 + 0.7x.
void WriteRows() {
  fw::MODE_Main = fw::ModeStatistics;
  fw::MODE_sub = 2;
  fw::IsFrequency = 0;
  fw::xListLine = kRows;
  for (int row = 0; row < kRows; ++row) {
    const std::string x = std::to_string(row + 1);
    const std::string y = std::to_string(3 + 0.7 * (row + 1) + 0.13 * (row % 7));
    const fw::BcdNumber values[] = {*fw::ParseBcdDecimal(x), *fw::ParseBcdDecimal(y)};
    for (int column = 0; column < 2; ++column)
      std::copy(values[column].begin(), values[column].end(),
                fw::StatList.Data() + 14 * (2 * row + column));
  }
}

// Run in place of the firmware's main routine, so that the data is written on the firmware
// thread and the menus come without typing: the statistics menu of the list screen, then the
// TOOLS menu of the statistics; AC on the regression screen leaves each.
void StatisticsMenus() {
  WriteRows();
  for (;;) {
    fw::RunStatisticsMenu(0xEB89);
    fw::RunStatisticsMenu(0xEB28);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Keys 74, 64 and 35 as row and column bits.
constexpr KeyPair kOk{0x40, 0x08};
constexpr KeyPair kDown{0x20, 0x08};
constexpr KeyPair kAc{0x04, 0x10};

}  // namespace

int main() {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::SetFirmwareMainRoutine(StatisticsMenus);
  HeadlessCalculator calculator;
  if (!calculator.Restart()) return 1;
  auto key = [&](KeyPair pair) {
    if (!calculator.Key(pair.bKI, pair.bKO)) throw std::runtime_error("no key wait came");
  };
  auto timed = [&](KeyPair pair) {
    const auto start = std::chrono::steady_clock::now();
    key(pair);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  std::array<std::vector<double>, 7> cold;
  std::array<std::vector<double>, 7> warm;
  try {
    for (int round = 0; round < 5; ++round)
      for (int type = 0; type < 7; ++type) {
        // Régression, then the type's item.
        key(kDown);
        key(kOk);
        for (int i = 0; i < type; ++i) key(kDown);
        cold[type].push_back(timed(kOk));
        if (fw::MODE_sub != type + 2 || fw::IsStatBIOSok == 0) throw std::runtime_error("no regression screen");
        const std::vector<uint8_t> screen = ScreenCapture();
        key(kAc);
        // Of the TOOLS menu's items shown for two variables, Régression is the second.
        key(kDown);
        warm[type].push_back(timed(kOk));
        if (ScreenCapture() != screen) throw std::runtime_error("the warm screen differs");
        key(kAc);
      }
  } catch (const std::runtime_error& failure) {
    std::printf("failed: %s\n", failure.what());
    return 1;
  }
  calculator.Stop();
  emu::SetFirmwareMainRoutine(nullptr);
  const char* names[] = {"linear", "quadratic", "logarithmic", "e_exponential", "ab_exponential", "power", "inverse"};
  for (int type = 0; type < 7; ++type)
    std::printf("regression_%s cold_ms %.2f warm_ms %.2f goal_cold_ms 50\n", names[type], Median(cold[type]),
                Median(warm[type]));
  return 0;
}
