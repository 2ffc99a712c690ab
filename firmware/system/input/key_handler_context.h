// What a key handler of the input screen is told about the key step that called it.
#pragma once

#include <cstdint>

namespace fw {

// Built afresh for every key; the flags are the states when the key step began.
struct KeyHandlerContext {
  uint16_t line = 0;    // emulated address of the input line
  uint16_t result = 0;  // emulated address of the result record
  uint8_t return_code = 1;
  uint8_t template_key = 0;  // a template key turned into its token in natural input
  uint8_t mode = 0;
  uint8_t input_pending = 0;
  uint8_t natural_input = 0;
  uint8_t natural_output = 0;
  uint8_t cell_entry_row = 0;
};

// The record of a key step beginning now: the input line, the result record and the mode
// and input states as they stand.
KeyHandlerContext KeyHandlerContextNow();

}  // namespace fw
