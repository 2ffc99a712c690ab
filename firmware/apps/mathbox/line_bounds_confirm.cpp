// The confirm row of the bound pages: the typed bounds evaluated, held to +-1E10 and, for a
// two-bound line, put in order.
#include <array>
#include <cstring>
#include <span>

#include "firmware/apps/mathbox/mathbox_checks.h"
#include "firmware/apps/mathbox/mathbox_steps.h"
#include "firmware/apps/mathbox_work.h"
#include "firmware/eval/scan/scan_expression.h"
#include "firmware/number/bcd_number.h"
#include "firmware/system/errors.h"
#include "firmware/system/screens/error_screen.h"
#include "runtime/bcd_bridges.h"

namespace fw {
namespace {
// Types 5 to 8 take two bounds; only type 8 also accepts equal bounds.
constexpr uint16_t PointType = 8;
constexpr uint16_t FirstTwoBoundType = 5;

// Evaluates a bound's text into its number: 0, or the error to show.
uint8_t EvaluateBound(uint8_t* text, uint8_t* number) {
  // The text is copied into a zeroed buffer sized for the evaluator, so evaluation works on the
  // copy and the field's own LineTextBytes stay as typed.
  std::array<uint8_t, emu::CalcTextBytes> copy{};
  std::memcpy(copy.data(), text, LineTextBytes);
  std::span<uint8_t> position(copy);
  std::array<uint8_t, emu::CalcResultBytes> result{};
  const uint8_t status = emu::CallCalcWithText(CalcEntry, position, result.data());
  if (status != 0) return status;
  // The result is stored into the record before the range check, so a refused bound still leaves
  // its number there. Whatever error CheckMathBoxValue reports, the caller sees RangeError.
  emu::CallBcdCopy(number, result.data());
  emu::CallBcdClearFlagNormalize(number);
  BcdNumber value;
  std::memcpy(value.data(), number, BcdBytes);
  uint8_t error = 0;
  if (CheckMathBoxValue(value, error) != 0) return RangeError;
  return 0;
}

// An answer of 0 keeps the page open, and RunMathBoxPage then puts the cursor back on the first
// field.
uint16_t Refused(uint8_t error) {
  return ShowError(error) == StepHome ? StepHome : 0;
}

}  // namespace

uint16_t ConfirmLineBounds(uint8_t page) {
  const emu::RamArea* line = EditedLineRecord();
  if (line == nullptr) return Refused(RangeError);
  uint8_t* record = line->Data();
  if (const uint8_t error = EvaluateBound(record + LineDataAOffset, record + LineObcdAOffset); error != 0)
    return Refused(error);
  // A one-bound page needs only a. For example, type 6 with a = 2 and b = 5 compares less and
  // passes; a = b passes only for type 8; a = 5 with b = 2 is refused for every type.
  if (page != TwoBoundPage) return StepDone;
  if (const uint8_t error = EvaluateBound(record + LineDataBOffset, record + LineObcdBOffset); error != 0)
    return Refused(error);
  const uint16_t type = static_cast<uint16_t>(record[LineTypeOffset] | record[LineTypeOffset + 1] << 8);
  const uint8_t relation = emu::CallBcdCompare(record + LineObcdAOffset, record + LineObcdBOffset);
  if (type == PointType && relation == BcdEqual) return StepDone;
  if (type >= FirstTwoBoundType && type <= PointType && relation == BcdLess) return StepDone;
  return Refused(RangeError);
}

}  // namespace fw
