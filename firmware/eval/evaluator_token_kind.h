// The evaluator's kind of a token code: the scanner's token class.
#pragma once

#include <cstdint>

namespace fw {

// 0-10 by the class table; 15 for a code that cannot stand in an expression.
uint8_t EvaluatorTokenKind(uint16_t code);

}  // namespace fw
