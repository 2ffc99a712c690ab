/*
 * Computes Q1, the median and Q3 of one-variable data by sorting a copy of the list into space
 * taken from the emulated stack and scanning it with a running count. QuartileRoutine saves
 * registers and lays out the routine's fields around ER14. QuartileBody then checks the mode, the
 * cache flag and the frequencies, counts n, makes the copy, and fills all three cache entries with
 * FillEntry before returning the one asked for. Once IsStatBIOSok is set, later calls copy
 * straight from StatQuartileCache. StatCheckFrequencies and StatFrequencyInRange decide whether
 * the frequencies can be used and which rule FillEntry follows.
 */
#include "firmware/statcalc/statistics/stat_quartiles.h"

#include "firmware/apps/stat_work.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/statcalc/statistics/stat_variable_entries.h"
#include "firmware/statcalc/statistics/stat_work_frame.h"
#include "firmware/system/admin_mcs.h"
#include "runtime/services.h"

namespace fw {

namespace {

constexpr uint8_t NoData = 3;
constexpr uint8_t NoCopy = 1;
constexpr uint8_t OneVariable = 1;
constexpr uint8_t FrequencyRowBytes = 2 * BcdBytes;
constexpr int FrequencyExponentLimit = 9;

// The routine's own fields around ER14.
constexpr uint16_t FieldsBelow = 14;
// The four 14-byte fields at offsets 0, 14, 28 and 42 fill the 56 bytes above ER14.
constexpr uint16_t FieldsAbove = 56;
// The word fields below ER14 are reached at ER14 minus these offsets.
constexpr uint16_t SelectorField = 2;
constexpr uint16_t DestinationField = 4;
constexpr uint16_t CopyField = 6;
constexpr uint16_t PositionOffset = 0;  // p
constexpr uint16_t ConstantOffset = 14;
constexpr uint16_t CountOffset = 28;    // n
constexpr uint16_t RunningOffset = 42;  // c

uint16_t Above(uint16_t offset) {
  return static_cast<uint16_t>(emu::Regs.ER(14) + offset);
}
uint16_t Below(uint16_t offset) {
  return static_cast<uint16_t>(emu::Regs.ER(14) - offset);
}
void StoreFieldWord(uint16_t offset, uint16_t word) {
  // The low byte goes first, at the lower address.
  const uint8_t bytes[2] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
  StoreGroup(Below(offset), bytes, 2);
}
uint16_t CacheEntry(unsigned k) {
  // k runs from 1 to 3, so Q1 is the cache's first number.
  return static_cast<uint16_t>(StatQuartileCache.Address() + BcdBytes * (k - 1));
}
void SetSmall(uint16_t at, uint8_t digit) {
  On(BcdSetSmallInt, at, digit);
}

struct SortedRows {
  uint16_t first = 0;
  unsigned rows = 0;
  bool frequencies = false;
  uint16_t Value(unsigned row) const {
    return static_cast<uint16_t>(first + row * (frequencies ? FrequencyRowBytes : BcdBytes));
  }
  uint16_t Frequency(unsigned row) const { return static_cast<uint16_t>(Value(row) + BcdBytes); }
};

// Cache entry k' from the sorted rows: the first row whose running count reaches p, with
// the median's second value added and halved where the rule asks for it.
void FillEntry(unsigned k, const SortedRows& sorted, bool fractional) {
  const uint16_t p = Above(PositionOffset);
  const uint16_t n = Above(CountOffset);
  const uint16_t c = Above(RunningOffset);
  const uint16_t constant = Above(ConstantOffset);
  const uint16_t entry = CacheEntry(k);
  const BcdNumber zero{};
  StoreGroup(c, zero.data(), BcdBytes);
  // p starts as n and becomes n·k/4: n/4 for Q1, 2n/4 for the median and 3n/4 for Q3.
  StatCopyNumber(p, n);
  bool even = false;
  if (k == 2) {
    // Only the median of an even n with whole frequencies averages two values this way; Q1 and Q3
    // never do.
    even = On(BcdIsOdd, n) == 0 && !fractional;
    SetSmall(constant, 2);
    On(BcdMul, p, constant);
  } else if (k == 3) {
    SetSmall(constant, 3);
    On(BcdMul, p, constant);
  }
  SetSmall(constant, 4);
  On(BcdDiv, p, constant);
  StoreGroup(entry, zero.data(), BcdBytes);
  bool second = false;
  // Example with rows 1, 2, 3, 4 and no frequencies, median: p = 2. At row 2, c = 2, so entry = 2
  // and p becomes 3. At row 3, c = 3, so entry = 5, which is halved to 2.5.
  for (unsigned row = 0; row < sorted.rows; ++row) {
    // Zero-frequency rows neither add to c nor supply a value.
    if (sorted.frequencies && On(BcdSignOf, sorted.Frequency(row)) == BcdSignZero) continue;
    if (sorted.frequencies) {
      On(BcdAdd, c, sorted.Frequency(row));
    } else {
      SetSmall(constant, 1);
      On(BcdAdd, c, constant);
    }
    On(BcdAdjustKeepFlag, c);
    for (;;) {
      const uint8_t relation = On(BcdCompareMode1, p, c);
      if (relation == BcdGreater) break;  // the next row
      On(BcdAddAlt, entry, sorted.Value(row));
      if (second) {
        SetSmall(constant, 2);
        On(BcdDiv, entry, constant);
        return;
      }
      // With whole frequencies, an odd n, and any Q1 or Q3, take the first value whose running
      // count reaches p.
      if (!fractional) {
        if (!even) return;
        // The (n/2 + 1)-th value may lie in this same row.
        second = true;
        SetSmall(constant, 1);
        On(BcdAdd, p, constant);
        continue;
      }
      // With fractional frequencies the median averages only when p lands exactly on c. The second
      // value then comes from the next row with a nonzero frequency.
      if (k == 2 && relation == BcdEqual) {
        second = true;
        break;
      }
      return;
    }
  }
}

uint8_t Fail(uint16_t destination, uint8_t kind) {
  StatSetSpecial(destination, kind);
  return kind;
}

uint8_t QuartileBody(unsigned k, uint16_t destination) {
  // Only one-variable rows have quartiles; the flag may then belong to a regression.
  if (MODE_sub != OneVariable) return Fail(destination, NoData);
  // Any nonzero IsStatBIOSok is taken as a filled cache, with no walk or sort.
  if (IsStatBIOSok != 0) {
    StatCopyNumber(destination, CacheEntry(k));
    return StatKindOf(destination);
  }
  StatCheckFrequencies();
  if (emu::Regs.R[0] != 0) return Fail(destination, NoData);
  // R1 from StatCheckFrequencies chooses FillEntry's fractional rule.
  const bool fractional = emu::Regs.R[1] != 0;
  emu::Regs.SetER(0, Above(CountOffset));
  StatCountN();
  if (On(BcdSignOf, Above(CountOffset)) == BcdSignZero) return Fail(destination, NoData);
  // The copy is taken only where the stack has room for it above its floor.
  if (emu::Regs.SP < emu::StackFloor + StatListBytes) return Fail(destination, NoCopy);
  // The copy takes StatListBytes of stack, and both the success and failure paths below give it
  // back.
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - StatListBytes);
  const uint16_t copy = emu::Regs.SP;
  // The copy field records the copy's address plus one number.
  StoreFieldWord(CopyField, static_cast<uint16_t>(copy + BcdBytes));
  emu::Regs.SetER(0, copy);
  // The service sorts the list into the copy at ER0. R0 = 0 means it worked; otherwise the result
  // is NoCopy.
  emu::SvcStatSortedCopy();
  uint8_t kind = NoCopy;
  if (emu::Regs.R[0] == 0) {
    IsStatBIOSok = 1;
    SortedRows sorted;
    sorted.first = copy;
    sorted.frequencies = IsFrequency != 0;
    sorted.rows = StatRowsInList(sorted.frequencies ? FrequencyRowBytes : BcdBytes);
    // All three entries are filled from one sort, Q3 first, so later quartile calls read the
    // cache.
    for (unsigned each = 3; each >= 1; --each) FillEntry(each, sorted, fractional);
    StatCopyNumber(destination, CacheEntry(k));
    kind = StatKindOf(destination);
  } else {
    Fail(destination, NoCopy);
  }
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + StatListBytes);
  return kind;
}

