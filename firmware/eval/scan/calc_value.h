// Calculation values and the scan frame, and the routines that move a value between the
// frame and other places.
//
// A calculation value is one 14-byte number, or in complex calculation (MODE_Main 0xC4)
// a real part and an imaginary part, 28 bytes. Nothing in the value records its size:
// every routine decides it from MODE_Main when it runs. A scan keeps its values in a
// 112-byte frame on the emulated stack, addressed by ER12: four slots of 28 bytes, of
// which the real modes use the first 14 bytes each.
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"

namespace fw {

inline constexpr unsigned CalcValuePairBytes = 2 * BcdBytes;
inline constexpr unsigned ScanFrameSlotBytes = 28;
inline constexpr unsigned ScanFrameBytes = 4 * ScanFrameSlotBytes;
// Offsets of the frame's slots from ER12: the current value (first operand and result),
// the second operand (and second result), the literal scratch, and a free slot.
inline constexpr uint16_t ScanSlot0 = 0;
inline constexpr uint16_t ScanSlot1 = 28;
inline constexpr uint16_t ScanSlot2 = 56;
inline constexpr uint16_t ScanSlot3 = 84;
// The imaginary part of a complex value follows its real part.
inline constexpr uint16_t ImaginaryPartOffset = BcdBytes;

// The kind a value announces in the high nibble of its byte 0.
inline constexpr uint8_t CalcKindMatrix = 0x6;
inline constexpr uint8_t CalcKindVector = 0x9;
inline constexpr uint8_t CalcKindSpecial = 0xF;
inline constexpr uint8_t CalcValueKind(uint8_t byte0) {
  return static_cast<uint8_t>(byte0 >> 4);
}

// 28 in complex calculation, 14 in every other mode.
unsigned CalcValueBytes();

// Emulated address of BcdConstZero, the zero of the constant image: a value read there is
// 0 in the real modes and 0 + 1i in complex calculation (the constant 1 follows it).
uint16_t BcdConstZeroAddress();

// One value (CalcValueBytes) moved between places. Every register R0-R15 is kept (saved on
// the emulated stack); reads go through the address map, and a destination outside RAM
// stays unchanged.
void LoadCalcValue();       // [ER12] (slot 0) -> [ER0]
void StoreCalcValue();      // [ER0] -> [ER12] (slot 0)
void StoreNextCalcValue();  // [ER0] -> [ER12 + 28] (slot 1)
void CopyCalcValue();       // [ER0] -> [ER2]

// Operand-kind refusal masks of CheckOperandKind; a special value is refused by every mask.
inline constexpr uint8_t RefuseVector = 0x01;
inline constexpr uint8_t RefuseMatrix = 0x02;
inline constexpr uint8_t RefuseComplex = 0x04;  // a number whose imaginary part is not zero
inline constexpr uint8_t AcceptEveryKind = 0xFF;
inline constexpr uint8_t AcceptOnlyReferences = 0x00;

// R0 = refusal mask, the value at [ER12]. Accepted: C clear, R2 = 0. Refused: C set,
// R2 = 3. R3 := the value's kind nibble. Other registers kept.
void CheckOperandKind();

// R2 = status of a value computation, R6 = nesting kind. While an argument is only stepped
// over (R6 = 0xFF), a math or argument error (3, 8) becomes the value BcdConstZero with
// R2 = 0. Otherwise nothing changes. Other registers kept.
void SuppressPassError();

// One 14-byte number (the real part only, in every mode); R0-R3, ER12 and every other
// register kept, the flags as BcdCopy leaves them.
void CopyValueOut();   // [ER12] -> [ER0]
void CopyValueIn();    // [ER0] -> [ER12]
void CopyNumberOut();  // [ER0] -> [ER2]

}  // namespace fw
