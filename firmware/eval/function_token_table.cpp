#include "firmware/eval/function_token_table.h"

#include <cstddef>
#include <initializer_list>

#include "firmware/eval/function_handlers.h"
#include "firmware/eval/values/base_n_operators.h"
#include "firmware/eval/values/complex_operators.h"
#include "firmware/eval/values/display_rounding.h"
#include "firmware/eval/values/exact_trig.h"
#include "firmware/eval/values/fraction_template.h"
#include "firmware/number/bcd_arithmetic_entries.h"
#include "firmware/number/bcd_exact_entries.h"
#include "firmware/number/bcd_one_argument_entries.h"
#include "firmware/number/bcd_pair_entries.h"
#include "firmware/number/bcd_pair_operators.h"
#include "firmware/number/bcd_power_entries.h"
#include "firmware/number/bcd_token_operators.h"
#include "firmware/number/bcd_trig_entries.h"
#include "firmware/statcalc/stat_token_functions.h"

namespace fw {

namespace {

struct Slot {
  std::size_t entry;
  emu::Routine routine;
};

// Every entry that computes something; the rest are TokenNotHandled: matrix and list
// commands, the first forms of the multi-argument functions, base prefixes and brackets
// are computed elsewhere, and the other codes are no calculation tokens.
constexpr std::array<emu::Routine, 171> BuildTable() {
  std::array<emu::Routine, 171> table{};
  table.fill(TokenNotHandled);
  for (const Slot& slot : std::initializer_list<Slot>{
           {0, TokenPassThrough},      // "("
           {1, StatNormalP},           // "P("
           {2, StatNormalQ},           // "Q("
           {3, StatNormalR},           // "R("
           {4, BaseNNot},              // "Not("
           {5, BaseNNeg},              // "Neg("
           {6, BcdConjugate},          // "Conjg("
           {7, BcdArgument},           // "Arg("
           {8, BcdAbs},                // "Abs("
           {9, RoundToDisplayFormat},  // "Rnd("
           {12, BcdSinh},              // "sinh("
           {13, BcdCosh},              // "cosh("
           {14, BcdTanh},              // "tanh("
           {15, BcdAsinh},             // inverse hyperbolic
           {16, BcdAcosh},
           {17, BcdAtanh},
           {18, BcdExp},       // e to the power
           {19, BcdPow10},     // ten to the power
           {20, BcdRootSign},  // square root
           {21, BcdLn},        // "ln("
           {22, BcdCubeRoot},  // cube root
           {23, EvalSin},      // "sin("
           {24, EvalCos},      // "cos("
           {25, EvalTan},      // "tan("
           {26, BcdAsin},      // inverse sine
           {27, BcdAcos},
           {28, BcdAtan},
           {29, BcdLog10},               // "log("
           {32, BcdLogBase},             // "log(" with a base
           {33, EvalPolResult},          // "Pol(" with both arguments
           {34, EvalRecResult},          // "Rec(" with both arguments
           {35, BcdIntPart},             // "Ent("
           {36, TokenFunctionEntEx},     // "EntEx("
           {43, BcdRandomInt},           // "RanInt#(" with both arguments
           {44, TokenFunctionNoName44},  // "PGCD(" with both arguments
           {45, TokenFunctionNoName45},  // "PPCM(" with both arguments
           {46, TokenFunctionNoName46},  // "Arond(" with both arguments
           {47, BcdRealPart},            // "ReP("
           {48, BcdImagPart},            // "ImP("
           {53, EvalFunctionF},          // "f("
           {54, EvalFunctionG},          // "g("
           {64, BaseNOr},                // "or"
           {65, BaseNXor},               // "xor"
           {66, BaseNXnor},              // "xnor"
           {67, BaseNAnd},               // "and"
           {69, TokenPassThrough},       // "="
           {70, EvalAdd},                // "+"
           {71, EvalSubtract},           // "-"
           {72, EvalMultiply},           // multiplication sign
           {73, EvalDivide},             // division sign
           {74, EvalQuotientRemainder},  // division with remainder
           {76, EvalPolarEntry},         // angle sign
           {77, BcdPermutation},         // nPr
           {78, BcdCombination},         // nCr
           {79, EvalMultiply},           // implicit multiplication
           {88, RegEstimateX},           // estimate signs
           {89, RegEstimateY},
           {90, RegEstimateXQuad1},
           {91, RegEstimateXQuad2},
           {96, EvalNegate},             // negative sign
           {104, EvalFractionTemplate},  // fraction operator
           {105, EvalPower},             // "^("
           {106, BcdXthRoot},            // x-th root
           {113, StatStandardize},       // normalised variate
           {116, BcdPostfixReciprocal},  // postfix reciprocal
           {117, BcdPostfixSquare},      // postfix square
           {118, BcdPostfixCube},        // postfix cube
           {119, EvalPercent},           // "%"
           {120, BcdFactorial},          // "!"
           {121, EvalDegreeMark},        // angle marks
           {122, EvalRadianMark},
           {123, EvalGradMark},
           // Complex calculation.
           {160, BcdPairMagnitude},             // "Abs("
           {161, RoundComplexToDisplayFormat},  // "Rnd("
           {162, BcdSqrtToPair},                // square root
           {163, ComplexAdd},
           {164, ComplexSubtract},
           {165, ComplexMultiply},
           {166, ComplexDivide},
           {167, ComplexNegate},  // negative sign
           {168, ComplexPostfixReciprocal},
           {169, BcdComplexSquare},
           {170, BcdComplexCube},
       })
    table[slot.entry] = slot.routine;
  return table;
}

}  // namespace

constinit const std::array<emu::Routine, 171> FunctionTokenTable = BuildTable();

}  // namespace fw
