#include "firmware/number/bcd_reduce_degrees.h"

#include "firmware/number/bcd_number.h"
#include "runtime/bcd_bridges.h"

namespace fw {

namespace {

constexpr uint8_t kHalfTurn = 180;
// Exponent word of a magnitude of 10^23 or more: hundreds digit 1 (or 6, negative) and
// tens and units of 23 or more. Every digit of such a number is a whole-turn digit.
constexpr uint8_t kWholeTurnsOnly = 0x23;

bool BeyondFullTurns(const uint8_t* number) {
  const uint8_t high = number[BcdExponentHigh];
  return (high == 0x01 || high == 0x06) && number[BcdExponentLow] >= kWholeTurnsOnly;
}

}  // namespace

uint8_t BcdReduceDegrees(uint8_t* x) {
  emu::CallBcdClearFlagNormalize(x);
  const uint8_t sign = emu::CallBcdSignOf(x);
  if (sign == BcdSignZero || BeyondFullTurns(x)) {
    emu::CallBcdSetSmallInt(0, x);
    return 0;
  }

  BcdNumber p{};
  BcdNumber turn{};
  emu::CallBcdCopy(p.data(), x);
  emu::CallBcdFromByte(kHalfTurn, turn.data());
  emu::CallBcdAddAlt(turn.data(), turn.data());
  emu::CallBcdDiv(p.data(), turn.data());
  emu::CallBcdIntPart(p.data());
  emu::CallBcdMul(p.data(), turn.data());
  emu::CallBcdSubAlt(x, p.data());
  if (sign == BcdSignNegative && emu::CallBcdSignOf(x) != BcdSignZero) emu::CallBcdAddAlt(x, turn.data());

  emu::CallBcdAdjustKeepFlag(x);
  const uint8_t kind = emu::CallBcdKind(x);
  if (kind != 0) return kind;
  const uint8_t relation = emu::CallBcdCompare(x, turn.data());
  if (relation == BcdEqual || relation == BcdGreater) emu::CallBcdSetSmallInt(0, x);
  return 0;
}

}  // namespace fw
