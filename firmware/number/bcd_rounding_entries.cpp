#include "firmware/number/bcd_rounding_entries.h"

#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_integer_part.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_snap_round.h"
#include "firmware/number/bcd_work_slot.h"

namespace fw {

namespace {

using emu::Regs;

enum class Mode : uint8_t { Half = 0, Up = 1, Integer = 2 };

// Digits of a slot: R2 beyond this keeps 22 and decides on the 23rd.
constexpr uint8_t kAllDigits = 23;

void RoundingBody(Mode mode) {
  StandardFrame frame;
  Regs.R[3] = static_cast<uint8_t>(mode);
  BcdLoadW0();
  if (SlotW0.Lead() >= BcdFlaggedLead) {
    BcdSetInvalidW0();
  } else if (mode == Mode::Integer) {
    BcdRoundToInteger();
  } else {
    const uint8_t keep_plus_one = Regs.R[2];
    BcdShiftCount = keep_plus_one > kAllDigits ? 0 : static_cast<uint8_t>(kAllDigits - keep_plus_one);
    if (mode == Mode::Up) {
      BcdRoundUpAtDigit();
    } else {
      BcdRoundHalfAtDigit();
    }
    if (SlotW0.IsSpecial()) {
      // Rounded past the range: the operand is cut at the same digit instead (the
      // rounding left the count one lower, which keeps as many digits when truncating).
      Regs.SetER(0, BcdResultAddress);
      BcdLoadW0();
      BcdTruncateAtDigit();
    }
  }
  StoreResultAndKind();
}

}  // namespace

void BcdIntegerOpA() {
  RoundingBody(Mode::Integer);
}

void BcdRoundUpDigits() {
  RoundingBody(Mode::Up);
}

void BcdRoundDigits() {
  RoundingBody(Mode::Half);
}

}  // namespace fw
