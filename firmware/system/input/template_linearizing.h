// Rewriting natural input into the linear tokens the evaluator reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "firmware/system/input/token_line.h"

namespace fw {

enum class LinearizeScope {
  // Stop once the output holds byte `stop`; bCursolPos receives the offset of the input
  // token whose output holds it (an error position mapped back onto the natural line).
  UpToOffset,
  // The whole line; bCursolPos receives the position reached, and while statements are run
  // one by one (bit 6 of StateInput) pExecuteDisp follows pExecuteExp onto the input.
  WholeLine,
  // The whole line, changing no variable: the host's copy of the line.
  CopyOnly,
};

// Writes the linear form of `input` into `output` (at most its size, always terminated)
// and returns the low byte of the input offset reached.
uint8_t LinearizeTemplates(std::span<uint8_t> output, const TokenLine& input, std::size_t stop,
                           LinearizeScope scope);

}  // namespace fw
