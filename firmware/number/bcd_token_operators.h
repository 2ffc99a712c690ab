// Operators of the number engine that the evaluator's token tables reach directly.
#pragma once

namespace fw {

// [ER0] := the greatest whole number not above [ER0]; R0 := 0. The "EntEx(" handler.
void BcdFloor();

// [ER0] := a random whole number from [ER0] to [ER2]; R0 := the kind.
void BcdRandomInt();

}  // namespace fw
