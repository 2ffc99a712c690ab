// What the integral, the derivative and the sum share: their statuses, a work frame on
// the emulated stack, number moves on emulated addresses, the reading of their arguments
// through the scanner's inner entry, and the control variable x.
//
// The three are entered from the scanner's special-function handler with ER12 = the value
// register (the scan frame's slot 0), ER14 = the first token of the first argument and
// R6 = the scan mode; they answer R2 = R0 = a status and, on success, the value in [ER12].
#pragma once

#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"

namespace fw {

// The end codes of the scanner's inner entry; anything below is a failed scan's status.
inline constexpr uint8_t ArgumentEndsAtComma = 0xFE;
inline constexpr uint8_t ArgumentEndsAtBracket = 0xFF;

// Scan modes of one argument read.
inline constexpr uint8_t ScanSkipArgument = 0xFF;
inline constexpr uint8_t ScanEvaluateAtX = 1;
inline constexpr uint8_t ScanEvaluateValue = 2;

// Variable slot 7, the control variable.
inline constexpr uint8_t ControlVariableSlot = 7;

// A zero-filled block reserved on the emulated stack for the lifetime of the object. Fits()
// is false (and nothing is reserved) when the stack has not this much room above its floor
// plus what the scans under the frame need.
class CalculusFrame {
 public:
  explicit CalculusFrame(uint16_t bytes);
  ~CalculusFrame();
  CalculusFrame(const CalculusFrame&) = delete;
  CalculusFrame& operator=(const CalculusFrame&) = delete;

  bool Fits() const { return fits_; }
  uint16_t At(uint16_t offset) const { return static_cast<uint16_t>(base_ + offset); }

 private:
  uint16_t bytes_;
  uint16_t base_ = 0;
  bool fits_ = false;
};

// Numbers on emulated addresses; reads of unmapped addresses give zero.
BcdNumber ReadNumber(uint16_t at);
void WriteNumber(uint16_t at, const BcdNumber& number);
void CopyNumberAt(uint16_t to, uint16_t from);
uint8_t LeadByte(uint16_t at);
// A number with no flag nibble: neither special nor a fraction, root form or marked value.
bool IsPlainNumber(uint16_t at);
bool IsZeroNumber(uint16_t at);
// The kind of a special value (its lead's low nibble), 0 for anything else.
uint8_t SpecialKind(uint16_t at);
// The special value of a kind (3 for kind 0).
BcdNumber SpecialValue(uint8_t kind);
// The number 1 x 10^exponent.
BcdNumber PowerOfTen(int exponent);
// A whole number as a stored number (exact up to 23 digits).
BcdNumber WholeNumber(long long value);
// The decimal exponent of a number (BcdExponentOf): 0 for zero.
int DecimalExponent(uint16_t at);
// A plain number with the negative mark in its exponent word.
bool IsNegativeNumber(uint16_t at);
// The number made non-negative in place (plain numbers only).
void MakeMagnitude(uint16_t at);

// One call of the scanner's inner entry from ER14 with scan mode `mode`: its code (0xFE at a
// comma, 0xFF at the bracket, else a status); the value in [ER12]. ER14 := where it stopped.
uint8_t ScanArgument(uint8_t mode);
// The evaluation of the expression argument at the current x, from `expression`.
uint8_t EvaluateExpressionAt(uint16_t expression);
// CheckOperandKind with the real-number mask on [ER12], then BcdClearFlagNormalize and a
// copy into `to`. False when the value is refused.
bool TakeRealArgument(uint16_t to);
// [ER12] := the number at `from` (its imaginary part zero in complex calculation).
void PutResult(uint16_t from);

// ER2 = emulated address of a number: x := that number, through StoreVariable (which keeps
// an imaginary part only in complex calculation, and here it is zero). Nothing is stored
// when ER2 does not map.
void StoreControlVariable();
void SetControlVariable(uint16_t from);
// The emulated address of x's real part.
uint16_t ControlVariableAddress();

// AC pressed since the last poll.
bool BreakPolled();

// The answer of an entry: R2 = R0 = status.
void AnswerStatus(uint8_t status);

// The entry convention of the integral, the derivative and the sum: a scan inside another
// special function (R6 not 0) only answers the syntax error in R2; otherwise the frame of
// `frame_bytes` is reserved (the memory error when it does not fit), the busy symbol shown
// when asked, the scan position (ER14) kept as pushed, and `body`'s status answered.
using CalculusBody = uint8_t (*)(const CalculusFrame& frame, uint16_t expression);
void RunCalculusEntry(uint16_t frame_bytes, bool show_busy, CalculusBody body);

}  // namespace fw
