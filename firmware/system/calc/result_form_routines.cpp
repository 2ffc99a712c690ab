/*
 * Fills the one routine table that the number texts and the result display call through. The
 * initializers follow the order of the table's fields.
 */
#include "firmware/system/calc/result_form_routines.h"

#include "firmware/eval/values/base_n_digits.h"
#include "firmware/eval/values/number_form.h"
#include "firmware/eval/values/root_form_operations.h"
#include "firmware/statcalc/prime_factors.h"

namespace fw {

ResultFormRoutineTable ResultFormRoutines = {
    FormatBaseNDigits, ExamineNumberForm, ConvertNumberForm, PrepareRootFormResult, PrimeFactorList,
};

}  // namespace fw
