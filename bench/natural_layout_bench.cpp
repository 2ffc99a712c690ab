// Time of one natural-display layout of the input line (measure, cursor locate, draw) on a
// line at the limits that still lay out: 199 bytes, 62 records, nesting depth 27.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "firmware/system/admin_mcs.h"
#include "firmware/system/input/natural_layout.h"
#include "runtime/emu_memory.h"
#include "runtime/ram_areas.h"
#include "runtime/register_file.h"
#include "runtime/startup_registration.h"

namespace {

constexpr std::size_t kLineBytes = 199;

// 26 square roots one inside the other (the line's own sequence makes depth 27) around a
// run of digits, then three fractions 1/2: 1 + 26 x 2 + 3 x 3 = 62 records.
std::vector<uint8_t> LineAtTheLimits() {
  constexpr int kRoots = 26;
  constexpr int kFractions = 3;
  const std::vector<uint8_t> fraction = {0xC8, 0x1D, 0x1A, '1', 0x1B, 0x1A, '2', 0x1B, 0x1E};
  const std::size_t digits = kLineBytes - 2 * kRoots - kRoots - kFractions * fraction.size();
  std::vector<uint8_t> line;
  for (int i = 0; i < kRoots; ++i) line.insert(line.end(), {0x74, 0x1A});
  line.insert(line.end(), digits, '7');
  line.insert(line.end(), kRoots, 0x1B);
  for (int i = 0; i < kFractions; ++i) line.insert(line.end(), fraction.begin(), fraction.end());
  return line;
}

void PutLine(const std::vector<uint8_t>& line) {
  uint8_t* input = emu::INPUTBUFTOP.Data();
  std::fill_n(input, emu::INPUTBUFTOP.Size(), 0);
  std::copy(line.begin(), line.end(), input);
  fw::pExecuteDisp = emu::INPUTBUFTOP.Address();
  fw::bCursolPos = static_cast<uint8_t>(line.size());
}

void BM_LayoutInputLine(benchmark::State& state) {
  emu::RunStartupRegistration();
  emu::EmuRam.fill(0);
  emu::Regs = emu::RegisterFile{};
  fw::IsWriteVRAM = 1;
  fw::GradationType = 3;
  fw::SETUP_MultiLineFontSize = 14;
  fw::bDispLocateY = 1;
  const std::vector<uint8_t> line = LineAtTheLimits();
  PutLine(line);
  fw::LayoutInputLine(fw::LayoutKindInput);
  const bool kept = std::equal(line.begin(), line.end(), emu::INPUTBUFTOP.Data());
  if (fw::natCountMax != fw::kLayoutRecordLimit || !kept) {
    state.SkipWithError("the line did not lay out at the limits");
    return;
  }
  for (auto _ : state) {
    fw::LayoutInputLine(fw::LayoutKindInput);
    benchmark::DoNotOptimize(fw::LayoutScrollX.Get());
  }
}
BENCHMARK(BM_LayoutInputLine);

}  // namespace
