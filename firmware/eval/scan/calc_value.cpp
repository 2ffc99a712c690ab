#include "firmware/eval/scan/calc_value.h"

#include "firmware/number/bcd_constants.h"
#include "firmware/number/bcd_number_utilities.h"
#include "firmware/number/bcd_routine_frame.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/errors.h"
#include "firmware/system/modes.h"
#include "runtime/code_tables.h"

namespace fw {

namespace {

using emu::Regs;
constexpr uint8_t kSteppingOverArgument = 0xFF;

// The copy routines' frame: the return slot and R0-R15 saved on the emulated stack. The
// registers come back only when they went there; a push refused at the stack floor must
// not pop the caller's bytes into them.
class KeptRegisterFile {
 public:
  KeptRegisterFile() : pushed_(emu::EmuPush(Regs.R, sizeof Regs.R)) {}
  ~KeptRegisterFile() {
    if (pushed_ != 0) emu::EmuPop(Regs.R, sizeof Regs.R);
  }
  KeptRegisterFile(const KeptRegisterFile&) = delete;
  KeptRegisterFile& operator=(const KeptRegisterFile&) = delete;

 private:
  ReturnSlot return_slot_;
  unsigned pushed_;
};

// Reads a whole value through the address map and writes it to RAM; a source that does
// not map leaves the destination as it was.
void MoveValue(uint16_t from, uint16_t to, unsigned bytes) {
  uint8_t value[CalcValuePairBytes];
  if (!LoadGroup(from, value, bytes)) return;
  StoreGroup(to, value, bytes);
}

void MoveCalcValue(uint16_t from, uint16_t to) {
  KeptRegisterFile kept;
  MoveValue(from, to, CalcValueBytes());
}

// The 14-byte wrappers: XR0 saved, BcdCopy on the operands arranged, XR0 restored.
void CopyNumber(uint16_t destination, uint16_t source) {
  ReturnSlot frame;
  SavedRegisters xr0(0, 4);
  Regs.SetER(0, destination);
  Regs.SetER(2, source);
  BcdCopy();
}

}  // namespace

unsigned CalcValueBytes() {
  return MODE_Main == ModeComplex ? CalcValuePairBytes : BcdBytes;
}

uint16_t BcdConstZeroAddress() {
  return emu::DataObjectAddress(&BcdConstImage[0]);
}

void LoadCalcValue() {
  MoveCalcValue(Regs.ER(12), Regs.ER(0));
}

void StoreCalcValue() {
  MoveCalcValue(Regs.ER(0), Regs.ER(12));
}

void StoreNextCalcValue() {
  MoveCalcValue(Regs.ER(0), static_cast<uint16_t>(Regs.ER(12) + ScanSlot1));
}

void CopyCalcValue() {
  MoveCalcValue(Regs.ER(0), Regs.ER(2));
}

void CheckOperandKind() {
  const uint16_t value = Regs.ER(12);
  uint8_t byte0 = 0;
  LoadByte(value, byte0);
  const uint8_t kind = CalcValueKind(byte0);
  const uint8_t mask = Regs.R[0];
  Regs.R[3] = kind;

  const bool is_reference = kind >= 6 && kind != 8 && kind != CalcKindSpecial;
  bool refused = false;
  if (kind == CalcKindSpecial) {
    refused = true;
  } else if (mask == AcceptEveryKind) {
    refused = false;
  } else if (mask == AcceptOnlyReferences) {
    refused = !is_reference;
  } else if ((mask & RefuseVector) && kind == CalcKindVector) {
    refused = true;
  } else if ((mask & RefuseMatrix) && kind == CalcKindMatrix) {
    refused = true;
  } else if ((mask & RefuseComplex) && (kind == 0 || kind == 2 || kind == 8) && MODE_Main == ModeComplex) {
    uint8_t imaginary_exponent[2] = {0, 0};
    LoadGroup(static_cast<uint16_t>(value + ImaginaryPartOffset + BcdExponentLow), imaginary_exponent, 2);
    refused = imaginary_exponent[0] != 0 || imaginary_exponent[1] != 0;
  }
  Regs.R[2] = refused ? MathError : 0;
  Regs.SetFlag(emu::FlagC, refused);
}

void SuppressPassError() {
  const uint8_t status = Regs.R[2];
  if (Regs.R[6] != kSteppingOverArgument || (status != MathError && status != ArgumentError)) return;
  MoveValue(BcdConstZeroAddress(), Regs.ER(12), CalcValueBytes());
  Regs.R[2] = 0;
}

void CopyValueOut() {
  CopyNumber(Regs.ER(0), Regs.ER(12));
}

void CopyValueIn() {
  CopyNumber(Regs.ER(12), Regs.ER(0));
}

void CopyNumberOut() {
  CopyNumber(Regs.ER(2), Regs.ER(0));
}

}  // namespace fw
