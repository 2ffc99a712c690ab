#include "firmware/system/calc/result_form_routines.h"

#include "firmware/eval/number_form.h"
#include "firmware/eval/root_form_operators.h"
#include "firmware/eval/values/base_n_digits.h"
#include "firmware/statcalc/prime_factors.h"

namespace fw {

ResultFormRoutineTable ResultFormRoutines = {
    FormatBaseNDigits, ExamineNumberForm, ConvertNumberForm, PrepareRootFormResult, PrimeFactorList,
};

}  // namespace fw
