// The fraction operator: fractions and mixed numbers.
#pragma once

namespace fw {

void EvalFractionTemplate();

}  // namespace fw
