/*
 * Fourteen public entries, each running one of two shared bodies inside a StandardFrame.
 * FamilyBody passes its code word to the unpack step in ER4, copies the member and group bytes
 * into BcdFunctionCode and BcdFunctionGroup, records the angle unit and picks a worker by group.
 * PointAngleBody unpacks and checks two operands and runs the polar-angle worker. Both bodies end
 * with StoreResultAndKind whether or not a worker ran.
 */
#include "firmware/number/bcd_trig_entries.h"

#include <cstdint>

#include "firmware/number/bcd_entry_protocol.h"
#include "firmware/number/bcd_normalise.h"
#include "firmware/number/bcd_operand_checks.h"
#include "firmware/number/bcd_operand_prep.h"
#include "firmware/number/bcd_operand_transfer.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/number/bcd_function_workers.h"
#include "firmware/number/bcd_trigonometric.h"
#include "firmware/system/admin_mcs.h"

namespace fw {

namespace {

using emu::Regs;

constexpr uint8_t kRadians = 5;
constexpr uint8_t kInverseCircular = 0x09;

// Code words: the group in the high byte, the member in the low byte.
constexpr uint16_t kSinWord = 0x0801;
constexpr uint16_t kCosWord = 0x0802;
constexpr uint16_t kTanWord = 0x0803;
constexpr uint16_t kAsinWord = 0x0901;
constexpr uint16_t kAcosWord = 0x0902;
constexpr uint16_t kAtanWord = 0x0903;
constexpr uint16_t kSinhWord = 0x0A01;
constexpr uint16_t kCoshWord = 0x0A02;
constexpr uint16_t kTanhWord = 0x0A03;
constexpr uint16_t kAsinhWord = 0x0B01;
constexpr uint16_t kAcoshWord = 0x0B02;
constexpr uint16_t kAtanhWord = 0x0B03;

void FamilyBody(uint16_t code_word) {
  StandardFrame frame;
  Regs.SetFlag(emu::FlagZ, false);
  Regs.SetFlag(emu::FlagS, false);
  Regs.SetER(4, code_word);
  BcdUnpackRootOperand();
  // The member and group bytes are read back from R4 and R5 after the unpack, not taken from
  // code_word.
  BcdFunctionCode = Regs.R[4];
  BcdFunctionGroup = Regs.R[5];
  // A nonzero R2 is stored as given, so 4 selects degrees for this call only; 0 falls back to
  // SETUP_ANGLE.
  AngleUnitByte = Regs.R[2] != 0 ? Regs.R[2] : static_cast<uint8_t>(SETUP_ANGLE);
  // When no plain operand loads, no worker or normalisation runs, but the store below still does.
  if (LoadPlainOperand()) {
    const uint8_t group = BcdFunctionGroup;
    // Group 8 goes to the circular worker; 0x0A and 0x0B both reach the hyperbolic worker.
    if (group < kInverseCircular) {
      BcdTrigWorker();
    } else if (group == kInverseCircular) {
      BcdInverseTrigWorker();
    } else {
      BcdHyperbolicWorker();
    }
    BcdNormalise();
  }
  StoreResultAndKind();
}

void PointAngleBody(bool radians) {
  StandardFrame frame;
  BcdUnpackRootOperands();
  BcdLoadW0W1();
  BcdCheckW0W1();
  if (Regs.R[0] == 1) {
    BcdSetInvalidW0();
  } else {
    {
      ReturnSlot reserved_word;
      ConvertOperandPair();
    }
    AngleUnitByte = radians ? kRadians : static_cast<uint8_t>(SETUP_ANGLE);
    BcdPolarAngleWorker();
    BcdNormalise();
  }
  StoreResultAndKind();
}

}  // namespace

void BcdSin() {
  FamilyBody(kSinWord);
}
void BcdCos() {
  FamilyBody(kCosWord);
}
void BcdTan() {
  FamilyBody(kTanWord);
}
void BcdAsin() {
  FamilyBody(kAsinWord);
}
void BcdAcos() {
  FamilyBody(kAcosWord);
}
void BcdAtan() {
  FamilyBody(kAtanWord);
}
void BcdSinh() {
  FamilyBody(kSinhWord);
}
void BcdCosh() {
  FamilyBody(kCoshWord);
}
void BcdTanh() {
  FamilyBody(kTanhWord);
}
void BcdAsinh() {
  FamilyBody(kAsinhWord);
}
void BcdAcosh() {
  FamilyBody(kAcoshWord);
}
void BcdAtanh() {
  FamilyBody(kAtanhWord);
}

void BcdPointAngle() {
  PointAngleBody(false);
}
void BcdPointAngleRad() {
  PointAngleBody(true);
}

}  // namespace fw