void QuartileRoutine(unsigned k) {
  // The destination is taken from ER0 before any register is saved or changed.
  const uint16_t destination = emu::Regs.ER(0);
  uint8_t kind = 0;
  {
    ReturnSlot link;
    SavedRegisters qr8{8, 8};
    SavedRegisters xr4{4, 4};
    const uint16_t top = emu::Regs.SP;
    // ER14 sits 56 bytes below the entry SP and SP another 14 below ER14, so the fields above ER14
    // and the word fields below it lie in the reserved area.
    emu::Regs.SetER(14, static_cast<uint16_t>(top - FieldsAbove));
    emu::Regs.SP = static_cast<uint16_t>(emu::Regs.ER(14) - FieldsBelow);
    const uint8_t selector = static_cast<uint8_t>(k);
    StoreGroup(Below(SelectorField), &selector, 1);
    StoreFieldWord(DestinationField, destination);
    StoreFieldWord(CopyField, 0);
    kind = QuartileBody(k, destination);
    // SP goes back to its entry value before link, qr8 and xr4 are destroyed at the block's end,
    // and R0 is written only after that.
    emu::Regs.SP = top;
  }
  emu::Regs.R[0] = kind;
}

}  // namespace

void StatQuartile1() {
  QuartileRoutine(1);
}
void StatMedian() {
  QuartileRoutine(2);
}
void StatQuartile3() {
  QuartileRoutine(3);
}

