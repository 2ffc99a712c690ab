// Operators of the number engine that the evaluator's token tables reach directly.
#pragma once

namespace fw {

// [ER0] := a random whole number from [ER0] to [ER2]; R0 := the kind.
void BcdRandomInt();

}  // namespace fw
