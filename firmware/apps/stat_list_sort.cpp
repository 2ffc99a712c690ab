// The statistics list's sort: a Shell sort with Knuth's gaps, used by the sort items of the
// statistics menu and by the quartiles' sorted copy.
#include "firmware/apps/stat_list_sort.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "firmware/apps/app_tools.h"
#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/screens/menu_codes.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {
namespace {

constexpr unsigned LongestRow = 3 * BcdBytes;
constexpr uint8_t OneVariable = 1;
constexpr unsigned SortColumns = 3;

// Two work numbers on the emulated stack, where the engine's comparison can reach them.
class KeyPair {
 public:
  KeyPair() : pushed_(emu::EmuPush(nullptr, 2 * BcdBytes)), first_(emu::Regs.SP) {}
  ~KeyPair() {
    if (pushed_ != 0) emu::EmuPop(nullptr, pushed_);
  }
  KeyPair(const KeyPair&) = delete;
  KeyPair& operator=(const KeyPair&) = delete;

  bool Usable() const { return pushed_ != 0; }

  // Whether the first key is greater than the second once both are plain numbers.
  bool Greater(const uint8_t* first, const uint8_t* second) const {
    const uint16_t second_address = static_cast<uint16_t>(first_ + BcdBytes);
    emu::EmuStore(first_, first, BcdBytes);
    emu::EmuStore(second_address, second, BcdBytes);
    On(BcdClearFlagNormalize, first_);
    On(BcdClearFlagNormalize, second_address);
    return On(BcdCompare, first_, second_address) == BcdGreater;
  }

 private:
  unsigned pushed_;
  uint16_t first_;
};

}  // namespace

uint8_t SortStatList(std::span<uint8_t> buffer, unsigned rows, unsigned stride, unsigned column) {
  // One-variable data has no y: its column 2 (the frequency) is the row's second cell.
  const unsigned key_cell = column == 2 && MODE_sub == OneVariable ? 1 : column;
  const unsigned key = key_cell * BcdBytes;
  if (stride == 0 || stride > LongestRow || key + BcdBytes > stride) return 0;
  const unsigned n = std::min<unsigned>(rows, static_cast<unsigned>(buffer.size() / stride));
  const KeyPair keys;
  if (!keys.Usable()) return 0;
  auto row = [&](unsigned index) { return buffer.data() + index * stride; };

  unsigned gap = 1;
  while (3 * gap + 1 < n) gap = 3 * gap + 1;
  std::array<uint8_t, LongestRow> kept{};
  for (; gap > 0; gap /= 3) {
    for (unsigned i = gap; i < n; ++i) {
      if (!keys.Greater(row(i - gap) + key, row(i) + key)) continue;
      std::memcpy(kept.data(), row(i), stride);
      unsigned j = i;
      do {
        std::memcpy(row(j), row(j - gap), stride);
        j -= gap;
      } while (j >= gap && keys.Greater(row(j - gap) + key, kept.data() + key));
      std::memcpy(row(j), kept.data(), stride);
    }
  }
  return 0;
}

void SortStatColumn(uint16_t item) {
  const unsigned index = StatSortItems.IndexOf(item);
  const unsigned column = index % SortColumns;
  const bool descending = index / SortColumns != 0;
  const unsigned cells = 1 + (IsFrequency != 0 ? 1 : 0) + (MODE_sub != OneVariable ? 1 : 0);
  const unsigned stride = cells * BcdBytes;
  // A row count from a damaged memory file is cut to what the list can hold.
  const unsigned n = std::min<unsigned>(xListLine, StatListBytes / stride);
  std::array<uint8_t, StatListBytes> work{};
  std::memcpy(work.data(), StatList.Data(), n * stride);
  SortStatList(work, n, stride, column);
  for (unsigned i = 0; i < n; ++i) {
    const unsigned from = descending ? n - 1 - i : i;
    std::memcpy(StatList.Data() + i * stride, work.data() + from * stride, stride);
  }
  // The results on show were of the list in its old order.
  StateConve = 0;
  ComplexDispState = 0;
  IsResScrol = 0;
}

}  // namespace fw
