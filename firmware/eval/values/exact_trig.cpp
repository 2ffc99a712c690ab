/*
 * Computes sine, cosine or tangent, then snaps a result that lies within a tiny tolerance of a
 * tabulated value to that table entry. When SvcTestSetup2D answers 1, the entry's exact form is
 * used instead of its decimal form. The magnitude is matched with the sign removed, and the sign
 * is restored or reapplied afterwards. Sine and cosine share one table. Tangent has its own table,
 * with a wider tolerance on its last two entries.
 */
#include "firmware/eval/values/exact_trig.h"

#include <span>

#include "firmware/eval/eval_constants.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_number.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_trig_entries.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"
#include "runtime/services.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kExponentMinus21 = 0x79;
constexpr uint8_t kExponentMinus20 = 0x80;
constexpr uint8_t kExponentMinus19 = 0x81;

struct TableSearch {
  uint16_t values;  // emulated address of the decimal table
  unsigned entries;
  unsigned exact_distance;  // bytes from a decimal entry to its exact form
  unsigned wide_entries;    // entries, counted from the last, with the wider tolerance
};

uint8_t ByteAt(uint16_t address) {
  const uint8_t* host = emu::EmuHostAddress(address);
  return host != nullptr ? *host : 0;
}

// |d| < 5 x 10^-20, or < 5 x 10^-19 with the wider tolerance.
bool CountsAsZero(uint16_t difference, bool wide) {
  const uint8_t high = ByteAt(static_cast<uint16_t>(difference + BcdExponentHigh));
  // Any other high byte means the exponent is not tiny, so the difference cannot count as zero.
  if (high != 0x00 && high != BcdNegativeHigh) return false;
  const uint8_t exponent = ByteAt(static_cast<uint16_t>(difference + BcdExponentLow));
  const uint8_t leading = ByteAt(difference) & 0x0F;
  const uint8_t below = wide ? kExponentMinus20 : kExponentMinus21;
  const uint8_t edge = wide ? kExponentMinus19 : kExponentMinus20;
  // Under the narrow tolerance, exponent -21 or below counts as zero, and exponent -20 counts when
  // its leading digit is 4 or less: 4.9 x 10^-20 matches, 5 x 10^-20 does not.
  return exponent <= below || (exponent == edge && leading <= 4);
}

// The index of the table entry the magnitude at `result` matches, searched from the last;
// -1 for none. ER12 points at the scratch number during the search.
int MatchingEntry(const TableSearch& table, uint16_t result, uint16_t scratch) {
  // Searching from the last entry returns the highest matching index when two entries both fall
  // within tolerance.
  for (int index = static_cast<int>(table.entries) - 1; index >= 0; --index) {
    Regs.SetER(0, scratch);
    Regs.SetER(2, static_cast<uint16_t>(table.values + BcdBytes * index));
    BcdCopy();
    Regs.SetER(0, scratch);
    Regs.SetER(2, result);
    // The difference between the entry and the result lands in scratch, which is then tested for
    // being near zero.
    BcdSubAlt();
    // With wide_entries = 2 in a table of n entries, indices n - 2 and n - 1 use the wider
    // tolerance; with 0, none do.
    const bool wide = static_cast<unsigned>(index) >= table.entries - table.wide_entries;
    if (CountsAsZero(scratch, wide)) return index;
  }
  return -1;
}

void EvalExact(void (*function)(), const TableSearch& table) {
  ReturnSlot frame;
  const uint16_t result = Regs.ER(0);
  emu::EmuPush(&Regs.R[0], 2);
  function();
  const uint8_t kind = Regs.R[0];
  // EmuPop with a null target only discards the pushed bytes, so the function's status in R0
  // survives.
  emu::EmuPop(nullptr, 2);
  // A failed evaluation returns with its status unchanged and no snapping.
  if (kind != 0) return;
  SavedRegisters r8_to_r15(8, 8);
  const uint8_t scratch_bytes[BcdBytes] = {};
  // A zeroed scratch number on the emulated stack, addressed through ER12, holds each difference
  // during the search.
  emu::EmuPush(scratch_bytes, BcdBytes);
  Regs.SetER(12, Regs.SP);
  Regs.SetER(14, result);
  const auto sign_byte = static_cast<uint16_t>(result + BcdExponentHigh);
  const uint8_t saved = ByteAt(sign_byte);
  // Removing BcdNegativeHigh turns a negative result into its magnitude, so one table serves both
  // signs.
  if (saved >= BcdNegativeHigh) {
    const auto magnitude = static_cast<uint8_t>(saved - BcdNegativeHigh);
    emu::EmuStore(sign_byte, &magnitude, 1);
  }
  const int index = MatchingEntry(table, result, Regs.ER(12));
  if (index < 0) {
    // With no match, the sign byte is put back and the computed result stands.
    emu::EmuStore(sign_byte, &saved, 1);
  } else {
    emu::SvcTestSetup2D();
    const bool natural = Regs.R[0] == 1;
    const auto entry =
        static_cast<uint16_t>(table.values + BcdBytes * index + (natural ? table.exact_distance : 0));
    Regs.SetER(0, result);
    Regs.SetER(2, entry);
    BcdCopy();
    // The copy replaces the whole result, including its sign byte, so a result whose saved high
    // byte exceeds 1 is negated again.
    if (saved > 1) {
      Regs.SetER(0, result);
      BcdNegate();
    }
  }
  emu::EmuPop(nullptr, BcdBytes);
  // Status 0 reports success whether or not an entry matched.
  Regs.R[0] = 0;
}

TableSearch SineSearch() {
  // Sine and cosine use no wide entries, so the narrow tolerance applies throughout their table.
  return {emu::DataObjectAddress(SineValueTable.data()), SineValueTable.size(), sizeof SineValueTable, 0};
}

}  // namespace

void EvalSin() {
  EvalExact(BcdSin, SineSearch());
}

void EvalCos() {
  EvalExact(BcdCos, SineSearch());
}

void EvalTan() {
  constexpr unsigned kWideEntries = 2;  // 75 and 60 degrees
  EvalExact(BcdTan, {emu::DataObjectAddress(TangentValueTable.data()), TangentValueTable.size(),
                     sizeof TangentValueTable, kWideEntries});
}

}  // namespace fw
