/*
 * Lays out the firmware's constant tables and data objects in the emulated address space once per
 * process, starting at 0x1000. Each Register call places one object at the address it is given and
 * returns the address for the next one. The calls therefore chain, and their order fixes every
 * object's address: inserting, removing or reordering a call moves everything after it. Code
 * tables come first, then BcdRegisterConstants, then the statistics constants and the remaining
 * data objects. TablesRegistered turns any later call of RunStartupRegistration into a no-op.
 */
#include "runtime/startup_registration.h"

#include "firmware/eval/eval_constants.h"
#include "firmware/eval/function_token_table.h"
#include "firmware/eval/matrix_op_table.h"
#include "firmware/eval/scanner_class_table.h"
#include "firmware/eval/stat_variable_table.h"
#include "firmware/number/bcd_constants.h"
#include "firmware/statcalc/distribution_constants.h"
#include "firmware/statcalc/regression_tables.h"
#include "firmware/statcalc/calculation_constants.h"
#include "firmware/statcalc/verify_relation_table.h"
#include "runtime/code_tables.h"

namespace emu {

// Set by RunStartupRegistration before any registration runs.
bool TablesRegistered = false;

namespace {

// Lies inside the 0x1000-0x4FFF range that RegionEnd in services.cpp treats as readable.
constexpr uint16_t RegistrationStart = 0x1000;

template <typename Numbers>
uint16_t RegisterEachNumber(uint16_t address, const Numbers& numbers) {
  // Registers each element as its own object, in element order, each after the one before.
  for (const fw::BcdNumber& number : numbers) address = RegisterDataObject(address, number);
  return address;
}

}  // namespace

void RunStartupRegistration() {
  if (TablesRegistered) return;
  // Set before registering, so a second call returns at once instead of laying the tables out
  // again.
  TablesRegistered = true;
  // EmuRam is a fixed host array, so there is no RAM window left to bind here.
  uint16_t address = RegistrationStart;
  address = RegisterCodeTable(address, fw::ScannerClassTable);
  address = RegisterCodeTable(address, fw::StatVariableTable);
  address = RegisterCodeTable(address, fw::MatrixOpTable);
  address = RegisterCodeTable(address, fw::FunctionTokenTable);
  address = RegisterCodeTable(address, fw::VerifyRelationTable);
  address = RegisterCodeTable(address, fw::RegressionDriverTable);
  address = RegisterCodeTable(address, fw::RegressionCorrelationTable);
  address = RegisterCodeTable(address, fw::RegressionEstimateXTable);
  address = RegisterCodeTable(address, fw::RegressionEstimateYTable);
  // The returned end address is not kept; nothing after it is registered.
  RegisterDataObjects(address);
}

uint16_t RegisterDataObjects(uint16_t address) {
  // The BCD constants take the first addresses after the code tables, ahead of the statistics
  // constants.
  address = fw::BcdRegisterConstants(address);
  address = RegisterStatConstants(address);

  address = RegisterDataObject(address, fw::PiFormCommonDenominator);
  address = RegisterDataObject(address, fw::ScientificConstantTable);
  address = RegisterDataObject(address, fw::UnitFactorTable);
  address = RegisterDataObject(address, fw::DecimalLimitDigits);
  address = RegisterDataObject(address, fw::Int32RangeLimit);
  address = RegisterDataObject(address, fw::PowersOfTenTable);
  address = RegisterDataObject(address, fw::SineValueTable);
  address = RegisterDataObject(address, fw::SineExactTable);
  address = RegisterDataObject(address, fw::TangentValueTable);
  address = RegisterDataObject(address, fw::TangentExactTable);
  address = RegisterDataObject(address, fw::BcdConstUInt32Max);
  address = RegisterDataObject(address, fw::BcdConstLn10);
  address = RegisterDataObject(address, fw::BcdConst13);
  address = RegisterDataObject(address, fw::SolveStartTable);
  // Registered element by element through RegisterEachNumber rather than as one object.
  address = RegisterEachNumber(address, fw::GaussKronrodConstants);
  address = RegisterDataObject(address, fw::LargestNumber);
  address = RegisterDataObject(address, fw::CompositeSkipTable);
  address = RegisterDataObject(address, fw::PrimeFactorBound);
  address = RegisterDataObject(address, fw::NormalTailCoefficients);
  return address;
}

uint16_t RegisterStatConstants(uint16_t address) {
  address = RegisterDataObject(address, fw::DistrHalf);
  address = RegisterDataObject(address, fw::DistrTwelve);
  address = RegisterDataObject(address, fw::DistrPlusMax);
  address = RegisterDataObject(address, fw::DistrMinusMax);
  address = RegisterDataObject(address, fw::DistrLn10);
  address = RegisterDataObject(address, fw::DistrSqrt2);
  address = RegisterDataObject(address, fw::DistrSqrtPiHalf);
  address = RegisterDataObject(address, fw::DistrSqrtTwoPi);
  address = RegisterDataObject(address, fw::DistrInvSqrtPi);
  address = RegisterDataObject(address, fw::DistrLnSqrtPi);
  address = RegisterDataObject(address, fw::DistrLnSqrtTwoPi);
  address = RegisterDataObject(address, fw::DistrTolerance);
  address = RegisterDataObject(address, fw::DistrToleranceCopy);
  address = RegisterDataObject(address, fw::LnFactorialTable);
  address = RegisterDataObject(address, fw::DistrHalfCopy);
  // Each coefficient set is registered as a numerator object followed by its denominator object.
  address = RegisterDataObject(address, fw::ErfSmallCoefficients.numerator);
  address = RegisterDataObject(address, fw::ErfSmallCoefficients.denominator);
  address = RegisterDataObject(address, fw::ErfcMidCoefficients.numerator);
  address = RegisterDataObject(address, fw::ErfcMidCoefficients.denominator);
  address = RegisterDataObject(address, fw::ErfcTailCoefficients.numerator);
  address = RegisterDataObject(address, fw::ErfcTailCoefficients.denominator);
  address = RegisterDataObject(address, fw::ErfInvSplitPoint);
  // The inverse-error-function set is registered in this order: central numerator, central
  // denominator, tail numerator, tail denominator.
  address = RegisterDataObject(address, fw::ErfInvCoefficients.central_numerator);
  address = RegisterDataObject(address, fw::ErfInvCoefficients.central_denominator);
  address = RegisterDataObject(address, fw::ErfInvCoefficients.tail_numerator);
  address = RegisterDataObject(address, fw::ErfInvCoefficients.tail_denominator);
  return address;
}

}  // namespace emu
