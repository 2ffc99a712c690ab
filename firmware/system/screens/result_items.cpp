// The tests of the result-format list: which conversions the result in KEKKADATA allows.
#include <algorithm>
#include <cstdint>

#include "firmware/number/bcd_number.h"
#include "firmware/system/admin_mcs.h"
#include "firmware/system/calc/execute_line.h"
#include "firmware/system/calc/number_format.h"
#include "firmware/system/modes.h"
#include "firmware/system/screen_states.h"
#include "firmware/system/screens/menu_visibility.h"
#include "runtime/bcd_bridges.h"
#include "runtime/ram_areas.h"
#include "runtime/ram_variable.h"

namespace fw {
namespace {
// The flag nibble ExactNibble returns when a number has an exact fraction.
constexpr uint8_t FractionNibble = 0x20;
// The matrix-equation record: its kind byte, the count and the first 14-byte number.
constexpr uint16_t Mode4BRecord = 0xBEA8;
// Kind byte at +32, count at +33, and values from +46, each BcdBytes long.
constexpr uint16_t Mode4BKind = Mode4BRecord + 32;
constexpr uint16_t Mode4BCount = Mode4BRecord + 33;
constexpr uint16_t Mode4BValues = Mode4BRecord + 46;
// The values that fit the application work area.
constexpr int Mode4BMostValues = (emu::APPWORK.End() - Mode4BValues) / BcdBytes;

// The result on record, both parts.
struct ResultParts {
  BcdNumber real{};
  BcdNumber imaginary{};
};

// Real part from the first BcdBytes of KEKKADATA, imaginary from the next.
ResultParts CopyOfResult() {
  ResultParts parts;
  std::copy_n(emu::KEKKADATA.Data(), BcdBytes, parts.real.begin());
  std::copy_n(emu::KEKKADATA.Data() + BcdBytes, BcdBytes, parts.imaginary.begin());
  return parts;
}

// The flag nibble a number has once its exact fraction is looked for.
uint8_t ExactNibble(BcdNumber number) {
  emu::CallBcdDropFlag(number.data());
  emu::CallBcdToFraction(number.data());
  return emu::CallBcdFlags(number.data());
}

bool EngineeringLock() {
  return IsSetupENGDisp != 0 && (bSetDispType & 1) != 0;
}

bool Mode4BEntryState() {
  return MODE_Main == ModeInequality && MODE_sub != 8 && StateDisp == DispCalculation;
}

// The polynomial results whose root is shown at a place where no conversion applies.
bool RootPosition() {
  // Sub mode 4 keeps the root place while the entry index is less than 2 past DispNo. Sub mode 5
  // keeps it only past index 4 and less than 4 past DispNo.
  const int n = CurrentEntryIndex();
  if (MODE_sub == 4) return n - DispNo < 2;
  if (MODE_sub == 5) return n > 4 && n - DispNo < 4;
  return false;
}

bool EquationRealForms() {
  if (MODE_sub >= 4 && MODE_sub <= 6) return false;
  return !(StateDisp == DispCalculation && MODE_sub != 8);
}

}  // namespace

// Kinds 1 and 2 answer false without a scan. Kind 0 or above 2 scans up to count values, capped at
// Mode4BMostValues.
bool AnyMode4BValueFlag20() {
  const uint8_t kind = emu::RamU8{Mode4BKind};
  if (kind != 0 && kind <= 2) return false;
  const int count = emu::RamU8{Mode4BCount};
  for (int i = 0; i < count && i < Mode4BMostValues; ++i) {
    BcdNumber value{};
    std::copy_n(emu::EmuHostAddress(static_cast<uint16_t>(Mode4BValues + i * BcdBytes)), BcdBytes,
                value.begin());
    if (ExactNibble(value) == FractionNibble) return true;
  }
  return false;
}

bool IsResultItemShown(uint8_t condition) {
  ResultParts result = CopyOfResult();
  const bool imaginary_zero = emu::CallBcdSignOf(result.imaginary.data()) == BcdSignZero;
  switch (condition) {
    case 0x20:
      // Shown only in calculation mode, without the engineering lock, when CallBcdIsWholeInRange
      // answers 0 for the real part.
      return MODE_Main == ModeCalculation && !EngineeringLock() &&
             emu::CallBcdIsWholeInRange(result.real.data()) == 0;
    case 0x22:
    case 0x23:
      return MODE_Main == ModeComplex ||
             (MODE_Main == ModeEquation && MODE_sub >= 4 && MODE_sub <= 6 && IsSetupEqnComplexResult != 0 &&
              StateDisp == DispCalculation && !RootPosition());
    case 0x24: {
      // While a Mode4B entry is shown, any exact fraction among its values decides.
      if (Mode4BEntryState()) return AnyMode4BValueFlag20();
      const bool stored_form = ResultViewKind() == 1;
      // Unless ResultViewKind is 1, both parts are passed through CallBcdPolarPartB before
      // testing.
      if (!stored_form) emu::CallBcdPolarPartB(result.real.data(), result.imaginary.data());
      const uint8_t real = ExactNibble(result.real);
      const uint8_t imaginary = ExactNibble(result.imaginary);
      // A fractional real part is blocked only by the lock. A fractional imaginary part is blocked
      // only by the lock together with ResultViewKind 1.
      return (real == FractionNibble && !EngineeringLock()) ||
             (imaginary == FractionNibble && !(EngineeringLock() && stored_form));
    }
    case 0x26:
      // The complex mode never shows it, and other modes show it only for a zero imaginary part.
      if (MODE_Main == ModeEquation) return EquationRealForms();
      if (MODE_Main == ModeComplex) return false;
      if (MODE_Main == ModeInequality) return !Mode4BEntryState();
      return imaginary_zero;
    case 0x28:
      if (MODE_Main == ModeInequality) return !Mode4BEntryState();
      if (!imaginary_zero) return false;
      // A non-negative real part qualifies, and so does any real part when ResultViewKind is 1.
      return emu::CallBcdSignOf(result.real.data()) != BcdSignNegative || ResultViewKind() == 1;
    default:
      return false;
  }
}

}  // namespace fw
