#include "firmware/statcalc/prime_factors.h"

#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_entry_calls.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/statcalc/calculation_constants.h"
#include "firmware/statcalc/factor_list_work.h"
#include "runtime/code_tables.h"
#include "runtime/emu_memory.h"
#include "runtime/register_file.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kPrimesBelow1000 = 168;
constexpr uint8_t kListComplete = 0;
constexpr uint8_t kCofactorUnsplit = 1;

// The frame's numbers: the remaining N, the divisor D, the wheel step S, and the
// remainder and quotient of one division.
enum FrameNumber : uint16_t { kRemaining, kDivisor, kStep, kRemainder, kQuotient, kFrameNumbers };

class FactorListFrame {
 public:
  FactorListFrame() {
    emu::EmuPush(nullptr, kFrameNumbers * BcdBytes);
    base_ = Regs.SP;
  }
  ~FactorListFrame() { emu::EmuPop(nullptr, kFrameNumbers * BcdBytes); }
  FactorListFrame(const FactorListFrame&) = delete;
  FactorListFrame& operator=(const FactorListFrame&) = delete;

  uint16_t operator[](FrameNumber n) const { return static_cast<uint16_t>(base_ + n * BcdBytes); }

 private:
  uint16_t base_ = 0;
};

bool IsZero(uint16_t number) {
  return On(BcdSignOf, number) == BcdSignZero;
}

void PutSmallNumber(uint16_t at, uint8_t value) {
  Regs.R[2] = value;
  Regs.SetER(0, at);
  BcdSetSmallInt();
}

// Walks the divisors: 2, 3, 5, then the numbers 7, 11, 13, 17, ... prime to 2 and 3 by the
// alternating steps 4 and 2 of the wheel, less the multiples of 5 (by their last digit) and
// the other composites (by the running entry of CompositeSkipTable).
class DivisorWheel {
 public:
  explicit DivisorWheel(const FactorListFrame& frame) : frame_(frame) {
    skip_entry_ = emu::DataObjectAddress(CompositeSkipTable.data());
    skip_end_ = static_cast<uint16_t>(skip_entry_ + CompositeSkipTable.size());
  }

  // D := the divisor after `tried` divisors have failed (1 or more).
  void Next(uint8_t tried) {
    if (tried <= 2) {
      PutSmallNumber(frame_[kDivisor], static_cast<uint8_t>(2 * tried + 1));
      return;
    }
    for (;;) {
      step_ = static_cast<uint8_t>(6 - step_);
      PutSmallNumber(frame_[kStep], step_);
      On(BcdAddAlt, frame_[kDivisor], frame_[kStep]);
      last_digit_ = static_cast<uint8_t>((last_digit_ + step_) % 10);
      if (last_digit_ == 5) continue;
      if (IsNextComposite()) {
        skip_entry_ = static_cast<uint16_t>(skip_entry_ + 2);
        continue;
      }
      return;
    }
  }

 private:
  // The entry is the number's first two bytes as a word, byte 0 high, stored low byte first.
  bool IsNextComposite() const {
    if (skip_entry_ == 0 || skip_entry_ >= skip_end_) return false;
    uint8_t entry[2] = {};
    uint8_t divisor[2] = {};
    LoadGroup(skip_entry_, entry, 2);
    LoadGroup(frame_[kDivisor], divisor, 2);
    return divisor[0] == entry[1] && divisor[1] == entry[0];
  }

  const FactorListFrame& frame_;
  uint16_t skip_entry_ = 0;
  uint16_t skip_end_ = 0;
  uint8_t step_ = 4;
  uint8_t last_digit_ = 5;
};

uint8_t FactorInto(const FactorListFrame& frame, uint16_t input) {
  On(BcdCopy, frame[kRemaining], input);
  PutSmallNumber(frame[kDivisor], 2);
  ANS = 0;
  uint8_t slot = 0;
  TIMES[slot] = 0;
  DivisorWheel wheel(frame);
  uint8_t tried = 0;
  auto factor_at = [](uint8_t i) { return static_cast<uint16_t>(OBCD.Address() + i * BcdBytes); };
  for (;;) {
    On(BcdCopy, frame[kRemainder], frame[kRemaining]);
    On(BcdCopy, frame[kQuotient], frame[kDivisor]);
    On(BcdDivMod, frame[kRemainder], frame[kQuotient]);
    if (IsZero(frame[kRemainder])) {
      if (TIMES[slot] == 0) {
        On(BcdCopy, factor_at(slot), frame[kDivisor]);
        ANS = static_cast<uint8_t>(ANS + 1);
      }
      TIMES[slot] = static_cast<uint8_t>(TIMES[slot] + 1);
      On(BcdCopy, frame[kRemaining], frame[kQuotient]);
      if (IsZero(frame[kQuotient])) return kListComplete;
      continue;
    }
    if (IsZero(frame[kQuotient])) return kListComplete;  // nothing but 1 remains
    if (TIMES[slot] != 0) {
      // Below 10^10 no number has more factors than the list has slots; past them the
      // next exponent byte would be the first factor's first byte.
      if (slot + 1 == FactorSlots) return kCofactorUnsplit;
      ++slot;
      TIMES[slot] = 0;
    }
    if (++tried == kPrimesBelow1000) break;
    wheel.Next(tried);
  }
  On(BcdCopy, factor_at(slot), frame[kRemaining]);
  ANS = static_cast<uint8_t>(ANS + 1);
  TIMES[slot] = 1;
  const uint16_t bound = emu::DataObjectAddress(&PrimeFactorBound);
  return On(BcdCompare, frame[kRemaining], bound) == BcdLess ? kListComplete : kCofactorUnsplit;
}

}  // namespace

void PrimeFactorList() {
  ReturnSlot return_slot;
  const uint16_t input = Regs.ER(0);
  uint8_t answer = 0;
  {
    FactorListFrame frame;
    answer = FactorInto(frame, input);
  }
  Regs.R[0] = answer;
}

}  // namespace fw
