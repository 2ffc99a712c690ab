/*
 * Fills W0 or W1 with fixed constants for the angle conversions, or W1 with an entry of the
 * logarithm or arctangent table in the constant image, chosen by R2.
 */
#include "firmware/number/bcd_const_loaders.h"

#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_work_slot.h"
#include "runtime/code_tables.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

void Load(const WorkSlot& slot, const BcdNumber& value) {
  slot.Set(value);
}

constexpr uint8_t kLog10eIndex = 0x1F;
constexpr unsigned kLastLogEntry = BcdLogTableEntries - 1;
constexpr unsigned kLastAtanEntry = BcdAtanTableEntries - 1;
constexpr unsigned kRecordBytes = BcdBytes;

// Bytes +first..+13 of W1 := the same bytes of table entry `index`, found from the address
// of the table's first entry as registered in the data image.
void LoadTableEntry(std::size_t first_record, unsigned index, unsigned first) {
  const uint16_t table = emu::DataObjectAddress(&BcdConstImage[first_record]);
  const uint16_t entry = static_cast<uint16_t>(table + kRecordBytes * index);
  // Copies from byte `first` to the end of the slot; the bytes of W1 before it keep their values.
  LoadGroup(static_cast<uint16_t>(entry + first), SlotW1.Bytes() + first, BcdSlotBytes - first);
}

}  // namespace

void BcdLoadOneW1() {
  Load(SlotW1, BcdLiteral("1"));
}
void BcdLoadTenNinthsW1() {
  Load(SlotW1, BcdLiteral("1.1111111111111111111111"));
}
void BcdLoadNineTenthsW1() {
  Load(SlotW1, BcdLiteral("0.9"));
}
void BcdLoad200W1() {
  Load(SlotW1, BcdLiteral("200"));
}
void BcdLoad180W1() {
  Load(SlotW1, BcdLiteral("180"));
}
void BcdLoadPiW0() {
  Load(SlotW0, BcdLiteral("3.1415926535897932384626"));
}

void BcdLoadLogConstant() {
  const uint8_t index = emu::Regs.R[2];
  if (index == kLog10eIndex) {
    LoadTableEntry(BcdConstLog10eRecord, 0, 0);
    return;
  }
  // Index 0x1F takes the whole log10(e) record. Any other index is clamped to the last log entry
  // and copied from byte 1.
  LoadTableEntry(BcdLogTableFirst, index < kLastLogEntry ? index : kLastLogEntry, 1);
}

void BcdLoadAtanConstant() {
  const uint8_t index = emu::Regs.R[2];
  // Indices 1..count map to entry index - 1, so R2 = 1 reads entry 0. Index 0 or anything above
  // count + 1 reads the last entry.
  const bool asymptotic = index == 0 || index > kLastAtanEntry + 1;
  LoadTableEntry(BcdAtanTableFirst, asymptotic ? kLastAtanEntry : index - 1u, 1);
}

}  // namespace fw
