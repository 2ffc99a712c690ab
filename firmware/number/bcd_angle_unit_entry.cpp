#include "firmware/number/bcd_angle_unit_entry.h"

#include "firmware/number/bcd_const_loaders.h"
#include "firmware/number/bcd_divide.h"
#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_multiply.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_slot_moves.h"
#include "firmware/system/admin_mcs.h"

namespace fw {

namespace {

using emu::Regs;

enum class Unit { Degrees, Radians, Gradians };

constexpr uint8_t kRadiansCode = 5;

Unit UnitOf(uint8_t code) {
  if (code < kRadiansCode) return Unit::Degrees;
  return code == kRadiansCode ? Unit::Radians : Unit::Gradians;
}

// W0 := W0 x W1.
void TimesW1(void (*load_w1)()) {
  load_w1();
  BcdMultiplyWorker();
}

// W0 := W0 / pi, pi taken into W0 with the product waiting in W1.
void OverPi() {
  BcdMoveW0ToW1();
  BcdLoadPiW0();
  BcdDivideAltWorker();
}

// W0 := W0 x pi.
void TimesPi() {
  BcdMoveW0ToW1();
  BcdLoadPiW0();
  BcdMultiplyWorker();
}

// W0 := the angle W0 in `from` as an angle in `to`, for two different units.
void Convert(Unit from, Unit to) {
  switch (to) {
    case Unit::Degrees:
      if (from == Unit::Radians) {
        TimesW1(BcdLoad180W1);
        OverPi();
      } else {
        TimesW1(BcdLoadNineTenthsW1);
      }
      break;
    case Unit::Radians:
      if (from == Unit::Gradians) {
        BcdLoad200W1();
      } else {
        BcdLoad180W1();
      }
      BcdDivideWorker();
      TimesPi();
      break;
    case Unit::Gradians:
      if (from == Unit::Radians) {
        TimesW1(BcdLoad200W1);
        OverPi();
      } else {
        TimesW1(BcdLoadTenNinthsW1);
      }
      break;
  }
}

}  // namespace

void BcdConvertAngleUnit() {
  StandardFrame frame;
  const uint8_t operand_unit = Regs.R[2];
  BcdFunctionCode = operand_unit;
  BcdUnpackRootOperand();
  if (!LoadPlainOperand()) {
    StoreResultAndKind();
    return;
  }
  const Unit from = UnitOf(operand_unit);
  const Unit to = UnitOf(SETUP_ANGLE);
  if (from == to) {
    Regs.R[0] = 0;
    return;
  }
  Convert(from, to);
  StoreResultAndKind();
}

}  // namespace fw