void StatFrequencyInRange() {
  const uint16_t number = emu::Regs.ER(0);
  uint8_t lead = 0;
  LoadByte(number, lead);
  // Plain numbers pass unchanged and the two flagged forms are converted in place. Any other flag
  // is rejected with R0 = 0.
  switch (BcdFlagNibble(lead)) {
    case 0:
      break;
    case BcdFractionForm:
      On(BcdNormalizeCode3, number);
      break;
    case BcdCarriedMark:
      On(BcdDropFlag, number);
      break;
    default:
      emu::Regs.R[0] = 0;
      return;
  }
  const uint8_t sign = On(BcdSignOf, number);
  // Zero is accepted; a negative value is not.
  bool accepted = sign == BcdSignZero;
  if (sign == BcdSignPositive) {
    On(BcdExponentOf, number);
    const auto exponent = static_cast<int16_t>(emu::Regs.ER(0));
    // Exponents −9 through 9 are accepted: 2.5E9 passes and 1E10 does not.
    accepted = exponent >= -FrequencyExponentLimit && exponent <= FrequencyExponentLimit;
  }
  emu::Regs.R[0] = accepted ? 1 : 0;
}

void StatCheckFrequencies() {
  ReturnSlot link;
  // No rows gives R0 = 3, with R1 left as it was.
  const unsigned rows = StatRowsInList(IsFrequency != 0 ? FrequencyRowBytes : BcdBytes);
  if (rows == 0) {
    emu::Regs.R[0] = NoData;
    return;
  }
  if (IsFrequency == 0) {
    emu::Regs.R[0] = 0;
    emu::Regs.R[1] = 0;
    return;
  }
  // One number of stack serves as scratch, so StatFrequencyInRange converts a copy and leaves the
  // list itself untouched.
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP - BcdBytes);
  const uint16_t local = emu::Regs.SP;
  uint8_t answer = 0;
  bool fraction = false;
  for (unsigned row = 0; row < rows; ++row) {
    // The frequency is the second number of each two-number row.
    StatCopyNumber(local, static_cast<uint16_t>(StatList.Address() + BcdBytes + row * FrequencyRowBytes));
    emu::Regs.SetER(0, local);
    StatFrequencyInRange();
    // A rejected frequency, or a nonzero answer from BcdFracPart, ends the scan with 3.
    if (emu::Regs.R[0] == 0 || On(BcdFracPart, local) != 0) {
      answer = NoData;
      break;
    }
    if (On(BcdSignOf, local) != BcdSignZero) fraction = true;
  }
  // The scratch number is given back before R0 and R1 are set.
  emu::Regs.SP = static_cast<uint16_t>(emu::Regs.SP + BcdBytes);
  emu::Regs.R[0] = answer;
  emu::Regs.R[1] = answer == 0 && fraction ? 1 : 0;
}

}  // namespace fw
